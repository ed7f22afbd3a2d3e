// The 3D view: its child window and GL context, all view state, the programs, fonts and shadow mapper, the
// device object and the loaded molecule. One object for the whole run, used on the UI thread only.
#pragma once
#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/ArcBall.h"
#include "geometry/Vector3d.h"
#include "platform/ui/GlWindow.h"
#include "render/GLChecks.h"
#include "render/GLShader.h"
#include "render/Labels.h"
#include "render/ShadowMapper.h"
#include "surface/SurfaceWorker.h"
#include "view/DeviceWarnings.h"
#include "view/ViewGlobals.h"
#include "view/input/MouseStylus.h"

class Atom;
class CwmvFile;
class Haptics;
class Protein;
class QOpenGLContext;
class QProgressBar;
class QWidget;

namespace OpenGLForm {

// The steps of one frame, in the order Render takes them; tests watch them through a FrameObserver.
enum class FrameStep {
    TrajectorySample,
    TestScene,
    Clear,
    ProgramCurrent,
    CameraMatrices,
    ShadowPass,
    RestoreProjection,
    Scene,
    ShadowCleanup,
    ProbeCamInset,
    DualViewport,
    FrameCapture,
    CaptureOverlay,
};

class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    virtual void frameStep(FrameStep step) = 0;
};

// The label fields (fonts, FontSize, the label modes and percentageResiduesToLabel) and their setters are the
// ProteinLabels part of the view.
class COpenGL : public ProteinLabels {
public:
    // ---- Window and context (ViewWindow.cpp) ----
    // parent: the main window; width and height: the canvas in pixels; probeRadius in ångström.
    COpenGL(QWidget* parent, int width, int height, float probeRadius);
    ~COpenGL();
    COpenGL(const COpenGL&) = delete;
    COpenGL& operator=(const COpenGL&) = delete;

    // 1 once the context is current; 0 after one of the four failure messages.
    int32_t MySetPixelFormat(ui::GlWindow* hdc, bool stereo);
    bool InitGL();
    void setupBasicLights();
    void ReSizeGLScene(int width, int height);
    void SwapOpenGLBuffers();
    void setBackgroundColor(Vector3d colour);
    bool getStereoSupport() const { return stereoSupport; }
    void setDiffuseLight(float value) { ScaleFactor = int32_t(value); }
    // Runs the destructor's release now; the object stays valid but empty.
    void Dispose();
    // The view's context current again; false when there is none. Call before GL work outside a tick.
    bool makeCurrent();
    // A context was made current at construction: GL calls take effect.
    bool hasContext() const { return glReady_; }
    // Reads the camera matrices back and publishes them for the servo thread, under the view's lock.
    void readBackMatrices();
    // The container widget of the child window (null without one).
    QWidget* canvasWidget() const;
    // Texts of the fonts that could not be loaded at construction (shown to the user once).
    const std::vector<std::string>& fontFailures() const { return fontFailures_; }

    // The eight programs, in the order of construction.
    void setupPhongShader();
    void setupPhongShaderWithHapticLight();
    void setupPhongShaderProtein();
    void setupSolidColorShaderProtein();
    void setupPhongShaderWithHapticLightProtein();
    void setup_SH_AO_PER_VERT_Shader();
    void setup_SH_AO_PER_VERT_withLight_Shader();
    void setupPhongShaderWithProbeShadow();
    // Sets the "Shadows" uniform of shadowsShader with that program current, then makes `shader` current.
    void setShadowsUniform(int value);

    // ---- Frame (Frame.cpp) ----
    void Idle();
    void Render();
    void RenderTraceBackbone();
    void setLookAt();
    void draw2D();
    void draw3D();
    void drawLeft();
    void drawRight();
    void drawGeom();
    void renderProtein();
    void draw2DsolidColours(bool drawProbe, bool drawProtein);
    void drawTestShape();
    void updateZoom();
    void updateShaders();
    void draw3DBackbone();
    void drawLeftBackbone();
    void drawRightBackbone();
    void drawBackbone();
    void toggleBackboneColours();
    void setupSlabMode();
    void releaseSlabMode();
    void setClipPlane();
    void drawClipPlane();
    void renderFromLight();
    void drawHapticSphereAndWorskpace();
    // The molecule's model transform: the device's haptic transform, else translationVector times Transform.
    void multiplyModelTransform();
    bool activeDevice() const;

    // View options (the main window's controls).
    void toggleShadows(bool newShadows) { shadows = newShadows; }
    void hydroAction(bool newState) { hydrogens = newState; }
    void waterAction(bool newState) { waters = newState; }
    void toggleWorkspace(bool newState) { showWorkspace = newState; }
    void toggleWorkspace() { showWorkspace = !showWorkspace; }
    void setSlabMode(bool newState) { slabMode = newState; }
    void setSlabAmount(float newAmount) { slabAmount = newAmount; }
    void set3DMode(bool newState) { render3DMode = newState; }
    void toggleEyeSeperation() { eyeSeperation = -eyeSeperation; }
    void toggleHapticLight(bool light);
    void toggleHapticsMarker(bool newState);
    void scaleProtein(float scale, float darklight);
    void setPlaneHeight(float offset) { planeHeightOffset = offset; }
    void setShowBasePlane(bool sbp) { showBasePlane = sbp; }
    void setShowProbeShadow(bool sbp) { showProbeShadow = sbp; }
    void setShowProteinShadow(bool sbp) { showProteinShadow = sbp; }
    void setShowProbeCamView(bool pbview) { showProbeCamView = pbview; }
    void setShowDeviceDirection(bool sdd) { showDeviceDirection = sdd; }
    void setLastFrameTime(int newTime) { lastFrameRate = newTime; }
    void toggleWireframe() { wireframe = !wireframe; }
    void toggleGrid() { showGrid = !showGrid; }
    void toggleDualViewport() { multiview = !multiview; }

    // ---- Start-up and close (StartupClose.cpp) ----
    void checkErrorsinHaptics();
    void closeMolecule();

    // ---- Input and camera (Input.cpp) ----
    // Mouse positions are the main window's client coordinates; the main window forwards every button
    // press, release, move and wheel step here.
    void leftMouseDown(int x, int y);
    // True while a handle is held (the capture size texts then need refreshing).
    bool motion(int x, int y, bool leftButton);
    void leftMouseUp(int x, int y);
    // Cursor tests on the last cursor position, asked in this order; the first true one picks the cursor.
    bool OverDraggableControlNWSE();
    bool OverDraggableControlNESW();
    bool OverMoveableControl();
    bool InCanvas();
    void scrollUpView();
    void scrollDownView();
    void scrollUpView(float amount);
    void scrollDownView(float amount);
    void scrollUp();
    void scrollDown();
    void scrollUp(float amount) { translationVector.z += amount; }
    void scrollDown(float amount) { translationVector.z -= amount; }
    void updateBasedOnCamera();
    void setCaptureAreaToWindow(bool b);
    void setShowCaptureArea(bool b) { showCaptureArea = b; }
    void setHapticsTranslate(bool newState);
    void setHapticTranslateAmount(float newAmount);
    bool checkToggle();
    void keyboardUp(int) {}
    void keyboardDown(int key);
    void setHatpicState(bool) {}
    void startRotate() { rotateMol = true; }
    void setTranslateVariable(bool newState) { hapticsTransformations = newState; }
    bool getTranslates();
    void mouseDownRotate(int newX, int newY);
    void updateMoleculePosition(int newX, int newY);
    void mouseDownTranslate(int newX, int newY);
    void mouseUpTranslate(int newX, int newY);
    void updateMoleculeTranslation(int newX, int newY);
    // The simulated stylus from the mouse while Shift is held. Each is true when the event belongs to the
    // stylus: the main window then skips leftMouseDown, or the wheel zoom; motion and leftMouseUp run always.
    bool stylusMouseMove(int x, int y, bool shift);
    bool stylusMouseDown(int x, int y, bool leftButton, bool shift);
    bool stylusMouseUp(int x, int y, bool leftButton);
    bool stylusMouseWheel(int delta, bool shift);

    // ---- Residue commands (ResidueCommands.cpp) ----
    // The chain lists and the residue table of the molecule just read (start-up, right after reading).
    void buildChainLists();
    bool addNewResidue(const std::string& residueLabel, Vector3d colour, int residueInt);
    bool checkResChain(const std::string& residueLabel, int res);
    bool checkResiduesInAllChains(const std::string& residueLabel, int resInt, Vector3d colour);
    bool addAllResidues(char chainID, Vector3d colour);
    bool removeResidue(const std::string& residueLabel, int residueInt, bool chainSpecified);
    bool removeAllResidues(char chainID);
    void removeAllResidues();
    int findMaxRes(char chainID);
    std::string getListOfChains();
    // Re-uploads the atom colours and gives the whole new text of the residue list box.
    std::string updateLists();
    bool checkForResidueExist(const std::string& residueLabel);
    bool checkForChainIDExist(const std::string& residueLabel, const std::string& chainID, bool& carryOn);
    bool checkForConstantResidueExist(const std::string& residueLabel, const std::string& chainID, bool& carryOn);

    // ---- Recording (Recording.cpp) ----
    // The frame's hooks: the trajectory sample first of all, the frame capture after the inset.
    void trajectorySampleStep();
    void frameCaptureStep();

    // ---- Inset and capture overlay (Inset.cpp) ----
    // The frame's hooks: the probe-camera inset after the scene, the capture-area overlay last.
    void probeCamInsetStep();
    void captureAreaOverlayStep();

    // ==== Fields ====

    // Window, context and capabilities.
    ui::CreateParams cp;
    std::unique_ptr<ui::GlSurface> m_hDC;   // the child window and its container; null when none could be made
    QOpenGLContext* m_hglrc = nullptr;      // owned by the window
    std::unique_ptr<GLChecks> glInfo;
    bool stereoSupport = false;
    bool shaderYESNO = false;
    float myComponentWidth = 0, myComponentHeight = 0;
    Vector3d backgroundColor{1, 1, 1};

    // Programs.
    GLSL::GLShader* shader = nullptr;
    std::unique_ptr<GLSL::GLShader> perPixelOneLight;
    std::unique_ptr<GLSL::GLShader> perPixelTwoLight;
    std::unique_ptr<GLSL::GLShader> shadowsShader;
    std::unique_ptr<GLSL::GLShader> shadowsShaderWithLight;
    std::unique_ptr<GLSL::GLShader> perPixelOneLightProtein;
    std::unique_ptr<GLSL::GLShader> solidColorsProtein;
    std::unique_ptr<GLSL::GLShader> perPixelTwoLightProtein;
    std::unique_ptr<GLSL::GLShader> shaderForBasePlaneShadow;
    // -1 (ignored by GL) where the program lacks the uniform.
    GLint SH_scalefactor_LOC = -1, SH_shadows_LOC = -1, SH_scaleShadows_LOC = -1;
    GLint SH_scalefactor_LOC_withLight = -1, SH_shadows_LOC_withLight = -1, SH_scaleShadows_LOC_withLight = -1;
    int32_t ScaleFactor = 22;

    // Device and molecule.
    Haptics* haptics = nullptr;  // the device object in use, shared with the main window
    std::unique_ptr<Protein> protein;
    bool usingHaptics = false;
    bool finishedLoadingProtein = false;
    std::optional<Vector3d> midPointWhenLoaded;
    std::vector<char> listOfChainIDs;
    std::vector<int> maxResNumbers;
    int32_t maxResNumber = 0;
    int32_t sphereResolution = 0;
    SurfaceWorker handleToFFThread;
    bool waitingForUser = false;
    std::unique_ptr<SlowHapticErrorDialog> hapticSlowError;
    std::unique_ptr<ResetErrorDialog> movingMessageBoxWithResit;
    bool firstLoad = true;

    // Frame and view options.
    bool render3DMode = false;
    float eyeSeperation = 5.0f;
    bool shadows = false;
    bool showBasePlane = false;
    bool showProbeShadow = false, showProteinShadow = false;
    float planeHeightOffset = 0;
    bool showProbeCamView = false;
    bool showDeviceDirection = false;
    bool showWorkspace = true;
    bool showGrid = false;
    bool wireframe = false;
    bool multiview = false;
    bool hydrogens = false, waters = false;
    bool showProbeTrajectory = false;
    bool renderingBackbone = false;
    bool rotateMol = false;
    float rtri = 0, rquad = 0;
    bool slabMode = false;
    float slabAmount = -30.0f;
    double nearDist = 0, farDist = 0, aspect = 0;
    int32_t lastFrameRate = 80;
    std::unique_ptr<ShadowMapper> m_shadowMapper;
    GLuint m_fbo = 0;

    // Camera, input and capture area.
    float currentCamZ = 0, newCamZ = 0, initialZoom = 0;
    float zoomT = 0, zoomT_INC = 0;
    bool hapticsTransformations = false;
    std::unique_ptr<ArcBall_t> ArcBall;
    int32_t mouseX = 0, mouseY = 0, currentMouseX = 0, currentMouseY = 0;
    float oldMolXtrans = 0, oldMolYtrans = 0;
    bool leftMouseButtonProbeCamHandle = false;
    bool leftMouseButtonOnTopLeftVideoHandle = false;
    bool leftMouseButtonOnTopRightVideoHandle = false;
    bool leftMouseButtonOnBottomLeftVideoHandle = false;
    bool leftMouseButtonOnBottomRightVideoHandle = false;
    bool leftMouseButtonOnMovingVideoHandle = false;
    float camViewWidth = 0, camViewHeight = 0;
    float prevCamWidth = 0, prevCamHeight = 0;
    float prevVidMinX = 0, prevVidMinY = 0, prevVidMaxX = 0, prevVidMaxY = 0;
    int32_t videoMinX = 0, videoMinY = 0, videoMaxX = 1280, videoMaxY = 360;
    bool fitToWindow = false;
    bool showCaptureArea = false;
    GLuint resizeWindowHandleTexture = 0, moveVideoCaptureTexture = 0;
    view::MouseStylus mouseStylus;  // off while a hand script drives the simulated device

    // Recording.
    bool takingSnapShots = false, capturingImages = false;
    int32_t snapShotCounter = 0, imageCaptureCounter = 0;
    float snapShotInterval = 0.03f, imageCaptureInterval = 0.03f;
    std::vector<Vector3d> snapShotData;
    bool exportToMovie = true, exportToImages = false;
    std::string directoryNameForImageExport;  // the user's home folder at construction
    std::vector<unsigned char> image_data;
    std::unique_ptr<CwmvFile> wmvFile;
    int32_t VIDEO_WIDTH = 1280, VIDEO_HEIGHT = 360;

    // Tests watch the frame's steps through it; null in the program.
    FrameObserver* frameObserver = nullptr;

private:
    void noteStep(FrameStep step)
    {
        if (frameObserver != nullptr)
            frameObserver->frameStep(step);
    }
    void releaseGL();
    void shadowMapPass();
    void dualViewportRightHalf();
    void renderBasePlane(bool hapticLight);
    // "ScaleFactor" and "scaleShadows" of the shadow program, set with that program current.
    void setShadowUniforms();

    std::vector<std::string> fontFailures_;
    bool glReady_ = false;  // the context was made current at construction
    bool released_ = false;
};

// The user's home folder with a trailing '/', the default prefix of exported images.
std::string defaultImageExportFolder();

}  // namespace OpenGLForm
