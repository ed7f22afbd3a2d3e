// Construction, start-up and the device operations of the base class, which behaves as a device not found.
#include "haptics/Haptics.h"

#include "geometry/MatrixRoutines.h"
#include "platform/hd/HdApi.h"

namespace {

Matrix4f_t identity4()
{
    Matrix4f_t m{};
    MatrixRoutines<float>::setToIdentity(m.M);
    return m;
}

// Sets the three diagonal entries 0, 4 and 8 of the nine-float array, which gives the identity
// whether the matrix is read by rows or by columns.
Matrix3f_t identity3()
{
    Matrix3f_t m{};
    m.M[0] = m.M[4] = m.M[8] = 1.0f;
    return m;
}

} // namespace

// These constants are built once, at static initialisation. The constructor and reset() copy them,
// so that the arcball starts, and restarts, with no rotation.
const Matrix4f_t initHapticsTransform = identity4();
const Matrix3f_t initHapticsLastRot = identity3();
const Matrix3f_t initHapticsThisRot = identity3();

Haptics::DisplayListBuilder Haptics::displayListBuilder = nullptr;

Haptics::Haptics(float iWidth, float iHeight, QProgressBar* statusBarProgressBar)
    : progressBar(statusBarProgressBar),
      arcball(std::make_unique<ArcBall_t>(iWidth, iHeight)),
      windowHeight(int32_t(iHeight)),
      arcballTransform(initHapticsTransform),
      lastRot(initHapticsLastRot),
      thisRot(initHapticsThisRot),
      tickStart(hd::performanceCounter()),
      counterFrequency(hd::performanceFrequency())
{
    MatrixRoutines<float>::setToIdentity(hapticTransform);
}

Haptics::~Haptics() = default;

// The steps run in a fixed order. loadDevices decides usingDevice. The display lists are built
// after the workspace boxes exist and before the scheduler runs. Any failure after the device is
// open gives it back through releaseDevice and clears usingDevice, so a false result leaves
// nothing open.
bool Haptics::initHD()
{
    loadDevices();
    if (!usingDevice)
        return false;
    if (!InitialiseHapticsAndWorkspace()) {
        releaseDevice();
        usingDevice = false;
        return false;
    }
    // The builder runs between scheduling the callback and starting the scheduler, so it can fill
    // the GL objects before the first tick of this object.
    if (displayListBuilder != nullptr)
        displayListBuilder(*this);
    if (!StartScheduler()) {
        releaseDevice();
        usingDevice = false;
        return false;
    }
    return true;
}

// The base class clears usingDevice, so initHD stops right after this call. The other base
// operations report a zero position, zero velocity, no buttons, no error and no transform.
void Haptics::loadDevices() { usingDevice = false; }
bool Haptics::InitialiseHapticsAndWorkspace() { return true; }

// Here this only sets the flag that touchTool checks before it does any work.
bool Haptics::StartScheduler()
{
    schedulerRunning = true;
    return true;
}

void Haptics::StopScheduler() { schedulerRunning = false; }
void Haptics::StartHapticFrame() {}
void Haptics::EndHapticFrame() {}
void Haptics::ApplyForce(float, float, float) {}

void Haptics::getPositionHIP(float& x, float& y, float& z) { x = y = z = 0.0f; }
Vector3d Haptics::getVelocityVector() { return Vector3d(0.0f, 0.0f, 0.0f); }

void Haptics::setNewScale(float scale, float darklight)
{
    newScale = scale;
    newDarkLight = darklight;
}

int Haptics::getButtons() { return 0; }
bool Haptics::checkForErrors() { return false; }
void Haptics::resetWorkspaceDimensions() {}
void Haptics::calcSubtractionAmount(float) {}
// False tells the caller that nothing was written into transform.
bool Haptics::getHapticDeviceTransform(double*) { return false; }
