// Trajectory sampling and frame capture.
#include <GL/glew.h>

#include "view/COpenGL.h"

namespace OpenGLForm {

void COpenGL::trajectorySampleStep() {}
void COpenGL::frameCaptureStep() {}

}  // namespace OpenGLForm
