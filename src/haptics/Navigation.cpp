// Workspace navigation: edge push, stylus-button rotation, easing, inner-box growth and the view's hooks.
#include <cmath>
#include <limits>

#include "geometry/MatrixRoutines.h"
#include "haptics/Haptics.h"

namespace {

// Whole pixels toward zero; a point that projected nowhere (NaN, huge) gives 0 rather than an
// out-of-range conversion.
float truncPixel(double v)
{
    // isfinite rejects NaN and infinity. The magnitude test keeps the int conversion in range. For
    // example, 123.9 gives 123 and -4.7 gives -4.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<int>::max()))
        return 0.0f;
    return float(int(v));
}

} // namespace

// Runs under stateLock from touchTool, and only changes the navigation while translates is set.
// Button value 1 starts an arcball drag at the proxy's window position on its first tick and moves
// the drag target on the ticks after it. Value 0 ends the drag and lets the walls push. Other
// values do neither. updateMolecule runs on every call.
void Haptics::navigationStep(int buttons)
{
    if (translates) {
        const float px = truncPixel(SCPWindow[0]);
        // Window y is flipped against the window height. For example, height 600 and y 100 give
        // 500.
        const float py = truncPixel(double(windowHeight) - SCPWindow[1]);
        if (buttons == 1) {
            if (!stylusRotating) {
                mouseDownRotateLocked(px, py);
                stylusRotating = true;
            } else {
                arcballTarget.X = px;
                arcballTarget.Y = py;
            }
        } else if (buttons == 0) {
            // The release is reported once: the flag stays set until checkToggle reads and clears
            // it.
            if (stylusRotating && !rotationReleased)
                rotationReleased = true;
            stylusRotating = false;
            hapticsTranslate();
        }
    }
    updateMolecule();
}

// With translates off, the easing falls back to the slow z rate and no wall shows as pushed. With
// it on, each axis whose HIP lies beyond the inner box moves its target by the overshoot times
// transformAmount. For example, lo -50, HIP -60 and amount 0.001 add 0.01 to the target.
void Haptics::hapticsTranslate()
{
    if (!translates) {
        easeIncrement = T_INC_Z;
        for (bool& f : wallPushFlags)
            f = false;
        return;
    }
    easeIncrement = T_INC;
    // Per axis X, Y, Z: its easing slot (z, x, y order) and its min and max wall flags.
    static constexpr int easeSlot[3] = {1, 2, 0};
    static constexpr int minFlag[3] = {2, 5, 0};
    static constexpr int maxFlag[3] = {3, 4, 1};
    const double a = transformAmount;
    for (int axis = 0; axis < 3; ++axis) {
        const double h = HIP[axis];
        // A NaN coordinate leaves that axis's target and wall flags as they were.
        if (std::isnan(h))
            continue;
        const double lo = innerWorkspace[axis], hi = innerWorkspace[axis + 3];
        float* T = axis == 0 ? &targetTranslation.x : axis == 1 ? &targetTranslation.y : &targetTranslation.z;
        const float C = currentTranslation[axis];
        float& e = easeFactor[easeSlot[axis]];
        if (h < lo) {
            *T = float(*T + (lo - h) * a);
            wallPushFlags[minFlag[axis]] = true;
            // An easing factor of 1 makes the next updateMolecule set the current translation
            // straight to the target, so a push follows the hand without lag.
            e = 1.0f;
        } else if (h > lo) {
            wallPushFlags[minFlag[axis]] = false;
        }
        if (h > hi) {
            *T = float(*T - (h - hi) * a);
            wallPushFlags[maxFlag[axis]] = true;
            if (axis != 1) // through the top wall the molecule eases after the target
                e = 1.0f;
        } else if (h < hi) {
            wallPushFlags[maxFlag[axis]] = false;
        } else if (h >= lo) { // exactly on the maximum wall: that axis stops
            *T = C;
            e = 1.0f;
        }
    }
}

// The arcball point moves toward its target by rotationStep pixels per tick, and the step grows by
// T_INC_ROTATE each tick. The step starts at 0, so it goes 0, 0.01, 0.02 and so on. After n ticks
// the point has moved 0.01·n(n-1)/2 pixels, until the remaining distance is shorter than one step
// and the point snaps to the target.
void Haptics::updateMolecule()
{
    if (arcballTarget.X != arcballPoint.X && arcballTarget.Y != arcballPoint.Y) {
        const double dx = double(arcballPoint.X) - arcballTarget.X;
        const double dy = double(arcballPoint.Y) - arcballTarget.Y;
        const double d2 = dx * dx + dy * dy;
        if (d2 < double(rotationStep) * rotationStep) {
            arcballPoint = arcballTarget;
            rotationStep = 0.0f;
        } else {
            const double d = std::sqrt(d2);
            arcballPoint.X = float(arcballPoint.X + (double(arcballTarget.X) - arcballPoint.X) / d * rotationStep);
            arcballPoint.Y = float(arcballPoint.Y + (double(arcballTarget.Y) - arcballPoint.Y) / d * rotationStep);
            Tuple4f_t q{};
            arcball->drag(&arcballPoint, &q);
            Matrix3fSetRotationFromQuat4f(&thisRot, &q);
            // The drag rotation is composed onto lastRot, the orientation saved at the click, so
            // successive drags build on each other.
            Matrix3fMulMatrix3f(&thisRot, &lastRot);
            Matrix4fSetRotationFromMatrix3f(&arcballTransform, &thisRot);
            rotationStep += T_INC_ROTATE;
        }
    }

    // z, x, y: the order of the easing slots.
    float* targets[3] = {&targetTranslation.z, &targetTranslation.x, &targetTranslation.y};
    float* currents[3] = {&currentTranslation.z, &currentTranslation.x, &currentTranslation.y};
    // Per slot, the current value moves the fraction e of the remaining gap and e grows by
    // easeIncrement. Once e reaches 1, the current value snaps to the target and e restarts at 0.
    // At T_INC this takes about ten ticks. For example, with target 10 and current 0, the first
    // steps move by 0, then 1, then 1.8.
    for (int i = 0; i < 3; ++i) {
        float& T = *targets[i];
        float& C = *currents[i];
        float& e = easeFactor[i];
        if (T != C) {
            if (e < 1.0f) {
                C = float(C + (double(T) - C) * e);
                e += easeIncrement;
            } else {
                C = T;
                e = 0.0f;
            }
        }
    }

    float translation[16];
    MatrixRoutines<float>::setToIdentity(translation);
    translation[12] = currentTranslation.x;
    translation[13] = currentTranslation.y;
    translation[14] = currentTranslation.z;
    // The result is the translation combined with the arcball rotation. touchTool uses this matrix
    // to bring the HIP into molecule coordinates and the proxy back out.
    MatrixRoutines<float>::matrixMultiply4x4RigidBody(translation, arcballTransform.M, hapticTransform);
}

void Haptics::resetProteinData(Protein* newProtein)
{
    std::lock_guard lock(stateLock);
    protein = newProtein;
    // Detaching the molecule clears the contact pointers, so none of them point into the old
    // molecule, and sets status back to 0.
    if (newProtein == nullptr) {
        endContact();
        status = 0;
    }
}

void Haptics::resetProteinData(Protein* newProtein, const Vector3d& initialTranslation)
{
    std::lock_guard lock(stateLock);
    protein = newProtein;
    if (newProtein == nullptr) {
        endContact();
        status = 0;
    }
    // Current and target are set together, so the molecule jumps to this position without easing.
    targetTranslation = currentTranslation = initialTranslation;
}

void Haptics::setInitPositions(const Vector3d& newPos)
{
    std::lock_guard lock(stateLock);
    targetTranslation = currentTranslation = newPos;
}

void Haptics::closingProtein()
{
    // Also ends the contact: the contact fields must not keep pointing into the closed molecule.
    std::lock_guard lock(stateLock);
    protein = nullptr;
    endContact();
}

void Haptics::resetWorkspace()
{
    std::lock_guard lock(stateLock);
    // The inner box restarts at half the usable box. growHapticWS widens it again only after
    // getFirstEntry has seen the HIP inside.
    for (int i = 0; i < 6; ++i)
        innerWorkspace[i] = usableWorkspace[i] * 0.5;
    resetWorkspaceDimensions();
    firstEntry = false;
    growPending = true;
    for (bool& f : wallPushFlags)
        f = false;
    growProgress = 0.0f;
}

void Haptics::reset(const Vector3d& translationVector)
{
    std::lock_guard lock(stateLock);
    targetTranslation = currentTranslation = translationVector;
    arcballTransform = initHapticsTransform;
    lastRot = initHapticsLastRot;
    thisRot = initHapticsThisRot;
}

// Each call moves every bound the fraction growProgress of its remaining gap toward the usable
// box, then adds updateVal. The first call moves nothing. With updateVal 0.25, the fractions are
// 0, 0.25, 0.5 and 0.75, leaving about 9% of the gap before growPending clears. An updateVal of 0
// never finishes.
void Haptics::growHapticWS(float updateVal)
{
    std::lock_guard lock(stateLock);
    if (!growPending || !firstEntry)
        return;
    if (growProgress < 1.0f) {
        for (int i = 0; i < 6; ++i)
            innerWorkspace[i] += (usableWorkspace[i] - innerWorkspace[i]) * double(growProgress);
        growProgress += updateVal;
    } else {
        growPending = false;
    }
}

bool Haptics::getFirstEntry()
{
    std::lock_guard lock(stateLock);
    // The bounds are strict. A HIP exactly on a wall, or a NaN coordinate, counts as outside.
    for (int axis = 0; axis < 3; ++axis) {
        const double h = HIP[axis];
        if (!(h > innerWorkspace[axis] && h < innerWorkspace[axis + 3]))
            return false;
    }
    firstEntry = true;
    return true;
}

bool Haptics::checkToggle()
{
    std::lock_guard lock(stateLock);
    // Read and clear, so that each release of the stylus button is reported once.
    const bool released = rotationReleased;
    rotationReleased = false;
    return released;
}

void Haptics::mouseDownRotateLocked(float newX, float newY)
{
    arcballPoint.X = arcballTarget.X = newX;
    arcballPoint.Y = arcballTarget.Y = newY;
    // Saves the current orientation as the base that the next drag composes onto.
    lastRot = thisRot;
    arcball->click(&arcballPoint);
}

void Haptics::mouseDownRotate(float newX, float newY)
{
    std::lock_guard lock(stateLock);
    mouseDownRotateLocked(newX, newY);
}

void Haptics::updateMoleculePosition(float newX, float newY)
{
    std::lock_guard lock(stateLock);
    arcballTarget.X = newX;
    arcballTarget.Y = newY;
}

void Haptics::mouseDownTranslate(float newX, float newY)
{
    std::lock_guard lock(stateLock);
    // Pixels are scaled by 1/50, so 100 pixels is 2 units.
    lastMouse[0] = newX / 50.0f;
    lastMouse[1] = newY / 50.0f;
}

void Haptics::mouseUpTranslate(float newX, float newY) { mouseDownTranslate(newX, newY); }

void Haptics::updateMoleculeTranslation(float newX, float newY)
{
    std::lock_guard lock(stateLock);
    const float nx = newX / 50.0f, ny = newY / 50.0f;
    // X follows the mouse and y goes the other way. For example, moving from 100 to 150 pixels
    // adds 1 to x, or subtracts 1 from y.
    targetTranslation.x -= lastMouse[0] - nx;
    targetTranslation.y += lastMouse[1] - ny;
    lastMouse[0] = nx;
    lastMouse[1] = ny;
}

void Haptics::scrollUp()
{
    std::lock_guard lock(stateLock);
    // Resetting the z easing slot makes the 20.1 step ease in rather than jump.
    targetTranslation.z = float(targetTranslation.z + 20.1);
    easeFactor[0] = 0.0f;
}

void Haptics::scrollDown()
{
    std::lock_guard lock(stateLock);
    targetTranslation.z = float(targetTranslation.z - 20.1);
    easeFactor[0] = 0.0f;
}

std::array<float, 16> Haptics::getTransform()
{
    std::lock_guard lock(stateLock);
    // Copied under the lock, so the caller never sees a matrix that a tick is halfway through
    // writing.
    std::array<float, 16> copy;
    for (int i = 0; i < 16; ++i)
        copy[i] = hapticTransform[i];
    return copy;
}

Haptics::DrawState Haptics::copyDrawState()
{
    std::lock_guard lock(stateLock);
    DrawState s{};
    s.SCP = SCP;
    s.HIP = HIP;
    s.localHIP = localHIP;
    for (int i = 0; i < 3; ++i)
        s.SCPWindow[i] = SCPWindow[i];
    for (int i = 0; i < 6; ++i) {
        s.innerWorkspace[i] = innerWorkspace[i];
        s.wallPushFlags[i] = wallPushFlags[i];
    }
    s.firstEntry = firstEntry;
    s.inContact = inContact;
    return s;
}
