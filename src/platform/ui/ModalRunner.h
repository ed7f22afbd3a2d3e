// Modal showing of dialogs with the results the program tests (OK 1, Cancel 2; a closed frame is Cancel),
// with the frame timer kept ticking while the dialog is open.
#pragma once

#include <QPoint>

#include <functional>
#include <optional>

class QDialog;

namespace ui {

enum DialogResult { OK = 1, Cancel = 2 };

// Shows the dialog modally and returns OK or Cancel. A message box gives OK for a button with the accept or
// yes role. When `screenPosition` is given the dialog is placed there (top-left corner, screen pixels).
// Opened from inside a frame tick, the frame timer cannot fire (Qt does not re-enter a running timer slot),
// so a helper timer runs the frame ticks, nested, until the dialog closes. A completion list the dialog left up
// closes with it.
int runModal(QDialog& dialog, std::optional<QPoint> screenPosition = std::nullopt);

// Shows the dialog modally without a nested event loop, once the caller has returned to the event loop, and
// passes its result (as runModal gives it) to `answer` when it closes. For callers that need no answer at once.
void openQueued(QDialog& dialog, std::function<void(int result)> answer);

}  // namespace ui
