// Shows a dialog modally from a command (not from inside a tick: the frame timer keeps ticking in its event loop).
#pragma once

class QDialog;

namespace Qen {
// OK 1, Cancel 2 (also Esc and the close box).
int runModal(QDialog& dialog);
}
