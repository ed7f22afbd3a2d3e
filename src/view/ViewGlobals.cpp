/*
 * Defines the view's namespace-level state declared in ViewGlobals.h, each with a fixed starting
 * value. Camera matrices, viewport and screen sizes start at zero, the device error flags
 * unattached, and the arcball matrices at the identities they are reset to. The light colours are
 * constants used by the fixed-function lights.
 */
#include "view/ViewGlobals.h"

namespace OpenGLForm {

Vector3d translationVector(0, 0, 0);
Vector3d initialTransform(0, 0, 0);
std::vector<char> chainIDs;

double modelView[16] = {};
double projection[16] = {};
int viewport[4] = {};

int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;
int32_t cpHeight = 0;

DeviceParameters deviceParams{};
// Starts null: no device's flags are attached at start-up.
Errors* newErrors = nullptr;

const float ambientLight[4] = {0.05f, 0.05f, 0.05f, 1.0f};
const float diffuseLight[4] = {0.9f, 0.9f, 0.9f, 1.0f};
const float specularLight[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// Identity, listed as 16 floats; the 3x3 identities below likewise as 9.
const Matrix4f_t initTransform = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
const Matrix3f_t initLastRot = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
const Matrix3f_t initThisRot = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
Matrix4f_t Transform = initTransform;
Matrix3f_t LastRot = initLastRot;
Matrix3f_t ThisRot = initThisRot;
Tuple2f_t MousePt = {{0, 0}};

int64_t trajectory_start = 0;
int64_t trajectory_end = 0;
// Set by the COpenGL constructor from ui::performanceFrequency(); the counter values here are in
// its units.
int64_t trajectory_frequency = 0;
int64_t imageCapture_start = 0;
int64_t imageCapture_end = 0;

std::map<std::string, Vector3d> myBackboneColours;

}  // namespace OpenGLForm
