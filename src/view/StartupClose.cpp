// Device and molecule start-up and close.
#include <GL/glew.h>

#include "view/COpenGL.h"

#include <mutex>

#include "haptics/Haptics.h"
#include "molecule/Protein.h"

namespace OpenGLForm {

// The device warnings of the idle step.
void COpenGL::checkErrorsinHaptics() {}

void COpenGL::closeMolecule()
{
    handleToFFThread.stop();
    if (haptics != nullptr) {
        std::lock_guard<std::mutex> lock(haptics->stateLock);
        haptics->protein = nullptr;
        haptics->inContact = false;
        haptics->proxyFeature = ProxyFeature::NoFeature;
        haptics->currentAtom = nullptr;
        haptics->currentCone = nullptr;
        haptics->currentPoint = nullptr;
        haptics->status = 0;
    }
    usingHaptics = false;
    finishedLoadingProtein = false;
    // Its vertex buffers and trace lists go with the context current.
    makeCurrent();
    protein.reset();
}

}  // namespace OpenGLForm
