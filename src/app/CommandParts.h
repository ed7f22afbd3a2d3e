// The main window's command state: the view as the commands see it, the recording controls, the residue page,
// the About box and the help launcher.
#pragma once
#include <memory>

#include "app/CommandView.h"
#include "app/RecordingControls.h"
#include "app/ResiduePage.h"
#include "app/dialogs/About.h"
#include "app/dialogs/HelpClass.h"

namespace Qen {

class Form1;

// The destination dialogs of the recording controls, shown over the main window.
class RecorderDialogBoxes : public RecorderDialogs {
public:
    explicit RecorderDialogBoxes(QWidget* owner) : owner_(owner) {}
    std::optional<std::string> chooseTrajectoryFolder() override;
    std::optional<std::string> chooseImageFolder() override;
    std::optional<std::string> chooseMovieFile() override;

private:
    QWidget* owner_;
};

struct CommandParts {
    CommandParts(Form1& window, std::unique_ptr<CommandView> commandView);

    std::unique_ptr<CommandView> view;
    RecorderDialogBoxes dialogs;
    RecordingControls recording;
    ResiduePage residues;
    About* aboutBox;  // a child of the window
    HelpClass myHelpForm;
};

// The adapter over the real view; null when the window runs on a stand-in.
std::unique_ptr<CommandView> makeCommandView(Form1& window);

}  // namespace Qen
