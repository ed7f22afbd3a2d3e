// Atom labels over the 3D view: which atoms get one, in what order and alpha, and their white boxes.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "geometry/Vector3d.h"
#include "render/Fonts.h"

class Atom;
class Protein;

// Camera position in molecule coordinates, read by the depth comparison.
extern float C[3];

// Box of a label relative to its origin (winx, winy - yoffset), and where its text starts.
struct LabelBoxGeometry {
    float left, bottom, width, height;
    float outlineAlpha;
    float textDx, textDy;
};
// Empty for a size other than 0, 1 or 2.
std::optional<LabelBoxGeometry> labelBoxGeometry(int size, int length, float alpha);

void renderBackgroundToLabelSmall(float winx, float winy, int length, float alpha);
void renderBackgroundToLabelMedium(float winx, float winy, int length, float alpha);
void renderBackgroundToLabelLarge(float winx, float winy, int length, float alpha);

// key(p) = -((p - camera) . camera): ascending puts the atoms nearest the camera first. Atoms behind the
// camera, and keys that are not numbers, all get 2^31 so that they gather at the end.
float depthKey(const Vector3d& p, const float camera[3]);
// Strict weak orderings over atom pointers; null pointers sort after every atom.
bool myCompareFunctionDot(const Atom* a, const Atom* b);
bool myCompareFunction(const Atom* a, const Atom* b);

// The contact ids: positionInOriginalList values of the proxy's feature atoms, -1 where absent.
using ContactIds = std::array<int, 3>;
constexpr ContactIds kNoContact = {-1, -1, -1};
// Ids that name no atom of the protein become -1.
ContactIds checkedContactIds(const Protein& protein, ContactIds ids);

// One label to draw, in drawing order (farthest first, so that nearer labels cover it).
struct PlannedLabel {
    const Atom* atom;
    float boxAlpha;
    float textAlpha;
};

// Camera-side share: the last index of heavyAtomList considered, -1 for none.
int cameraSideLastIndex(int heavyAtoms, float percent);
float cameraSideAlpha(int index, int heavyAtoms, float percent);
float closestAlpha(int index, int count);
// True when p lies on the camera's side of the contact plane through localSCP (those atoms are hidden in the
// probe-camera inset).
bool onCameraSide(const Vector3d& p, const float localSCP[3], const float camera[3]);
constexpr float kNearProbeRadiusSq = 6000.0f;
bool nearProbe(const Vector3d& p, const float localSCP[3]);
// Flat index of the grid cell that holds p, as the probe's collision check finds it; empty outside the grid.
std::optional<int> gridCellOf(const Protein& protein, const float p[3]);

std::vector<PlannedLabel> planAllAtomLabels(const Protein& protein, bool camView, float percent,
                                            const float localSCP[3], bool varyTransparency, const float camera[3],
                                            const ContactIds& ids);
// Sorts what it collects, so it writes C.
std::vector<PlannedLabel> planClosestAtomLabels(const Protein& protein, bool camView, bool varyTransparency,
                                                const float camera[3], const float localSCP[3],
                                                const ContactIds& ids);
std::vector<PlannedLabel> planCurrentAtomLabel(const Protein& protein, bool camera, const float cameraPos[3],
                                               const float localSCP[3], const ContactIds& ids);

void sortAtomsToCamera(Protein& protein, const float camera[3]);

void renderAllAtomLabels(const Protein& protein, bool camView, int size, float percent, const float localSCP[3],
                         bool varyTransparency, const float camera[3], const freetype::font_data& font,
                         const double modelView[16], const double projection[16], const int viewport[4],
                         float yoffset, int atomOneId, int atomTwoId, int atomThreeId);
void renderClosestAtomLabels(const Protein& protein, bool camView, int size, bool varyTransparency,
                             const float camera[3], const float localSCP[3], const freetype::font_data& our_font,
                             const double modelView[16], const double projection[16], const int viewport[4],
                             float yoffset, int atomOneId, int atomTwoId, int atomThreeId);
void renderCurrentAtomLabel(const Protein& protein, bool camera, const float cameraPos[3], const float localSCP[3],
                            int size, const freetype::font_data& font, const double modelView[16],
                            const double projection[16], const int viewport[4], float yoffset, int atomOneId,
                            int atomTwoId, int atomThreeId);

enum class LabelRoutine { Closest, All, Current };
std::vector<LabelRoutine> chooseLabelRoutines(bool showResidueBeingTouched, bool showResidueLabels,
                                              bool showCloseResidueLabels, bool hasCurrentAtom);

// What the labels need from the haptic device, copied once per call. The default is the state without a
// device: identity transform, no current atom, no contact.
struct LabelDeviceState {
    float hapticTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool hasCurrentAtom = false;
    ContactIds ids = kNoContact;
};

// The view's matrices and canvas for this pass.
struct LabelViewGlobals {
    const double* modelView;
    const double* projection;
    const int* viewport;
    int ScreenWidth;
    int ScreenHeight;
    int cpHeight;
};

// The view's label state: the three fonts, the options and the pass that draws the chosen labels.
class ProteinLabels {
public:
    freetype::font_data our_fontSmall;
    freetype::font_data our_fontMedium;
    freetype::font_data our_fontLarge;
    freetype::font_data* our_font = &our_fontMedium;
    int FontSize = 1;
    bool showResidueBeingTouched = false;
    bool showResidueLabels = false;
    bool showCloseResidueLabels = false;
    bool VaryTransparency = false;
    float percentageResiduesToLabel = 20.0f;

    // Builds the fonts from fontDir (arial.ttf, arialbd.ttf) in the current context, large first. A font that
    // cannot be loaded stays empty and draws nothing; the texts of the failures are returned, empty when all
    // three loaded.
    std::vector<std::string> initFonts(const std::string& fontDir);
    bool fontsLoaded() const;
    // Releases the three fonts' lists and textures; needs the context they were made in.
    void cleanFonts();

    void setFontSizeSmall() { our_font = &our_fontSmall, FontSize = 0; }
    void setFontSizeMedium() { our_font = &our_fontMedium, FontSize = 1; }
    void setFontSizeLarge() { our_font = &our_fontLarge, FontSize = 2; }
    void setPercentageOfResiduesToLabel(float percentage) { percentageResiduesToLabel = percentage; }
    void setShowResidueBeingTouched(bool showResidue) { showResidueBeingTouched = showResidue; }
    void setShowResidueLabels(bool s) { showResidueLabels = s; }
    void setShowCloseResidueLabels(bool s) { showCloseResidueLabels = s; }
    void setVaryTransparency(bool s) { VaryTransparency = s; }

    // Main scene labels; with m and p (the probe-camera inset's matrices) the inset's labels.
    void renderProteinLabels(const Protein* protein, const LabelDeviceState& device, const LabelViewGlobals& view,
                             const float camera[3], const float localSCP[3], const double* m = nullptr,
                             const double* p = nullptr) const;
};
