// The view's side of File > Save As: the loaded molecule writes its atom spheres.
#include "molecule/Protein.h"
#include "view/COpenGL.h"

namespace OpenGLForm {

bool COpenGL::writeVRMLfile(const std::string& filename)
{
    if (!getProteinState())
        return false;
    return protein->writeVRMLFile(filename);
}

}  // namespace OpenGLForm
