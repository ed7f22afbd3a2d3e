// Label selection, depth order and drawing of the atom labels.
#include "render/Labels.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "geometry/MatrixRoutines.h"
#include "molecule/Atom.h"
#include "molecule/AtomLinkedList.h"
#include "molecule/Protein.h"

// Camera position read by myCompareFunctionDot and myCompareFunction. These are plain functions
// passed to std::sort, so callers copy the camera here before sorting.
float C[3] = {0.0f, 0.0f, 0.0f};

namespace {

// Key given to atoms beyond the camera or with a NaN key; it is large, so an ascending sort moves
// them toward the end.
constexpr float kBehindCameraKey = 2147483648.0f;

double dot(const Vector3d& a, const Vector3d& b) { return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z; }

bool isContact(int id, const ContactIds& ids) { return id == ids[0] || id == ids[1] || id == ids[2]; }

// Draws a white box filled with alpha at (winx + left, winy + bottom) in window pixels, then a
// black outline with the box's own outlineAlpha. Both matrix pushes are popped, so the caller's
// modelview is unchanged.
void drawBox(float winx, float winy, const LabelBoxGeometry& box, float alpha)
{
    glPushMatrix();
    glTranslatef(winx, winy, 0.0f);
    glLineWidth(1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glPushMatrix();
    glTranslatef(box.left, box.bottom, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(box.width, 0.0f);
    glVertex2f(box.width, box.height);
    glVertex2f(0.0f, box.height);
    glEnd();
    glColor4f(0.0f, 0.0f, 0.0f, box.outlineAlpha);
    glBegin(GL_LINE_LOOP);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(box.width, 0.0f);
    glVertex2f(box.width, box.height);
    glVertex2f(0.0f, box.height);
    glEnd();
    glLineWidth(1.0f);
    glPopMatrix();
    glPopMatrix();
}

// An unknown size draws nothing, since labelBoxGeometry is empty for it.
void renderBackgroundToLabel(int size, float winx, float winy, int length, float alpha)
{
    if (auto box = labelBoxGeometry(size, length, alpha))
        drawBox(winx, winy, *box, alpha);
}

// One label: box at the projected centre, then the text over it.
void drawLabel(const Atom& atom, int size, const freetype::font_data& font, const double* modelView,
               const double* projection, const int* viewport, float yoffset, float boxAlpha, float textAlpha)
{
    // Length 0 is enough here: it is used only for the text offsets and to reject an unknown size,
    // while the box is drawn later with the real text length.
    const auto box = labelBoxGeometry(size, 0, boxAlpha);
    if (!box)
        return;
    const Vector3d p = atom.getMyLocalPosition();
    GLdouble winx = 0, winy = 0, winz = 0;
    // When the projection fails, the atom simply gets no label.
    if (gluProject(p.x, p.y, p.z, modelView, projection, viewport, &winx, &winy, &winz) == GL_FALSE)
        return;
    const std::string text = atom.getMyInfo();
    const int n = int(text.size());
    const float x = float(winx);
    // yoffset is cpHeight - ScreenHeight from renderProteinLabels; with 800 and 768 the label
    // moves 32 pixels down.
    const float y = float(winy - yoffset);

    // The box is drawn untextured, and texturing is turned back on before the text is printed.
    glDisable(GL_TEXTURE_2D);
    renderBackgroundToLabel(size, x, y, n, boxAlpha);
    glEnable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, textAlpha);
    freetype::printString(font, x + box->textDx, y + box->textDy, text.data(), text.size());
}

void drawPlanned(const std::vector<PlannedLabel>& labels, int size, const freetype::font_data& font,
                 const double* modelView, const double* projection, const int* viewport, float yoffset)
{
    for (const PlannedLabel& label : labels)
        drawLabel(*label.atom, size, font, modelView, projection, viewport, yoffset, label.boxAlpha,
                  label.textAlpha);
}

} // namespace

// Gives per size the box offsets from the projected point, a width that grows per character, a
// height, an outline alpha and text offsets. Only size 0 passes alpha to the outline; the others
// use 1. Size 1 with 4 characters is 17 * 4 = 68 pixels wide.
std::optional<LabelBoxGeometry> labelBoxGeometry(int size, int length, float alpha)
{
    const float n = float(length);
    switch (size) {
    case 0: return LabelBoxGeometry{-4.0f, -6.0f, 10.0f * n, 18.0f, alpha, 2.0f, 14.0f};
    case 1: return LabelBoxGeometry{-10.0f, -22.0f, 17.0f * n, 35.0f, 1.0f, 2.0f, 20.0f};
    case 2: return LabelBoxGeometry{-15.0f, -36.0f, 30.0f * n, 46.5f, 1.0f, 2.0f, 30.0f};
    default: return std::nullopt;
    }
}

void renderBackgroundToLabelSmall(float winx, float winy, int length, float alpha)
{
    renderBackgroundToLabel(0, winx, winy, length, alpha);
}
void renderBackgroundToLabelMedium(float winx, float winy, int length, float alpha)
{
    renderBackgroundToLabel(1, winx, winy, length, alpha);
}
void renderBackgroundToLabelLarge(float winx, float winy, int length, float alpha)
{
    renderBackgroundToLabel(2, winx, winy, length, alpha);
}

// Negated dot product of (p - camera) with the camera vector. With camera (0, 0, 10), the origin
// gives 100 and (0, 0, 5) gives 50, so points further along the camera's line toward the origin
// get larger keys. (0, 0, 12) gives -20, which is below -1 and becomes kBehindCameraKey.
float depthKey(const Vector3d& p, const float camera[3])
{
    const Vector3d c(camera);
    const float key = float(-dot(p - c, c));
    // NaN compares false both ways; left as it is, it would break the sort's ordering.
    if (std::isnan(key) || key < -1.0f)
        return kBehindCameraKey;
    return key;
}

// Ascending by depthKey, with nulls after every atom. Two nulls compare false both ways, which
// keeps the ordering valid for std::sort.
bool myCompareFunctionDot(const Atom* a, const Atom* b)
{
    if (b == nullptr)
        return a != nullptr;
    if (a == nullptr)
        return false;
    return depthKey(a->getMyLocalPosition(), C) < depthKey(b->getMyLocalPosition(), C);
}

// Farthest from C first by squared distance. A NaN distance counts as minus infinity and sorts
// last, after which nulls follow.
bool myCompareFunction(const Atom* a, const Atom* b)
{
    if (b == nullptr)
        return a != nullptr;
    if (a == nullptr)
        return false;
    const Vector3d c(C);
    auto distance = [&](const Atom* atom) {
        const float d = atom->getMyLocalPosition().squaredEuclideanDistance(c);
        return std::isnan(d) ? -std::numeric_limits<float>::infinity() : d;
    };
    return distance(a) > distance(b);
}

// Any id outside myList or naming a null entry becomes -1, so later code indexes myList only with
// usable ids.
ContactIds checkedContactIds(const Protein& protein, ContactIds ids)
{
    for (int& id : ids)
        if (id < 0 || id >= int(protein.myList.size()) || protein.myList[size_t(id)] == nullptr)
            id = -1;
    return ids;
}

// Index of the last atom to label: (heavyAtoms - 1) * percent / 100 truncated and capped at
// heavyAtoms - 1. 101 atoms at 25% give 25, and -1 means none.
int cameraSideLastIndex(int heavyAtoms, float percent)
{
    const float f = percent / 100.0f;
    // A share of zero (or not a number) would give the alpha 0/0; a share above all atoms would read past them.
    if (heavyAtoms <= 0 || !(f > 0.0f))
        return -1;
    const float last = float(heavyAtoms - 1) * f;
    if (last >= float(heavyAtoms - 1))
        return heavyAtoms - 1;
    return int(last);
}

// Falls linearly from 0.8 at index 0 toward 0 at heavyAtoms * percent / 100; 100 atoms at 50% give
// index 25 an alpha of 0.8 - 0.8 * 25 / 50 = 0.4.
float cameraSideAlpha(int index, int heavyAtoms, float percent)
{
    const float f = percent / 100.0f;
    return 0.8f - 0.8f * float(index) / (float(heavyAtoms) * f);
}

// Same fall over count: with 10 atoms, index 5 gets 0.4.
float closestAlpha(int index, int count) { return 0.8f - 0.8f * float(index) / float(count); }

// True when p lies on the camera's side of the plane through SCP that is perpendicular to
// SCP-to-camera; a point on the plane counts as camera side.
bool onCameraSide(const Vector3d& p, const float localSCP[3], const float camera[3])
{
    const Vector3d scp(localSCP);
    return dot(p - scp, Vector3d(camera) - scp) >= 0.0;
}

bool nearProbe(const Vector3d& p, const float localSCP[3])
{
    return p.squaredEuclideanDistance(Vector3d(localSCP)) < kNearProbeRadiusSq;
}

// Maps a point to the flat cell index x * cellsYZ + y * cellsZ + z. It is empty when there is no
// grid or the point falls outside it on any axis or outside cellCount.
std::optional<int> gridCellOf(const Protein& protein, const float p[3])
{
    if (protein.gridCells == nullptr)
        return std::nullopt;
    const float cells[3] = {protein.cellsX, protein.cellsY, protein.cellsZ};
    float index[3];
    for (int a = 0; a < 3; ++a) {
        const double scaled = (double(p[a]) - double(protein.gridOrigin[a])) * double(protein.inverseCellSize[a]);
        // Not-a-number and huge values are outside too; they must not reach the integer conversion.
        if (!(scaled > -1.0) || !(scaled < double(cells[a])))
            return std::nullopt;
        const int i = int(scaled);
        if (i < 0 || double(float(i)) > double(cells[a]) - 1.0)
            return std::nullopt;
        index[a] = float(i);
    }
    // Indices (2, 1, 3) with cellsYZ 20 and cellsZ 5 give 40 + 5 + 3 = 48.
    const int flat = int(double(index[0]) * double(protein.cellsYZ) + double(index[1]) * double(protein.cellsZ) +
                         double(index[2]));
    if (flat < 0 || flat >= protein.cellCount)
        return std::nullopt;
    return flat;
}

// Walks heavyAtomList from the last labelled index down to 0, so the faintest labels come first
// and index 0 is drawn last, on top. The alphas fall with index, which suits the order
// sortAtomsToCamera leaves. It skips contact atoms, alphas under 0.05 and, in camera view, atoms
// on the camera side.
std::vector<PlannedLabel> planAllAtomLabels(const Protein& protein, bool camView, float percent,
                                            const float localSCP[3], bool varyTransparency, const float camera[3],
                                            const ContactIds& ids)
{
    std::vector<PlannedLabel> labels;
    const int N = int(protein.heavyAtomList.size());
    for (int i = cameraSideLastIndex(N, percent); i >= 0; --i) {
        const Atom* atom = protein.heavyAtomList[size_t(i)];
        if (atom == nullptr || isContact(atom->getMyPositionInOriginalList(), ids))
            continue;
        const float a = cameraSideAlpha(i, N, percent);
        // The negated test also drops a NaN alpha.
        if (!(a >= 0.05f))
            continue;
        if (camView && onCameraSide(atom->getMyLocalPosition(), localSCP, camera))
            continue;
        labels.push_back(varyTransparency ? PlannedLabel{atom, a, a} : PlannedLabel{atom, 0.8f, 0.8f});
    }
    return labels;
}

std::vector<PlannedLabel> planClosestAtomLabels(const Protein& protein, bool camView, bool varyTransparency,
                                                const float camera[3], const float localSCP[3],
                                                const ContactIds& ids)
{
    std::vector<PlannedLabel> labels;
    // Only the single grid cell holding the probe point is searched; without one, no labels are
    // planned.
    const std::optional<int> cell = gridCellOf(protein, localSCP);
    if (!cell)
        return labels;
    std::vector<const Atom*> collected;
    if (const AtomLinkedList* list = protein.gridCells[*cell]) {
        for (const AtomListNode* node = list->head; node != nullptr; node = node->next) {
            const Atom* atom = node->atom;
            if (atom == nullptr || isContact(atom->getMyPositionInOriginalList(), ids))
                continue;
            const Vector3d p = atom->getMyLocalPosition();
            if (camView && onCameraSide(p, localSCP, camera))
                continue;
            if (nearProbe(p, localSCP))
                collected.push_back(atom);
        }
    }
    // C must hold the camera before the sort, which reads it through myCompareFunctionDot.
    std::copy(camera, camera + 3, C);
    std::sort(collected.begin(), collected.end(), myCompareFunctionDot);

    const int m = int(collected.size());
    // Added from the end of the sorted list, so collected[0] is drawn last and on top.
    for (int i = m - 1; i >= 0; --i) {
        if (varyTransparency) {
            const float a = closestAlpha(i, m);
            if (a < 0.05f)
                continue;
            labels.push_back({collected[size_t(i)], a, a});
        } else {
            // Without varying transparency, every label gets box alpha 0.6 and text alpha 0.8.
            labels.push_back({collected[size_t(i)], 0.6f, 0.8f});
        }
    }
    return labels;
}

// Labels the contact atoms with box alpha 0.5 and opaque text, skipping invalid ids. In camera
// view, the first contact on the camera side ends the loop, so later contacts get no label either.
std::vector<PlannedLabel> planCurrentAtomLabel(const Protein& protein, bool camera, const float cameraPos[3],
                                               const float localSCP[3], const ContactIds& ids)
{
    std::vector<PlannedLabel> labels;
    for (int id : checkedContactIds(protein, ids)) {
        if (id == -1)
            continue;
        const Atom* atom = protein.myList[size_t(id)];
        if (camera && onCameraSide(atom->getMyLocalPosition(), localSCP, cameraPos))
            break;
        labels.push_back({atom, 0.5f, 1.0f});
    }
    return labels;
}

// Reorders heavyAtomList in place, ascending by depthKey from the camera, with nulls last;
// planAllAtomLabels' index-based alphas use this order.
void sortAtomsToCamera(Protein& protein, const float camera[3])
{
    std::copy(camera, camera + 3, C);
    std::sort(protein.heavyAtomList.begin(), protein.heavyAtomList.end(), myCompareFunctionDot);
}

void renderAllAtomLabels(const Protein& protein, bool camView, int size, float percent, const float localSCP[3],
                         bool varyTransparency, const float camera[3], const freetype::font_data& font,
                         const double modelView[16], const double projection[16], const int viewport[4],
                         float yoffset, int atomOneId, int atomTwoId, int atomThreeId)
{
    // Modulate mode lets glColor's alpha fade the textured text.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    drawPlanned(planAllAtomLabels(protein, camView, percent, localSCP, varyTransparency, camera,
                                  {atomOneId, atomTwoId, atomThreeId}),
                size, font, modelView, projection, viewport, yoffset);
    // Afterwards lighting is left on, replace mode set, and blending and texturing off, as fixed
    // values rather than the earlier state.
    glEnable(GL_LIGHTING);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void renderClosestAtomLabels(const Protein& protein, bool camView, int size, bool varyTransparency,
                             const float camera[3], const float localSCP[3], const freetype::font_data& our_font,
                             const double modelView[16], const double projection[16], const int viewport[4],
                             float yoffset, int atomOneId, int atomTwoId, int atomThreeId)
{
    // Returns before touching GL state when the probe lies outside the grid.
    if (!gridCellOf(protein, localSCP))
        return;
    const auto labels =
        planClosestAtomLabels(protein, camView, varyTransparency, camera, localSCP, {atomOneId, atomTwoId, atomThreeId});
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    drawPlanned(labels, size, our_font, modelView, projection, viewport, yoffset);
    glEnable(GL_LIGHTING);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void renderCurrentAtomLabel(const Protein& protein, bool camera, const float cameraPos[3], const float localSCP[3],
                            int size, const freetype::font_data& font, const double modelView[16],
                            const double projection[16], const int viewport[4], float yoffset, int atomOneId,
                            int atomTwoId, int atomThreeId)
{
    for (const PlannedLabel& label :
         planCurrentAtomLabel(protein, camera, cameraPos, localSCP, {atomOneId, atomTwoId, atomThreeId})) {
        // State is set per label, so nothing changes when no label is planned; blending stays
        // enabled afterwards.
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        drawLabel(*label.atom, size, font, modelView, projection, viewport, yoffset, label.boxAlpha,
                  label.textAlpha);
        glEnable(GL_LIGHTING);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
}

void Protein::sortAtomsToCamera(const float camera[3]) { ::sortAtomsToCamera(*this, camera); }

void Protein::renderAllAtomLabels(bool camView, int size, float percent, const float localSCP[3],
                                  bool varyTransparency, const float camera[3], const freetype::font_data& font,
                                  const double modelView[16], const double projection[16], const int viewport[4],
                                  float yoffset, int atomOneId, int atomTwoId, int atomThreeId) const
{
    ::renderAllAtomLabels(*this, camView, size, percent, localSCP, varyTransparency, camera, font, modelView,
                          projection, viewport, yoffset, atomOneId, atomTwoId, atomThreeId);
}

void Protein::renderClosestAtomLabels(bool camView, int size, bool varyTransparency, const float camera[3],
                                      const float localSCP[3], const freetype::font_data& our_font,
                                      const double modelView[16], const double projection[16],
                                      const int viewport[4], float yoffset, int atomOneId, int atomTwoId,
                                      int atomThreeId) const
{
    ::renderClosestAtomLabels(*this, camView, size, varyTransparency, camera, localSCP, our_font, modelView,
                              projection, viewport, yoffset, atomOneId, atomTwoId, atomThreeId);
}

void Protein::renderCurrentAtomLabel(bool camera, const float cameraPos[3], const float localSCP[3], int size,
                                     const freetype::font_data& font, const double modelView[16],
                                     const double projection[16], const int viewport[4], float yoffset,
                                     int atomOneId, int atomTwoId, int atomThreeId) const
{
    ::renderCurrentAtomLabel(*this, camera, cameraPos, localSCP, size, font, modelView, projection, viewport,
                             yoffset, atomOneId, atomTwoId, atomThreeId);
}

// Routines run in list order and later ones draw over earlier ones, so Current comes last.
// Touched, all labels and a current atom give Closest, All, Current. When not touching, All takes
// precedence over Closest.
std::vector<LabelRoutine> chooseLabelRoutines(bool showResidueBeingTouched, bool showResidueLabels,
                                              bool showCloseResidueLabels, bool hasCurrentAtom)
{
    std::vector<LabelRoutine> routines;
    if (showResidueBeingTouched) {
        if (showCloseResidueLabels)
            routines.push_back(LabelRoutine::Closest);
        if (showResidueLabels)
            routines.push_back(LabelRoutine::All);
        if (hasCurrentAtom)
            routines.push_back(LabelRoutine::Current);
    } else if (showResidueLabels) {
        routines.push_back(LabelRoutine::All);
    } else if (showCloseResidueLabels) {
        routines.push_back(LabelRoutine::Closest);
    }
    return routines;
}

// Loads the three fonts from fontDir, collecting and printing each failure while still trying the
// rest. Medium size is selected whatever happened, and the result is empty when every font loaded.
std::vector<std::string> ProteinLabels::initFonts(const std::string& fontDir)
{
    struct Wanted {
        freetype::font_data* font;
        const char* file;
        unsigned int height;
    };
    const Wanted wanted[] = {{&our_fontLarge, "arialbd.ttf", 40},
                             {&our_fontMedium, "arialbd.ttf", 22},
                             {&our_fontSmall, "arial.ttf", 11}};
    std::vector<std::string> failures;
    for (const Wanted& w : wanted) {
        const std::string path = fontDir + "/" + w.file;
        try {
            w.font->init(path.c_str(), w.height);
        } catch (const freetype::font_error& e) {
            failures.push_back(e.what());
            std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
        }
    }
    setFontSizeMedium();
    return failures;
}

bool ProteinLabels::fontsLoaded() const
{
    // True only when all three fonts loaded.
    return our_fontSmall.loaded() && our_fontMedium.loaded() && our_fontLarge.loaded();
}

void ProteinLabels::cleanFonts()
{
    our_fontSmall.clean();
    our_fontMedium.clean();
    our_fontLarge.clean();
}

// Sets a 2D projection in window pixels, draws the chosen routines' labels in front of the model,
// and then restores the depth test, blending, texturing and both matrices. A non-null m means
// camera view: it replaces view.modelView and makes each routine skip atoms on the camera side. A
// non-null p replaces view.projection.
void ProteinLabels::renderProteinLabels(const Protein* protein, const LabelDeviceState& device,
                                        const LabelViewGlobals& view, const float camera[3],
                                        const float localSCP[3], const double* m, const double* p) const
{
    if (!showResidueBeingTouched && !showResidueLabels && !showCloseResidueLabels)
        return;
    // Without a molecule or a usable font there is nothing to label; the view runs on without labels.
    if (protein == nullptr || our_font == nullptr || !our_font->loaded())
        return;

    // glUseProgram is a GLEW function pointer, null when unavailable; program 0 returns to the
    // fixed pipeline that the label drawing uses.
    if (glUseProgram)
        glUseProgram(0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, view.ScreenWidth, 0, view.ScreenHeight);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Depth testing always passes, so labels are never hidden by the molecule; it is set back to
    // GL_LEQUAL at the end.
    glDepthFunc(GL_ALWAYS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const bool camView = m != nullptr;
    double transform[16];
    for (int i = 0; i < 16; ++i)
        transform[i] = device.hapticTransform[i];
    double M[16];
    // M is the view matrix times the device's transform, the modelview each label projects atom
    // positions with.
    MatrixRoutines<double>::matrixMultiply4x4RigidBody(camView ? m : view.modelView, transform, M);
    const double* projection = p != nullptr ? p : view.projection;
    const float yoffset = float(view.cpHeight - view.ScreenHeight);
    // The ids are checked once here, so every routine receives only valid indices or -1.
    const ContactIds ids = checkedContactIds(*protein, device.ids);
    const freetype::font_data& font = *our_font;

    for (LabelRoutine routine :
         chooseLabelRoutines(showResidueBeingTouched, showResidueLabels, showCloseResidueLabels, device.hasCurrentAtom)) {
        switch (routine) {
        case LabelRoutine::Closest:
            protein->renderClosestAtomLabels(camView, FontSize, VaryTransparency, camera, localSCP, font, M,
                                             projection, view.viewport, yoffset, ids[0], ids[1], ids[2]);
            break;
        case LabelRoutine::All:
            protein->renderAllAtomLabels(camView, FontSize, percentageResiduesToLabel, localSCP, VaryTransparency,
                                         camera, font, M, projection, view.viewport, yoffset, ids[0], ids[1], ids[2]);
            break;
        case LabelRoutine::Current:
            protein->renderCurrentAtomLabel(camView, camera, localSCP, FontSize, font, M, projection, view.viewport,
                                            yoffset, ids[0], ids[1], ids[2]);
            break;
        }
    }

    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
