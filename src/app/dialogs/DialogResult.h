// Dialog results as the program reads them: OK 1, Cancel 2; a dialog closed with its frame's close box is Cancel.
#pragma once
#include <functional>

class QDialog;

namespace Qen {

inline constexpr int kResultOK = 1;
inline constexpr int kResultCancel = 2;

// Qt's Accepted is 1 and Rejected (also the close box) 0.
inline int dialogResultOf(int qtResult) { return qtResult == 1 ? kResultOK : kResultCancel; }

// Shows the dialog modally without a nested event loop, after the caller has returned (a timer slot that opened
// it would otherwise stop the timer), and passes its result to answer once it is closed.
void openQueued(QDialog& dialog, std::function<void(int result)> answer);

} // namespace Qen
