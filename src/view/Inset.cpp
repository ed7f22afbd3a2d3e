// The probe-camera inset and the capture-area overlay.
#include <GL/glew.h>

#include "view/COpenGL.h"

namespace OpenGLForm {

void COpenGL::probeCamInsetStep() {}
void COpenGL::captureAreaOverlayStep() {}

}  // namespace OpenGLForm
