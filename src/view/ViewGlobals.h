// The view's namespace-level state: one instance in the process, used by the view's topics and the servo thread.
#pragma once
#include <GL/glew.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "geometry/ArcBall.h"
#include "geometry/Vector3d.h"
#include "haptics/HapticTypes.h"

namespace OpenGLForm {

// Molecule translation without a device, and its value at load.
extern Vector3d translationVector;
extern Vector3d initialTransform;
// Chains named by the residue colouring commands.
extern std::vector<char> chainIDs;

// The camera matrices of the current frame, read back from GL right after the camera is set. The servo thread
// reads its own copy published through sharedViewMatrices (haptics/ViewMatrices.h), never these.
extern double modelView[16];
extern double projection[16];
extern int viewport[4];

// Canvas size, and the child window's creation height (the 2-D offset is cpHeight - ScreenHeight).
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;
extern int32_t cpHeight;

// A copy of the chosen device's constants, and the active device's error flags.
extern DeviceParameters deviceParams;
extern Errors* newErrors;

extern const float ambientLight[4];
extern const float diffuseLight[4];
extern const float specularLight[4];

// Mouse arcball of the view, and the identities it is reset to.
extern Matrix4f_t Transform;
extern Matrix3f_t LastRot;
extern Matrix3f_t ThisRot;
extern Tuple2f_t MousePt;
extern const Matrix4f_t initTransform;
extern const Matrix3f_t initLastRot;
extern const Matrix3f_t initThisRot;

// Performance-counter values of the recorders (ui::performanceCounter()).
extern int64_t trajectory_start;
extern int64_t trajectory_end;
extern int64_t trajectory_frequency;
extern int64_t imageCapture_start;
extern int64_t imageCapture_end;

// Chain colours of the backbone trace.
extern std::map<std::string, Vector3d> myBackboneColours;

}  // namespace OpenGLForm
