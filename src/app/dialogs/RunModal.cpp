/*
 * Runs the dialog's own event loop and maps exec's code through dialogResultOf.
 */
#include "app/dialogs/RunModal.h"

#include <QDialog>

#include "app/dialogs/DialogResult.h"

namespace Qen {
int runModal(QDialog& dialog) { return dialogResultOf(dialog.exec()); }
}
