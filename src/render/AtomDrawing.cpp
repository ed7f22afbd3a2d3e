// Atoms drawn one by one from the shared unit-sphere display lists.
#include <GL/glew.h>

#include "molecule/Atom.h"
#include "render/SphereMesh.h"

// Zero means no list has been compiled yet. makeList and remakeList delete only non-zero lists.
unsigned int SuperAtom::sphereDisplayList = 0;
unsigned int SuperAtom::HR_sphereDisplayList = 0;
// renderRES passes these to setDarkLights, while render uses kAtomDarkLight instead.
const float SuperAtom::darklight[4] = {-10.0f, -10.0f, -10.0f, -10.0f};

namespace {
constexpr int kLightSlots = 8;
constexpr float kAtomDarkLight = -10.89f;

// Fills the shared sphere arrays for the level and records one strip draw from them. A display
// list copies the array data at compile time, so later changes to the arrays do not reach the
// list.
unsigned int compileStrip(int level)
{
    SuperAtom::setUpDrawElements(0.0f, 0.0f, 0.0f, 1.0f, level);
    unsigned int list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    SuperAtom::renderSphereDrawElements();
    glEndList();
    return list;
}

// Point lights of negative colour at the shading neighbours, which darken the side facing them.
void setDarkLights(const SuperAtom& atom, const float* dark, bool waters, const std::vector<Atom*>& theList,
                   bool hapticLight)
{
    // With hapticLight only GL_LIGHT0 to GL_LIGHT6 are set, and GL_LIGHT7 is left as it is.
    const int slots = hapticLight ? kLightSlots - 1 : kLightSlots;
    int k = 0;
    for (int32_t index : atom.closestAtoms) {
        if (k >= slots)
            break;
        const GLenum light = GLenum(GL_LIGHT0 + k);
        // k moves on before the checks, so a skipped neighbour still uses up its slot: the third
        // entry of closestAtoms goes to GL_LIGHT2 whether or not the first two were drawn.
        ++k;
        if (index < 0 || size_t(index) >= theList.size() || !theList[size_t(index)])
            continue;
        const SuperAtom& neighbour = *theList[size_t(index)];
        if (neighbour.isWater() && !waters)
            continue;
        const Vector3d c = neighbour.getMyLocalPosition();
        const float position[4] = {c.x, c.y, c.z, 1.0f};
        glLightfv(light, GL_AMBIENT, dark);
        glLightfv(light, GL_DIFFUSE, dark);
        glLightfv(light, GL_SPECULAR, dark);
        glLightfv(light, GL_POSITION, position);
        // A quadratic term of 1 makes the darkening weaken with the square of the distance to the
        // neighbour.
        glLightf(light, GL_QUADRATIC_ATTENUATION, 1.0f);
    }
}

void ambientMaterial(float r, float g, float b, float a)
{
    const float ambient[4] = {r, g, b, a};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
}

void simpleMaterial(const Vector3d& c)
{
    // Ambient is 60% of the colour, so (1, 0.5, 0) gives an ambient of (0.6, 0.3, 0). Specular is
    // black, so there are no highlights.
    const float ambient[4] = {0.6f * c.x, 0.6f * c.y, 0.6f * c.z, 1.0f};
    const float diffuse[4] = {c.x, c.y, c.z, 1.0f};
    const float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
}

// Changes the current matrix, so each caller brackets it with glPushMatrix and glPopMatrix.
void drawUnitSphere(const Vector3d& centre, float size)
{
    glTranslatef(centre.x, centre.y, centre.z);
    glScalef(size, size, size);
    glCallList(SuperAtom::sphereDisplayList);
}
} // namespace

void SuperAtom::makeList()
{
    if (sphereDisplayList)
        glDeleteLists(sphereDisplayList, 1);
    if (HR_sphereDisplayList)
        glDeleteLists(HR_sphereDisplayList, 1);
    // Two levels are compiled, and the shared arrays are left holding the 44 one.
    sphereDisplayList = compileStrip(22);
    HR_sphereDisplayList = compileStrip(44);
}

// Only the normal list is rebuilt; HR_sphereDisplayList keeps its old level.
void SuperAtom::remakeList(int resolution)
{
    if (sphereDisplayList)
        glDeleteLists(sphereDisplayList, 1);
    sphereDisplayList = compileStrip(resolution);
}

void SuperAtom::renderSphereDrawElements()
{
    // NumberOfTriangles is passed as the index count, so zero or less draws nothing.
    if (NumberOfTriangles <= 0)
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
    glDrawElements(GL_TRIANGLE_STRIP, NumberOfTriangles, GL_UNSIGNED_INT, triIndices.data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

void SuperAtom::renderSphere(float cx, float cy, float cz, float r, int p)
{
    std::vector<float> points, pointNormals;
    stripSphere(cx, cy, cz, r, p, points, pointNormals);
    // Each strip takes 2(p+1) consecutive points. With p = 4 and 30 points, three strips of 10 are
    // drawn, and a trailing partial strip is dropped.
    const size_t perBand = 2 * size_t(p + 1);
    for (size_t start = 0; start + perBand <= points.size() / 3; start += perBand) {
        glBegin(GL_TRIANGLE_STRIP);
        for (size_t k = start; k < start + perBand; ++k) {
            glNormal3fv(&pointNormals[k * 3]);
            glVertex3fv(&points[k * 3]);
        }
        glEnd();
    }
}

void SuperAtom::render(bool /*hydrogens*/, bool waters, bool shadows, const std::vector<Atom*>& theList,
                       bool hapticLight)
{
    // Without shadows the atom is drawn in its own colour, as renderSimple does, and the neighbour
    // list is not used.
    if (!shadows) {
        renderSimple();
        return;
    }
    const float dark[4] = {kAtomDarkLight, kAtomDarkLight, kAtomDarkLight, kAtomDarkLight};
    setDarkLights(*this, dark, waters, theList, hapticLight);
    glPushMatrix();
    // Only the ambient term is set here; the other material terms stay as earlier draws left them.
    ambientMaterial(myColour.x, myColour.y, myColour.z, 1.0f);
    glColor3f(myColour.x, myColour.y, myColour.z);
    drawUnitSphere(myLocalPosition, radius - hapticRadius);
    glPopMatrix();
}

void SuperAtom::renderRES(Vector3d colour, bool /*hydrogens*/, bool waters, bool shadows,
                          const std::vector<Atom*>& theList, bool hapticLight)
{
    // The given colour replaces myColour. Without shadows it gets the full simple material.
    if (shadows)
        setDarkLights(*this, darklight, waters, theList, hapticLight);
    glPushMatrix();
    if (shadows)
        ambientMaterial(colour.x, colour.y, colour.z, 1.0f);
    else
        simpleMaterial(colour);
    glColor3f(colour.x, colour.y, colour.z);
    drawUnitSphere(myLocalPosition, radius - hapticRadius);
    glPopMatrix();
}

void SuperAtom::renderSimple()
{
    glPushMatrix();
    simpleMaterial(myColour);
    glColor3f(myColour.x, myColour.y, myColour.z);
    drawUnitSphere(myLocalPosition, radius - hapticRadius);
    glPopMatrix();
}

void SuperAtom::renderH20()
{
    glPushMatrix();
    ambientMaterial(0.25f, 0.9f, 1.0f, 0.6f);
    glColor4f(0.25f, 0.9f, 1.0f, 0.6f);
    drawUnitSphere(myLocalPosition, radius - hapticRadius);
    glPopMatrix();
}

void SuperAtom::renderHAPTIC(bool /*shadows*/)
{
    glPushMatrix();
    ambientMaterial(myColour.x, myColour.y, myColour.z, 1.0f);
    glColor4f(myColour.x, myColour.y, myColour.z, 0.5f);
    // Uses the full radius, unlike the other draws, which subtract hapticRadius.
    drawUnitSphere(myLocalPosition, radius);
    glPopMatrix();
}
