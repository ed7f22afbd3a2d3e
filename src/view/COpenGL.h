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
#include "view/CaptureArea.h"
#include "view/DeviceObjects.h"
#include "view/DeviceWarnings.h"
#include "view/StartupServices.h"
#include "view/WarningSequence.h"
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
    // Starts one eye's picture: its buffer cleared, the camera offset sideways by eyeX.
    void beginEye(GLenum buffer, double eyeX);
    void drawGeom();
    // The grey plane just under the molecule's bounding box.
    void drawBasePlane();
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
    // File > Open calls these in their order: closing first, then the device, the file and the surface build.
    // Starts the device objects (the earlier ones are released first); true when a device is in use.
    bool initializeHaptics(QProgressBar* statusBarProgressBar);
    // Reads the file and prepares the molecule; the level used, 0 when the file could not be read.
    int initializeProtein(int renderingQuality, const std::string& input);
    // One frame, then the load pass behind the progress window, the hydrogen meshes and the surface worker.
    // A grid refused by the load pass, or a full surface list, ends the program through the fatal way out.
    void RenderSingleFrameAndComputeHapticStructures();
    // Stops the worker, detaches the molecule from the device and deletes it; the servo thread keeps running.
    void closeMolecule();
    void resetALL();
    // Once per idle step: a capacity stop the surface build recorded, then the device warnings.
    void checkErrorsinHaptics();
    void restartHaptics();
    void setNewSphereSize(float newHapticRadius);
    void setSphereResolution(int* level);
    void setGraphicsQuality(int level);
    void scaleHapticRadius(float newScale);
    void fireFloodFillThread();
    void terminateFloodFillThread();
    // The one orderly way out (Exit, the window's close, every fatal message), called once the frame timer has
    // stopped: afterwards no other thread of ours runs, so static destructors are safe. A second call does nothing.
    void shutdown();

    // State queries of the main window.
    bool getProteinState() const;
    bool proteinStatus() const { return getProteinState(); }
    bool hasProteinLoaded() const { return finishedLoadingProtein; }
    bool getHaptics() const { return haptics != nullptr; }
    bool pollHapticFirstEntry();
    void getContactAtoms(std::string& oneS, std::string& twoS, std::string& threeS);
    void getContactAtoms(int* atomOneId, int* atomTwoId, int* atomThreeId);
    Atom* getCurrentAtom();
    float getHapticRate();
    void setReconfigureMolecule(int f);
    int getReconfigureMolecule();
    bool showPBar();
    bool getFirstLoad() const { return firstLoad; }
    void setFirstLoad(bool b) { firstLoad = b; }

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
    // The frame's hooks: the trajectory sample first of all (called while takingSnapShots, with or without a
    // molecule), the frame capture after the inset (called while capturingImages). Each checks its interval.
    void trajectorySampleStep();
    void frameCaptureStep();

    // Trajectory: samples of the contact point in molecule coordinates, every snapShotInterval seconds while
    // running. Start appends to the samples kept; only reset clears them.
    void setSnapShotInterval(float interval);
    void startTakingSnapShots();
    void stopTakingSnapShots();
    void resetSnapShotData();
    // One sample now; nothing without a started device.
    void recordSnapShotData();
    // probeTrajectory_<base>_1_<N>.pdb and a copy of the loaded file into directoryName. False, after a message
    // for each failure, when a file could not be written; false without one when no molecule or device exists.
    bool saveSnapShots(const std::string& directoryName);
    // File > Save As: the atom spheres as a VRML97 scene while a molecule is loaded; true when it was written.
    bool writeVRMLfile(const std::string& filename);
    void showTrajectory(bool trajectory);
    bool isTakingSnapShots() const { return takingSnapShots; }
    int getSnapShotCounterInt() const;
    std::string getSnapShotCounter() const;

    // Frame capture of the capture area, every imageCaptureInterval seconds while running, into the movie or
    // the image sequence. The first start needs a set-up (setDestinationFolderForImageDirectory or saveMovie,
    // which freeze the capture area); stop and start go on with the same sequence until resetImageCapture.
    void SetExportToMovie(bool m);
    void SetExportToImages(bool m);
    void setImageCaptureInterval(float interval);
    // imageSequence_<base>_<n>.png in directoryName, with a copy of the loaded file; false (after a message)
    // when the capture area is empty.
    bool setDestinationFolderForImageDirectory(const std::string& directoryName);
    // The movie file for the capture area at the current interval; false after its message.
    bool saveMovie(const std::string& filename);
    void startCapturingImages();
    void stopCapturingImages();
    void resetImageCapture();
    // False also after a failed image write stopped the capture by itself.
    bool isCapturingImages() const { return capturingImages; }
    int getImageCaptureCounterInt() const;
    std::string getImageCaptureCounter() const;
    std::string getCaptureWidth() const;
    std::string getCaptureHeight() const;
    // The area being recorded: the one frozen at set-up while frames exist or a capture runs, else the live one.
    recording::CaptureRect captureRect() const;

    // ---- Inset and capture overlay (Inset.cpp) ----
    // The frame's hooks: the probe-camera inset after the scene (called while showProbeCamView), the
    // capture-area overlay last (called while showCaptureArea).
    void probeCamInsetStep();
    void captureAreaOverlayStep();
    // The inset's scene: the probe (with drawProbe and an active device), the molecule, the base plane and the
    // workspace box.
    void draw2DwithoutShaders(bool drawProbe, bool drawProtein);
    // An initialised molecule is loaded: the frame draws it, with the inset and the overlay.
    bool moleculeShown() const;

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
    // The capture area as the set-up found it: image_data's size, kept until the capture is reset.
    std::optional<recording::CaptureRect> frozenCaptureArea;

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
    bool freezeCaptureArea();
    void readCaptureArea();

    // Start-up and close.
    class Warnings;
    WarningSequence& warnings();
    void fatal(const std::string& text, const std::string& caption, int exitCode);
    bool checkSurfaceBuild();
    void releaseDevices();
    DeviceObjects deviceObjects_;
    std::unique_ptr<WarningHost> warningHost_;
    std::unique_ptr<WarningSequence> warnings_;
    std::unique_ptr<InitialProcessingWindow> initProcessWind_;
    bool shutDown_ = false;

    std::vector<std::string> fontFailures_;
    bool glReady_ = false;  // the context was made current at construction
    bool released_ = false;
};

// The user's home folder with a trailing '/', the default prefix of exported images.
std::string defaultImageExportFolder();

}  // namespace OpenGLForm
