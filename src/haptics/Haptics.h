// The haptic device interface: all haptic state of one device, the servo tick and the workspace navigation.
#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "geometry/ArcBall.h"
#include "geometry/Vector3d.h"
#include "haptics/HapticTypes.h"

class Atom;
class Cone;
class IntersectionPoint;
class Protein;
class QProgressBar;
struct GLUquadric;
class Haptics;

// Easing increments (per tick) and the arcball acceleration (pixels per tick per tick).
inline constexpr float T_INC = 0.1f;
inline constexpr float T_INC_Z = 0.0001f;
inline constexpr float T_INC_ROTATE = 0.01f;

// Sees every servo tick of one device object, right after its touchTool and on the servo thread;
// `work` is the time spent inside touchTool. For tools and benchmarks.
class TickProbe {
public:
    virtual ~TickProbe() = default;
    virtual void afterTick(Haptics& device, std::chrono::nanoseconds work) = 0;
};

class Haptics {
public:
    // Fills the four display lists and three quadrics of initHD with the view's GL context current.
    // Set by the view; while it is null initHD makes no GL objects, so the servo loop runs without GL.
    using DisplayListBuilder = void (*)(Haptics& device);
    static DisplayListBuilder displayListBuilder;

    Haptics(float iWidth, float iHeight, QProgressBar* statusBarProgressBar);
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;
    virtual ~Haptics();

    // Start-up on the UI thread: open the device, start force output and the servo callback, build the
    // display lists, start the scheduler. False when there is no device or one of those steps failed;
    // the object then holds no device and runs no callback.
    bool initHD();

    // Device operations, in slot order. Slots 1 and 2 (and restartHaptics) report whether they succeeded.
    virtual void loadDevices();
    virtual bool InitialiseHapticsAndWorkspace();
    virtual bool StartScheduler();
    virtual void StopScheduler();
    virtual bool restartHaptics();
    virtual void StartHapticFrame();
    virtual void EndHapticFrame();
    virtual void ApplyForce(float x, float y, float z);
    virtual void getPositionHIP(float& x, float& y, float& z);
    virtual Vector3d getVelocityVector();
    virtual void setNewScale(float scale, float darklight);
    virtual int getButtons();
    virtual bool checkForErrors();
    virtual void resetWorkspaceDimensions();
    virtual void calcSubtractionAmount(float newRAD);
    // A copy of the last snapshot's stylus transform (column-major), taken under stateLock; false for a
    // device class without one.
    virtual bool getHapticDeviceTransform(double transform[16]);

    // The servo tick, run by the servo callback only.
    void touchTool();
    void findNextFeature(Vector3d& tempSCP, const Vector3d& HIP);
    void releaseConditions(const Vector3d& tempSCP, const Vector3d& HIP);
    void hapticsTranslate();
    void updateMolecule();
    void zeroForces();

    // Contact queries of the view (UI thread, under stateLock).
    void getSCP(float& x, float& y, float& z);
    void getContactAtoms(int& oneId, int& twoId, int& threeId);
    void getContactAtoms(std::string& oneS, std::string& twoS, std::string& threeS);
    Atom* getCurrentAtom();

    // Workspace and navigation hooks of the view (UI thread, under stateLock).
    void resetProteinData(Protein* newProtein);
    // Attach and place in one step, so that no tick sees the molecule at its old translation.
    void resetProteinData(Protein* newProtein, const Vector3d& initialTranslation);
    void setInitPositions(const Vector3d& newPos);
    void closingProtein();
    void resetWorkspace();
    void reset(const Vector3d& translationVector);
    void growHapticWS(float updateVal);
    bool getFirstEntry();
    bool checkToggle();
    void mouseDownRotate(float newX, float newY);
    void updateMoleculePosition(float newX, float newY);
    void mouseDownTranslate(float newX, float newY);
    void mouseUpTranslate(float newX, float newY);
    void updateMoleculeTranslation(float newX, float newY);
    void scrollUp();
    void scrollDown();
    std::array<float, 16> getTransform();
    void setTranslates(bool newState) { translates = newState; }
    bool getTranslates() const { return translates; }
    void setTransformAmount(float newAmount) { transformAmount = newAmount; }

    // What the overlays draw, copied under stateLock.
    struct DrawState {
        Vector3d SCP, HIP, localHIP;
        double SCPWindow[3];
        double innerWorkspace[6];
        bool firstEntry;
        bool wallPushFlags[6];
        bool inContact;
    };
    DrawState copyDrawState();

    // Plain accessors.
    int getDeviceType() const { return deviceType; }
    void setDeviceType(int dt) { deviceType = dt; }
    int getStatus() const { return status; }
    void setReconfiguringMolecule(int r) { status = r; }
    bool getUsingDevice() const { return usingDevice; }
    void toggleHapticsMarker(bool newState) { hapticsMarker = newState; }
    bool isHapticLightEnabled() const { return hapticLight; }
    void setHapticLightEnabled(bool s) { hapticLight = s; }
    float getLastFrameTimeNEW() const { return lastFrameTime; }
    Errors* getMyErrors() { return &errors; }
    DeviceParameters getDeviceParams() const { return deviceParams; }

    void setTickProbe(TickProbe* probe) { tickProbe.store(probe, std::memory_order_release); }
    TickProbe* getTickProbe() const { return tickProbe.load(std::memory_order_acquire); }

    // Fields; the servo thread and the UI thread share them under stateLock, except the atomics.
    QProgressBar* progressBar;
    bool growPending = true;
    std::atomic<float> lastFrameTime{0.0f};
    DeviceParameters deviceParams{};
    Errors errors;
    std::atomic<bool> schedulerRunning{true};
    Vector3d force;
    Vector3d lastForce;
    ProxyFeature proxyFeature = ProxyFeature::NoFeature;
    Vector3d proxyPosition;
    std::atomic<bool> translates{false};
    bool usingDevice = false;
    int32_t deviceType = 0;
    bool inContact = false;
    bool firstEntry = false;
    std::atomic<int32_t> status{0};
    std::atomic<bool> hapticLight{false};
    std::atomic<float> transformAmount{0.001f};
    Protein* protein = nullptr;
    Vector3d localHIP;
    Vector3d HIP;
    Vector3d SCP;
    std::atomic<bool> hapticsMarker{false};
    Atom* currentAtom = nullptr;
    Cone* currentCone = nullptr;
    IntersectionPoint* currentPoint = nullptr;
    unsigned int crosshairTexture = 0;
    double innerWorkspace[6] = {};
    double usableWorkspace[6] = {};
    std::unique_ptr<ArcBall_t> arcball;
    int32_t windowHeight;
    Tuple2f_t arcballPoint{};
    Tuple2f_t arcballTarget{};
    float rotationStep = 0.0f;
    float lastMouse[2] = {0.0f, 0.0f};
    Vector3d currentTranslation;
    Vector3d targetTranslation;
    float hapticTransform[16];
    float easeFactor[3] = {0.0f, 0.0f, 0.0f}; // z, x, y
    float easeIncrement = T_INC_Z;
    bool wallPushFlags[6] = {}; // min Z, max Z, min X, max X, max Y, min Y
    double SCPWindow[3] = {0.0, 0.0, 0.0};
    bool stylusRotating = false;
    GLUquadric* cylinderQuadric = nullptr;
    GLUquadric* coneQuadric = nullptr;
    GLUquadric* diskQuadric = nullptr;
    unsigned int unitCylinderList = 0;
    unsigned int arrowConeList = 0;
    unsigned int arrowDiskList = 0;
    unsigned int cornerSphereList = 0;
    float growProgress = 0.0f;
    bool rotationReleased = false;
    Matrix4f_t arcballTransform;
    Matrix3f_t lastRot;
    Matrix3f_t thisRot;
    int64_t tickStart;
    int64_t counterFrequency;
    std::mutex stateLock;

    // setNewScale keeps these; nothing reads them.
    float newScale = 0.0f;
    float newDarkLight = 0.0f;

    // --- drawing (defined by the render library) ---

protected:
    // Gives the device back after a failed start-up or at destruction; nothing for the base class.
    virtual void releaseDevice() {}

private:
    void navigationStep(int buttons);
    void forceLaw();
    void endContact();
    void mouseDownRotateLocked(float newX, float newY);

    int32_t countTime = 0;
    std::atomic<TickProbe*> tickProbe{nullptr};
};

extern const Matrix4f_t initHapticsTransform;
extern const Matrix3f_t initHapticsLastRot;
extern const Matrix3f_t initHapticsThisRot;
