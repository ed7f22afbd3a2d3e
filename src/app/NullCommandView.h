// The commands' view while the window runs without a real one: nothing loaded, no device, nothing done.
#pragma once
#include "app/CommandView.h"

// Answers every command as if no molecule were loaded and no device were attached. Each void
// override does nothing. Counters return 0, and their text forms return "0000", as do the capture
// width and height. Saves, file writes, haptics setup and residue checks and removals return
// false. initializeProtein returns 0, getListOfChains returns ".", and updateLists returns "\r\n".
// addNewResidue is the only bool query that returns true. A caller that sets state and reads it
// back through this view gets these fixed values, not the values it set.
class NullCommandView : public CommandView {
public:
    void setSnapShotInterval(float) override {}
    void startTakingSnapShots() override {}
    void stopTakingSnapShots() override {}
    void resetSnapShotData() override {}
    int getSnapShotCounterInt() override { return 0; }
    std::string getSnapShotCounter() override { return "0000"; }
    bool saveSnapShots(const std::string&) override { return false; }
    void setImageCaptureInterval(float) override {}
    void startCapturingImages() override {}
    void stopCapturingImages() override {}
    void resetImageCapture() override {}
    int getImageCaptureCounterInt() override { return 0; }
    std::string getImageCaptureCounter() override { return "0000"; }
    bool setDestinationFolderForImageDirectory(const std::string&) override { return false; }
    bool saveMovie(const std::string&) override { return false; }

    bool addNewResidue(const std::string&, Vector3d, int) override { return true; }
    bool checkResChain(const std::string&, int) override { return false; }
    bool checkResiduesInAllChains(const std::string&, int, Vector3d) override { return false; }
    bool addAllResidues(char, Vector3d) override { return false; }
    bool removeResidue(const std::string&, int, bool) override { return false; }
    bool removeAllResidues(char) override { return false; }
    void removeAllResidues() override {}
    int findMaxRes(char) override { return 0; }
    int maxResidueNumber() override { return 0; }
    std::string getListOfChains() override { return "."; }
    std::string updateLists() override { return "\r\n"; }

    bool proteinStatus() override { return false; }
    bool hasProteinLoaded() override { return false; }
    bool initializeHaptics(QProgressBar*) override { return false; }
    int initializeProtein(int, const std::string&) override { return 0; }
    bool falconDevice() override { return false; }
    void RenderSingleFrameAndComputeHapticStructures() override {}
    void closeMolecule() override {}
    void resetALL() override {}
    void setReconfigureMolecule(int) override {}
    void setNewSphereSize(float) override {}
    void setGraphicsQuality(int) override {}
    bool writeVRMLfile(const std::string&) override { return false; }
    void scrollUpView() override {}
    void scrollDownView() override {}
    void updateBasedOnCamera() override {}
    void scaleProtein(float, float) override {}
    void set3DMode(bool) override {}
    void toggleEyeSeperation() override {}
    void setSlabMode(bool) override {}
    void setSlabAmount(float) override {}
    void setHapticsTranslate(bool) override {}
    void toggleWorkspace(bool) override {}
    void toggleHapticsMarker(bool) override {}
    void setShowDeviceDirection(bool) override {}
    void setShowProbeCamView(bool) override {}
    void toggleHapticLight(bool) override {}
    void updateShaders() override {}
    void setShowProbeShadow(bool) override {}
    void setShowProteinShadow(bool) override {}
    void setShowBasePlane(bool) override {}
    void setPlaneHeight(float) override {}
    void waterAction(bool) override {}
    void hydroAction(bool) override {}
    void toggleShadows(bool) override {}
    void setBackgroundColor(Vector3d) override {}
    void showTrajectory(bool) override {}
    void ReSizeGLScene(int, int) override {}
    void setShowCaptureArea(bool) override {}
    void setCaptureAreaToWindow(bool) override {}
    std::string getCaptureWidth() override { return "0000"; }
    std::string getCaptureHeight() override { return "0000"; }
    void SetExportToMovie(bool) override {}
    void SetExportToImages(bool) override {}
    void setShowResidueBeingTouched(bool) override {}
    void setShowResidueLabels(bool) override {}
    void setShowCloseResidueLabels(bool) override {}
    void setVaryTransparency(bool) override {}
    void setPercentageOfResiduesToLabel(float) override {}
    void setFontSizeSmall() override {}
    void setFontSizeMedium() override {}
    void setFontSizeLarge() override {}
    void toggleBackboneColours() override {}
};
