// The commands' view over the real 3D view.
#include "app/CommandParts.h"
#include "app/MainWindow.h"
#include "app/NullCommandView.h"
#include "haptics/Haptics.h"
#include "view/COpenGL.h"

namespace Qen {

namespace {

// Each method forwards straight to the COpenGL it holds a reference to, so the view must outlive
// this adapter.
class OpenGLCommandView final : public CommandView {
public:
    explicit OpenGLCommandView(OpenGLForm::COpenGL& view) : v(view) {}

    // These recording calls serve RecorderView and pass each argument through unchanged.
    void setSnapShotInterval(float i) override { v.setSnapShotInterval(i); }
    void startTakingSnapShots() override { v.startTakingSnapShots(); }
    void stopTakingSnapShots() override { v.stopTakingSnapShots(); }
    void resetSnapShotData() override { v.resetSnapShotData(); }
    int getSnapShotCounterInt() override { return v.getSnapShotCounterInt(); }
    std::string getSnapShotCounter() override { return v.getSnapShotCounter(); }
    bool saveSnapShots(const std::string& f) override { return v.saveSnapShots(f); }
    void setImageCaptureInterval(float i) override { v.setImageCaptureInterval(i); }
    void startCapturingImages() override { v.startCapturingImages(); }
    void stopCapturingImages() override { v.stopCapturingImages(); }
    void resetImageCapture() override { v.resetImageCapture(); }
    int getImageCaptureCounterInt() override { return v.getImageCaptureCounterInt(); }
    std::string getImageCaptureCounter() override { return v.getImageCaptureCounter(); }
    bool setDestinationFolderForImageDirectory(const std::string& f) override
    {
        return v.setDestinationFolderForImageDirectory(f);
    }
    bool saveMovie(const std::string& p) override { return v.saveMovie(p); }

    // These residue calls serve ResidueView and are forwarded with their argument order kept.
    bool addNewResidue(const std::string& l, Vector3d c, int r) override { return v.addNewResidue(l, c, r); }
    bool checkResChain(const std::string& l, int r) override { return v.checkResChain(l, r); }
    bool checkResiduesInAllChains(const std::string& l, int r, Vector3d c) override
    {
        return v.checkResiduesInAllChains(l, r, c);
    }
    bool addAllResidues(char ch, Vector3d c) override { return v.addAllResidues(ch, c); }
    bool removeResidue(const std::string& l, int r, bool s) override { return v.removeResidue(l, r, s); }
    bool removeAllResidues(char ch) override { return v.removeAllResidues(ch); }
    void removeAllResidues() override { v.removeAllResidues(); }
    int findMaxRes(char ch) override { return v.findMaxRes(ch); }
    // This reads the view's maxResNumber field directly rather than calling a method.
    int maxResidueNumber() override { return v.maxResNumber; }
    std::string getListOfChains() override { return v.getListOfChains(); }
    std::string updateLists() override { return v.updateLists(); }

    bool proteinStatus() override { return v.proteinStatus(); }
    bool hasProteinLoaded() override { return v.hasProteinLoaded(); }
    bool initializeHaptics(QProgressBar* bar) override { return v.initializeHaptics(bar); }
    int initializeProtein(int q, const std::string& p) override { return v.initializeProtein(q, p); }
    // getHaptics is tested first, so haptics is never dereferenced when it is false; only device
    // type 1 counts as a Falcon.
    bool falconDevice() override { return v.getHaptics() && v.haptics->getDeviceType() == 1; }
    void RenderSingleFrameAndComputeHapticStructures() override { v.RenderSingleFrameAndComputeHapticStructures(); }
    void closeMolecule() override { v.closeMolecule(); }
    void resetALL() override { v.resetALL(); }
    void setReconfigureMolecule(int f) override { v.setReconfigureMolecule(f); }
    void setNewSphereSize(float r) override { v.setNewSphereSize(r); }
    void setGraphicsQuality(int l) override { v.setGraphicsQuality(l); }
    // The view's result is returned as is, so false means that the scene was not written.
    bool writeVRMLfile(const std::string& p) override { return v.writeVRMLfile(p); }

    void scrollUpView() override { v.scrollUpView(); }
    void scrollDownView() override { v.scrollDownView(); }
    void updateBasedOnCamera() override { v.updateBasedOnCamera(); }
    void scaleProtein(float s, float d) override { v.scaleProtein(s, d); }
    void set3DMode(bool b) override { v.set3DMode(b); }
    void toggleEyeSeperation() override { v.toggleEyeSeperation(); }
    void setSlabMode(bool b) override { v.setSlabMode(b); }
    void setSlabAmount(float a) override { v.setSlabAmount(a); }
    void setHapticsTranslate(bool b) override { v.setHapticsTranslate(b); }
    void toggleWorkspace(bool b) override { v.toggleWorkspace(b); }
    void toggleHapticsMarker(bool b) override { v.toggleHapticsMarker(b); }
    void setShowDeviceDirection(bool b) override { v.setShowDeviceDirection(b); }
    void setShowProbeCamView(bool b) override { v.setShowProbeCamView(b); }
    void toggleHapticLight(bool b) override { v.toggleHapticLight(b); }
    void updateShaders() override { v.updateShaders(); }
    void setShowProbeShadow(bool b) override { v.setShowProbeShadow(b); }
    void setShowProteinShadow(bool b) override { v.setShowProteinShadow(b); }
    void setShowBasePlane(bool b) override { v.setShowBasePlane(b); }
    void setPlaneHeight(float h) override { v.setPlaneHeight(h); }
    void waterAction(bool b) override { v.waterAction(b); }
    void hydroAction(bool b) override { v.hydroAction(b); }
    void toggleShadows(bool b) override { v.toggleShadows(b); }
    void setBackgroundColor(Vector3d c) override { v.setBackgroundColor(c); }
    void showTrajectory(bool b) override { v.showTrajectory(b); }
    // The width and height go straight to the view's resize, and the adapter makes no check of its
    // own.
    void ReSizeGLScene(int w, int h) override { v.ReSizeGLScene(w, h); }
    void setShowCaptureArea(bool b) override { v.setShowCaptureArea(b); }
    void setCaptureAreaToWindow(bool b) override { v.setCaptureAreaToWindow(b); }
    // The text the view gives back is returned by value.
    std::string getCaptureWidth() override { return v.getCaptureWidth(); }
    std::string getCaptureHeight() override { return v.getCaptureHeight(); }
    void SetExportToMovie(bool b) override { v.SetExportToMovie(b); }
    void SetExportToImages(bool b) override { v.SetExportToImages(b); }

    void setShowResidueBeingTouched(bool b) override { v.setShowResidueBeingTouched(b); }
    void setShowResidueLabels(bool b) override { v.setShowResidueLabels(b); }
    void setShowCloseResidueLabels(bool b) override { v.setShowCloseResidueLabels(b); }
    void setVaryTransparency(bool b) override { v.setVaryTransparency(b); }
    void setPercentageOfResiduesToLabel(float p) override { v.setPercentageOfResiduesToLabel(p); }
    void setFontSizeSmall() override { v.setFontSizeSmall(); }
    void setFontSizeMedium() override { v.setFontSizeMedium(); }
    void setFontSizeLarge() override { v.setFontSizeLarge(); }
    void toggleBackboneColours() override { v.toggleBackboneColours(); }

private:
    // Because this member is a reference, the adapter cannot be reseated or copy-assigned, which
    // ties it to one view.
    OpenGLForm::COpenGL& v;
};

}  // namespace

std::unique_ptr<CommandView> makeCommandView(Form1& window)
{
    // With no OpenGL view on the window, a NullCommandView is made instead, so both branches
    // return a real object and callers never get null.
    if (window.OpenGL)
        return std::make_unique<OpenGLCommandView>(*window.OpenGL);
    return std::make_unique<NullCommandView>();
}

}  // namespace Qen
