// C-alpha trace: GLU spheres and cylinders between consecutive C-alpha atoms 3 to 4 Å apart.
#include "render/BackboneDrawing.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "geometry/Quaternion.h"

// Chain colours in order of appearance, indexed by the palette counter modulo kChainPaletteSize.
const Vector3d chainPalette[kChainPaletteSize] = {
    {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f}, {0.3f, 1.0f, 0.0f}, {0.8f, 0.0f, 1.0f},
    {0.0f, 0.5f, 1.0f}, {0.5f, 0.0f, 1.0f}, {0.8f, 0.3f, 0.0f}, {0.6f, 0.7f, 1.0f},
};

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 57.29577951308232;
} // namespace

void backboneOrientation(const Vector3d& d, double* matrix)
{
    const Vector3d xAxis(1.0f, 0.0f, 0.0f);
    // Along +X the product vanishes too. a then falls back to Y with a theta of 0, which gives no
    // turn.
    Vector3d a = Vector3d::normalize(d * xAxis);
    // Along -X the cross product vanishes and any perpendicular axis serves for the half turn.
    if (a.sizeSqr() < 0.5f)
        a = Vector3d(0.0f, 1.0f, 0.0f);
    // Rounding can push the dot product of two unit vectors past 1, where acos is undefined.
    float theta = std::acos(std::clamp(Vector3d::dotProduct(d, xAxis), -1.0f, 1.0f));

    Quaternion quarter;
    quarter.CreateFromAxisAngle(a.x, a.y, a.z, 90.0);
    const double* q = quarter.getMatrix();
    // v is read from the first three matrix entries of a quarter turn about a. When d points away
    // from v, the turn is taken the other way round, so a theta of 1 rad becomes 2π − 1 ≈ 5.28
    // rad.
    const Vector3d v{float(q[0]), float(q[1]), float(q[2])};
    if (Vector3d::dotProduct(d, v) < 0.0f)
        theta = float(2.0 * kPi - theta);

    Quaternion turn;
    turn.CreateFromAxisAngle(a.x, a.y, a.z, double(theta) * kDegreesPerRadian);
    // matrix must have room for 16 doubles.
    std::copy_n(turn.getMatrix(), 16, matrix);
}

std::vector<BackboneSegment> planBackboneSegments(const std::vector<BackboneData>& entries, bool colourChains)
{
    std::vector<BackboneSegment> out;
    if (entries.empty())
        return out;
    std::string previousChain = entries[0].chainID;
    int palette = 0;
    // The last entry never starts a segment, because it has no next C-alpha.
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
        const BackboneData& current = entries[i];
        // Both bounds are excluded, so distances of exactly 3.0 or 4.0 are skipped.
        if (!(current.distanceToNext > 3.0f && current.distanceToNext < 4.0f))
            continue;
        // previousChain starts at the first entry's chain and moves only at drawn segments. Chains
        // A, A, B give blue, blue, red, and a tenth chain wraps back to blue.
        if (current.chainID != previousChain) {
            ++palette;
            previousChain = current.chainID;
        }
        BackboneSegment s;
        s.entry = i;
        s.start = current.caCoord;
        s.colour = colourChains ? chainPalette[palette % kChainPaletteSize] : kBackboneGrey;
        // There are ten model units per ångström, so 3.8 gives a cylinder 38 long.
        s.length = current.distanceToNext * 10.0f;
        backboneOrientation(Vector3d::normalize(entries[i + 1].caCoord - current.caCoord), s.rotation);
        out.push_back(s);
    }
    return out;
}

void BackboneGL::init(Backbone& backbone)
{
    // Releasing first lets init run again without leaking lists or quadrics.
    release(backbone);
    GLUquadric* cylinder = gluNewQuadric();
    GLUquadric* sphere = gluNewQuadric();
    backbone.cylinderQuadric = cylinder;
    backbone.sphereQuadric = sphere;
    // The quadrics are stored before the check, so release frees whichever one was made. If either
    // is missing, no list is built and render draws nothing.
    if (!cylinder || !sphere)
        return;
    gluQuadricDrawStyle(cylinder, GLU_FILL);
    gluQuadricDrawStyle(sphere, GLU_FILL);

    backbone.cylinderList = glGenLists(1);
    glNewList(backbone.cylinderList, GL_COMPILE);
    // The cylinder has radius 2 and unit height along Z, so the scale in render sets its length.
    gluCylinder(cylinder, 2.0, 2.0, 1.0, 20, 20);
    glEndList();

    backbone.sphereList = glGenLists(1);
    glNewList(backbone.sphereList, GL_COMPILE);
    gluSphere(sphere, 2.2, 20, 20);
    glEndList();
}

void BackboneGL::render(Backbone& backbone, std::map<std::string, Vector3d>&, bool colourChains)
{
    if (backbone.entries.empty() || backbone.sphereList == 0 || backbone.cylinderList == 0)
        return;
    // Culling is off while the trace draws and is switched on again afterwards.
    glDisable(GL_CULL_FACE);
    for (const BackboneSegment& s : planBackboneSegments(backbone.entries, colourChains)) {
        glColor3f(s.colour.x, s.colour.y, s.colour.z);
        glPushMatrix();
        glTranslatef(s.start.x, s.start.y, s.start.z);
        // The sphere is drawn at the start point before the rotation is applied. The rotation then
        // maps X onto the direction, and the 90° turn about Y first maps the cylinder's Z axis
        // onto X.
        glCallList(backbone.sphereList);
        glMultMatrixd(s.rotation);
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        glScalef(1.0f, 1.0f, s.length);
        glCallList(backbone.cylinderList);
        glPopMatrix();
    }
    glEnable(GL_CULL_FACE);
}

void BackboneGL::release(Backbone& backbone)
{
    if (backbone.cylinderList)
        glDeleteLists(backbone.cylinderList, 1);
    if (backbone.sphereList)
        glDeleteLists(backbone.sphereList, 1);
    // Handles are zeroed so that a second call, or init, skips them.
    backbone.cylinderList = 0;
    backbone.sphereList = 0;
    if (backbone.cylinderQuadric)
        gluDeleteQuadric(static_cast<GLUquadric*>(backbone.cylinderQuadric));
    if (backbone.sphereQuadric)
        gluDeleteQuadric(static_cast<GLUquadric*>(backbone.sphereQuadric));
    backbone.cylinderQuadric = nullptr;
    backbone.sphereQuadric = nullptr;
}

void BackboneGL::drawLine(Vector3d coordStart, Vector3d coordEnd)
{
    glBegin(GL_LINES);
    glVertex3f(coordStart.x, coordStart.y, coordStart.z);
    glVertex3f(coordEnd.x, coordEnd.y, coordEnd.z);
    glEnd();
}

BackboneGL* backboneGL()
{
    // Built on the first call and kept for the life of the process.
    static BackboneGL instance;
    return &instance;
}
