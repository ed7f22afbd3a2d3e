// What the 3D view shows of the haptic device: the probe with its light, the stylus arrow, the workspace box
// and the 2D crosshair. Everything is drawn from a copy of the device state, never from the live fields.
#pragma once
#include <GL/glew.h>

#include <array>
#include <optional>
#include <string>

#include "geometry/Vector3d.h"

// The device's display lists, made once a device is found.
struct HapticDisplayLists {
    GLuint unitCylinderList = 0;
    GLuint arrowConeList = 0;
    GLuint arrowDiskList = 0;
    GLuint cornerSphereList = 0;
};

// Builds the four lists (cylinder radius 1 height 1, arrow cone 3 to 6 over 6, disk radius 6, corner sphere
// radius 1.6); needs a current context. deleteHapticDisplayLists releases them.
HapticDisplayLists makeHapticDisplayLists();
void deleteHapticDisplayLists(HapticDisplayLists& lists);

// The values the overlays draw, copied from the device object under its stateLock.
struct HapticOverlayState {
    Vector3d SCP;
    Vector3d HIP;
    Vector3d localHIP;
    double SCPWindow[3] = {0, 0, 0};
    bool hapticLight = false;
    bool hapticsMarker = false;
    GLuint crosshairTexture = 0;
    // minX, minY, minZ, maxX, maxY, maxZ
    double innerWorkspace[6] = {0, 0, 0, 0, 0, 0};
    bool firstEntry = false;
    // min z, max z, min x, max x, max y, min y
    bool wallPushFlags[6] = {false, false, false, false, false, false};
    // The stylus pose of the last snapshot, column-major; absent for a device class without one.
    bool hasDeviceTransform = false;
    double deviceTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    HapticDisplayLists lists;
};

// Indices into wallPushFlags.
enum WallPush { kPushMinZ = 0, kPushMaxZ, kPushMinX, kPushMaxX, kPushMaxY, kPushMinY };

// One of the 20 pieces of the workspace box: a corner sphere or an edge cylinder along an axis.
struct WorkspaceElement {
    int axis; // -1 corner, 0 x, 1 y, 2 z
    double start[3];
    double length;
};
std::array<WorkspaceElement, 20> workspaceElements(const double innerWorkspace[6]);

struct Colour3 {
    float r, g, b;
    bool operator==(const Colour3&) const = default;
};
// The wall whose push decides the colours: the first set flag in the order min x, max x, min z, max z,
// max y, min y; empty when none is set.
std::optional<int> decidingWall(const bool wallPushFlags[6]);
bool elementInWall(const WorkspaceElement& element, int wall, const double innerWorkspace[6]);
std::array<Colour3, 20> workspaceColours(const HapticOverlayState& state);

// Rotation that turns +z onto the stylus axis (the transform's third column): axis and angle in degrees for
// Quaternion::CreateFromAxisAngle. Empty when the column is zero or not finite.
struct ArrowRotation {
    Vector3d axis;
    double degrees;
};
std::optional<ArrowRotation> stylusArrowRotation(const double deviceTransform[16]);

// The half size in pixels of the crosshair quad.
inline float crosshairHalfSize(float hapticRadius) { return 5.0f * hapticRadius; }

// The probe sphere at SCP (probeSphereList scaled by hapticRadius), with light 7 placed at it when the haptic
// light is on.
void renderProxy(const HapticOverlayState& state, GLuint probeSphereList, float hapticRadius);
void renderDeviceDirection(const HapticOverlayState& state);
void renderWorkspace(const HapticOverlayState& state, bool show);
void renderHaptics2D(const HapticOverlayState& state, int ScreenWidth, int ScreenHeight, int cpHeight,
                     float hapticRadius);
// Debugging markers: the device point in yellow and the proxy in magenta, radius 2.
void renderHAPTICS(const HapticOverlayState& state, GLuint sphereList);

// The crosshair texture from <resourceDir>/Textures/Crosshairsnew2.tga, without mipmaps; 0 when missing.
GLuint loadCrosshairTexture(const std::string& resourceDir);
