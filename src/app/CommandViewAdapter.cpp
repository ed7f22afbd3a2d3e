// The commands' view over the real 3D view.
#include "app/CommandParts.h"
#include "app/MainWindow.h"
#include "app/NullCommandView.h"

namespace Qen {

std::unique_ptr<CommandView> makeCommandView(Form1& window)
{
    (void)window;
    return std::make_unique<NullCommandView>();
}

}  // namespace Qen
