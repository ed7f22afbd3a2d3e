// Drawing of the probe, the stylus arrow, the workspace box and the crosshair from a copied device state.
#include "render/HapticOverlays.h"

#include <GL/glu.h>

#include <cmath>

#include "geometry/Quaternion.h"
#include "molecule/Atom.h"
#include "render/ImageLoader.h"

namespace {

// Workspace colours: grey or yellow for the whole box, green and red once a wall is pushed.
constexpr Colour3 kYellow{1, 1, 0};
constexpr Colour3 kGrey{0.5f, 0.5f, 0.5f};
constexpr Colour3 kGreen{0, 1, 0};
constexpr Colour3 kRed{1, 0, 0};

// The axis a wall is perpendicular to, and whether it is the box's maximum on that axis.
struct WallPlane {
    int axis;
    bool max;
};
// Indexed by the wall index that decidingWall returns and elementInWall receives: entry 0 is the
// minimum-z plane, 3 the maximum-x plane, 4 the maximum-y plane.
constexpr WallPlane kWallPlanes[6] = {{2, false}, {2, true}, {0, false}, {0, true}, {1, true}, {1, false}};

// Returns 0 when the quadric or the list cannot be created; the quadric is freed right after
// compiling because the list keeps the generated geometry.
GLuint compileQuadric(void (*draw)(GLUquadric*))
{
    GLUquadric* quadric = gluNewQuadric();
    if (quadric == nullptr)
        return 0;
    gluQuadricDrawStyle(quadric, GLU_FILL);
    const GLuint list = glGenLists(1);
    if (list != 0) {
        glNewList(list, GL_COMPILE);
        draw(quadric);
        glEndList();
    }
    gluDeleteQuadric(quadric);
    return list;
}

} // namespace

HapticDisplayLists makeHapticDisplayLists()
{
    HapticDisplayLists lists;
    // The cylinder has radius and length 1 along +z, scaled per use; the cone widens from radius 3
    // to 6 over a length of 6, and the disk of radius 6 closes its wide end.
    lists.unitCylinderList = compileQuadric([](GLUquadric* q) { gluCylinder(q, 1, 1, 1, 20, 20); });
    lists.arrowConeList = compileQuadric([](GLUquadric* q) { gluCylinder(q, 3, 6, 6, 20, 20); });
    lists.arrowDiskList = compileQuadric([](GLUquadric* q) { gluDisk(q, 0, 6, 20, 5); });
    lists.cornerSphereList = glGenLists(1);
    if (lists.cornerSphereList != 0) {
        glNewList(lists.cornerSphereList, GL_COMPILE);
        SuperAtom::renderSphere(0, 0, 0, 1.6f, 22);
        glEndList();
    }
    return lists;
}

// Each name is zeroed after deletion, so a second call, or a set where some list came back 0, is
// handled.
void deleteHapticDisplayLists(HapticDisplayLists& lists)
{
    for (GLuint* list : {&lists.unitCylinderList, &lists.arrowConeList, &lists.arrowDiskList, &lists.cornerSphereList}) {
        if (*list != 0)
            glDeleteLists(*list, 1);
        *list = 0;
    }
}

// w holds minimum x, y, z then maximum x, y, z. The first 8 entries are corners (axis -1, length
// 0); the other 12 are edges starting at their lower end and running along axis: with w =
// {0,0,0,10,20,30} the z edge from the origin has length 30.
std::array<WorkspaceElement, 20> workspaceElements(const double w[6])
{
    const double minX = w[0], minY = w[1], minZ = w[2], maxX = w[3], maxY = w[4], maxZ = w[5];
    const double lx = maxX - minX, ly = maxY - minY, lz = maxZ - minZ;
    return {{
        {-1, {minX, minY, minZ}, 0}, {-1, {maxX, minY, minZ}, 0}, {-1, {minX, maxY, minZ}, 0},
        {-1, {maxX, maxY, minZ}, 0}, {-1, {minX, minY, maxZ}, 0}, {-1, {maxX, minY, maxZ}, 0},
        {-1, {minX, maxY, maxZ}, 0}, {-1, {maxX, maxY, maxZ}, 0},
        {2, {minX, minY, minZ}, lz}, {1, {minX, minY, minZ}, ly}, {1, {minX, minY, maxZ}, ly},
        {2, {minX, maxY, minZ}, lz}, {0, {minX, minY, minZ}, lx}, {0, {minX, minY, maxZ}, lx},
        {0, {minX, maxY, maxZ}, lx}, {0, {minX, maxY, minZ}, lx}, {1, {maxX, minY, minZ}, ly},
        {2, {maxX, minY, minZ}, lz}, {2, {maxX, maxY, minZ}, lz}, {1, {maxX, minY, maxZ}, ly},
    }};
}

// Walls are tried in this fixed order and the first flagged one wins, so when two walls are pushed
// at once only one is coloured.
std::optional<int> decidingWall(const bool flags[6])
{
    for (int wall : {kPushMinX, kPushMaxX, kPushMinZ, kPushMaxZ, kPushMaxY, kPushMinY})
        if (flags[wall])
            return wall;
    return std::nullopt;
}

// An element belongs to the wall when its start lies on the wall's plane; exact comparison holds
// because workspaceElements copies the same w values. For the maximum-x wall with maxX 10, corner
// (10, 20, 30) and the z edge from (10, 0, 0) count, the x edge from (0, 0, 0) does not.
bool elementInWall(const WorkspaceElement& element, int wall, const double w[6])
{
    const WallPlane plane = kWallPlanes[wall];
    // An edge along the wall's normal crosses the plane instead of lying in it.
    if (element.axis == plane.axis)
        return false;
    return element.start[plane.axis] == w[plane.axis + (plane.max ? 3 : 0)];
}

std::array<Colour3, 20> workspaceColours(const HapticOverlayState& state)
{
    std::array<Colour3, 20> colours;
    // Grey while firstEntry is set, else yellow; this base colours all 20 elements only when no
    // wall flag is set.
    const Colour3 base = state.firstEntry ? kGrey : kYellow;
    const std::optional<int> wall = decidingWall(state.wallPushFlags);
    const auto elements = workspaceElements(state.innerWorkspace);
    for (size_t i = 0; i < elements.size(); ++i)
        colours[i] = !wall ? base : elementInWall(elements[i], *wall, state.innerWorkspace) ? kGreen : kRed;
    return colours;
}

// The arrow model points along +z; m[8], m[9], m[10] are the third column of the column-major
// matrix, the device's z direction. The result turns +z onto that direction, or is empty for a
// zero or non-finite column.
std::optional<ArrowRotation> stylusArrowRotation(const double m[16])
{
    const double dx = m[8], dy = m[9], dz = m[10];
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!std::isfinite(length) || length == 0.0)
        return std::nullopt;
    const double d[3] = {dx / length, dy / length, dz / length};
    // axis = d x (0, 0, 1)
    double ax = d[1], ay = -d[0], az = 0.0;
    const double axisLength = std::sqrt(ax * ax + ay * ay);
    const double cosine = std::fmax(-1.0, std::fmin(1.0, d[2]));
    if (axisLength < 1e-12) {
        // Along +z there is nothing to turn; exactly against it, half a turn about x.
        if (cosine > 0)
            return ArrowRotation{Vector3d(0, 0, 0), 0.0};
        return ArrowRotation{Vector3d(1, 0, 0), 180.0};
    }
    ax /= axisLength, ay /= axisLength;
    // The angle is negated because the axis is d x z rather than z x d, and 57.29577951308232 is
    // 180 / pi. For d = (1, 0, 0) the axis is (0, -1, 0) and the angle -90, which takes +z to +x.
    return ArrowRotation{Vector3d(float(ax), float(ay), float(az)), -std::acos(cosine) * 57.29577951308232};
}

void renderProxy(const HapticOverlayState& state, GLuint probeSphereList, float hapticRadius)
{
    glPushMatrix();
    glTranslatef(state.SCP.x, state.SCP.y, state.SCP.z);
    // A light position is transformed by the current modelview, so w = 1 at the origin after the
    // translation puts light 7 at the proxy.
    if (state.hapticLight) {
        const float atProxy[4] = {0, 0, 0, 1};
        glLightfv(GL_LIGHT7, GL_POSITION, atProxy);
    }
    glColor3f(1, 0, 1);
    glScalef(hapticRadius, hapticRadius, hapticRadius);
    glCallList(probeSphereList);
    glPopMatrix();
}

void renderDeviceDirection(const HapticOverlayState& state)
{
    if (!state.hasDeviceTransform)
        return;
    const std::optional<ArrowRotation> rotation = stylusArrowRotation(state.deviceTransform);
    if (!rotation)
        return;
    Quaternion q;
    q.CreateFromAxisAngle(rotation->axis.x, rotation->axis.y, rotation->axis.z, rotation->degrees);
    const double* turn = q.getMatrix();

    glColor3f(1, 0, 1);
    glPushMatrix();
    glTranslatef(state.SCP.x, state.SCP.y, state.SCP.z);
    glMultMatrixd(turn);
    // The unit cylinder becomes a shaft of radius 3 and length 35; the cone then spans 35 to 41
    // along the arrow and the disk at 41 closes it.
    glScalef(3, 3, 35);
    glCallList(state.lists.unitCylinderList);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(state.SCP.x, state.SCP.y, state.SCP.z);
    glMultMatrixd(turn);
    glTranslatef(0, 0, 35);
    glCallList(state.lists.arrowConeList);
    glTranslatef(0, 0, 6);
    glCallList(state.lists.arrowDiskList);
    glPopMatrix();
}

void renderWorkspace(const HapticOverlayState& state, bool show)
{
    if (!show)
        return;
    // Lighting and light 0 stay enabled after return; light 0 is directional (w = 0) from +y, set
    // under the caller's modelview.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const float ambient[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1}, fromAbove[4] = {0, 60, 0, 0};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glLightfv(GL_LIGHT0, GL_POSITION, fromAbove);

    const auto elements = workspaceElements(state.innerWorkspace);
    const auto colours = workspaceColours(state);
    for (size_t i = 0; i < elements.size(); ++i) {
        const WorkspaceElement& e = elements[i];
        glPushMatrix();
        glColor3f(colours[i].r, colours[i].g, colours[i].b);
        glTranslated(e.start[0], e.start[1], e.start[2]);
        if (e.axis < 0) {
            glCallList(state.lists.cornerSphereList);
        } else {
            // The cylinder list runs along +z: -90 about x turns it onto +y, 90 about y onto +x,
            // and z edges need no turn. Only z is scaled, so the radius stays 1.
            if (e.axis == 1)
                glRotatef(-90, 1, 0, 0);
            else if (e.axis == 0)
                glRotatef(90, 0, 1, 0);
            glScaled(1, 1, e.length);
            glCallList(state.lists.unitCylinderList);
        }
        glPopMatrix();
    }
}

void renderHaptics2D(const HapticOverlayState& state, int ScreenWidth, int ScreenHeight, int cpHeight,
                     float hapticRadius)
{
    if (!state.hapticsMarker)
        return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, ScreenWidth, 0, ScreenHeight);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glDepthFunc(GL_ALWAYS);
    // Paints texel colour times one minus the framebuffer colour, so white crosshair texels invert
    // what lies beneath; the alpha test keeps only fully opaque texels and GL_ALWAYS draws over
    // any depth.
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    glAlphaFunc(GL_GEQUAL, 1.0f);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);

    glTranslated(state.SCPWindow[0], state.SCPWindow[1] - double(cpHeight - ScreenHeight), 0);
    glBindTexture(GL_TEXTURE_2D, state.crosshairTexture);
    const float r = crosshairHalfSize(hapticRadius);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-r, -r);
    glTexCoord2f(1, 0);
    glVertex2f(r, -r);
    glTexCoord2f(1, 1);
    glVertex2f(r, r);
    glTexCoord2f(0, 1);
    glVertex2f(-r, r);
    glEnd();

    // States are reset to fixed values rather than the caller's previous ones: standard alpha
    // blending, GL_LEQUAL depth, blending and texturing off.
    glLineWidth(1);
    glDisable(GL_ALPHA_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void renderHAPTICS(const HapticOverlayState& state, GLuint sphereList)
{
    // References to the state's points: yellow at HIP and magenta at SCP, each drawn as the given
    // sphere list scaled by 2.
    const struct {
        const Vector3d& at;
        Colour3 colour;
    } markers[] = {{state.HIP, {1, 1, 0}}, {state.SCP, {1, 0, 1}}};
    for (const auto& m : markers) {
        glPushMatrix();
        glColor3f(m.colour.r, m.colour.g, m.colour.b);
        glTranslatef(m.at.x, m.at.y, m.at.z);
        glScalef(2, 2, 2);
        glCallList(sphereList);
        glPopMatrix();
    }
}

GLuint loadCrosshairTexture(const std::string& resourceDir)
{
    const std::string path = resourceDir + "/Textures/Crosshairsnew2.tga";
    return ImageLoader::createTGA(path.c_str(), false);
}
