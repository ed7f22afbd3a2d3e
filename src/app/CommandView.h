// Everything the menu commands and the option, recording and residue controls ask of the 3D view.
#pragma once
#include <string>

#include "app/RecorderView.h"
#include "app/ResidueView.h"
#include "geometry/Vector3d.h"

// A forward declaration is enough, because the interface only passes a pointer to the progress
// bar.
class QProgressBar;

// Implemented by OpenGLCommandView over the real view and by NullCommandView; it also carries the
// recorder and residue interfaces, so one object serves the commands, the recording controls and
// the residue page.
class CommandView : public RecorderView, public ResidueView {
public:
    // File > Open and the molecule's state.
    virtual bool proteinStatus() = 0;
    virtual bool hasProteinLoaded() = 0;
    virtual bool initializeHaptics(QProgressBar* statusBar) = 0;
    // The startup benchmark takes the returned int as the level the view loaded at, and that level
    // can be lower than the requested quality.
    virtual int initializeProtein(int renderingQuality, const std::string& path) = 0;
    // A device object exists and is of the Falcon kind (deviceType 1).
    virtual bool falconDevice() = 0;
    // The startup benchmark drives the view in this order: initializeHaptics, then
    // initializeProtein, then this, then setReconfigureMolecule(1), and then it waits for the
    // worker.
    virtual void RenderSingleFrameAndComputeHapticStructures() = 0;
    virtual void closeMolecule() = 0;
    virtual void resetALL() = 0;
    virtual void setReconfigureMolecule(int status) = 0;
    virtual void setNewSphereSize(float radius) = 0;
    virtual void setGraphicsQuality(int level) = 0;
    // True when the whole scene was written; nothing is written without a loaded molecule.
    virtual bool writeVRMLfile(const std::string& path) = 0;

    // Camera and view options.
    virtual void scrollUpView() = 0;
    virtual void scrollDownView() = 0;
    virtual void updateBasedOnCamera() = 0;
    virtual void scaleProtein(float scale, float darklight) = 0;
    virtual void set3DMode(bool on) = 0;
    // The name is kept as spelled, because the adapter forwards it to a view method of the same
    // name.
    virtual void toggleEyeSeperation() = 0;
    virtual void setSlabMode(bool on) = 0;
    virtual void setSlabAmount(float amount) = 0;
    virtual void setHapticsTranslate(bool on) = 0;
    virtual void toggleWorkspace(bool show) = 0;
    virtual void toggleHapticsMarker(bool show) = 0;
    virtual void setShowDeviceDirection(bool show) = 0;
    virtual void setShowProbeCamView(bool show) = 0;
    virtual void toggleHapticLight(bool on) = 0;
    virtual void updateShaders() = 0;
    virtual void setShowProbeShadow(bool show) = 0;
    virtual void setShowProteinShadow(bool show) = 0;
    virtual void setShowBasePlane(bool show) = 0;
    virtual void setPlaneHeight(float offset) = 0;
    virtual void waterAction(bool show) = 0;
    virtual void hydroAction(bool show) = 0;
    // After the shadow setting changes, the render benchmark calls updateShaders before drawing.
    virtual void toggleShadows(bool on) = 0;
    virtual void setBackgroundColor(Vector3d colour) = 0;
    virtual void showTrajectory(bool show) = 0;
    virtual void ReSizeGLScene(int width, int height) = 0;
    virtual void setShowCaptureArea(bool show) = 0;
    virtual void setCaptureAreaToWindow(bool fit) = 0;
    // The capture width and height come back as text, not as numbers.
    virtual std::string getCaptureWidth() = 0;
    virtual std::string getCaptureHeight() = 0;
    virtual void SetExportToMovie(bool on) = 0;
    virtual void SetExportToImages(bool on) = 0;

    // Labels and the backbone colours.
    virtual void setShowResidueBeingTouched(bool on) = 0;
    virtual void setShowResidueLabels(bool on) = 0;
    virtual void setShowCloseResidueLabels(bool on) = 0;
    virtual void setVaryTransparency(bool on) = 0;
    virtual void setPercentageOfResiduesToLabel(float percent) = 0;
    virtual void setFontSizeSmall() = 0;
    virtual void setFontSizeMedium() = 0;
    virtual void setFontSizeLarge() = 0;
    virtual void toggleBackboneColours() = 0;
};
