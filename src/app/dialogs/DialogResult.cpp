// Queued modal showing with the answer through a callback.
#include "app/dialogs/DialogResult.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace Qen {

void openQueued(QDialog& dialog, std::function<void(int result)> answer)
{
    // The guard lets the queued call notice that the dialog was deleted before the timer fired.
    QPointer<QDialog> guard(&dialog);
    QTimer::singleShot(0, &dialog, [guard, answer = std::move(answer)]() mutable {
        if (!guard)
            return;
        // The connection is held in a shared pointer so the slot can disconnect itself, which
        // makes answer run once per openQueued even if the dialog is shown again.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(guard.data(), &QDialog::finished, guard.data(),
                                       [connection, answer = std::move(answer)](int result) {
                                           QObject::disconnect(*connection);
                                           answer(dialogResultOf(result));
                                       });
        // open() shows the dialog window-modally and returns at once.
        guard->open();
    });
}

} // namespace Qen
