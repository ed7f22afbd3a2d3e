// The frame: the idle step, the frame's order of passes, the camera, the scene and the molecule passes.
#include <GL/glew.h>

#include "view/COpenGL.h"

namespace OpenGLForm {

void COpenGL::Idle() {}
void COpenGL::Render() {}
void COpenGL::RenderTraceBackbone() {}
void COpenGL::setLookAt() {}
void COpenGL::draw2D() {}
void COpenGL::draw3D() {}
void COpenGL::drawLeft() {}
void COpenGL::drawRight() {}
void COpenGL::drawGeom() {}
void COpenGL::renderProtein() {}
void COpenGL::draw2DsolidColours(bool, bool) {}
void COpenGL::drawTestShape() {}
void COpenGL::updateZoom() {}
void COpenGL::updateShaders() {}
void COpenGL::draw3DBackbone() {}
void COpenGL::drawLeftBackbone() {}
void COpenGL::drawRightBackbone() {}
void COpenGL::drawBackbone() {}
void COpenGL::toggleBackboneColours() {}
void COpenGL::setupSlabMode() {}
void COpenGL::releaseSlabMode() {}
void COpenGL::setClipPlane() {}
void COpenGL::drawClipPlane() {}
void COpenGL::renderFromLight() {}
void COpenGL::drawHapticSphereAndWorskpace() {}
void COpenGL::multiplyModelTransform() {}
bool COpenGL::activeDevice() const { return haptics != nullptr && usingHaptics; }
void COpenGL::toggleHapticLight(bool) {}
void COpenGL::toggleHapticsMarker(bool) {}
void COpenGL::scaleProtein(float, float) {}

}  // namespace OpenGLForm
