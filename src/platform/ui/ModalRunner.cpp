// The modal runner: one place that maps results and keeps the frame going during a dialog.
#include "platform/ui/ModalRunner.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "platform/ui/FrameTimer.h"

namespace ui {

namespace {

int resultOf(QDialog& dialog, int code)
{
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        QAbstractButton* clicked = box->clickedButton();
        if (!clicked)
            return Cancel;
        const QMessageBox::ButtonRole role = box->buttonRole(clicked);
        return role == QMessageBox::AcceptRole || role == QMessageBox::YesRole ? OK : Cancel;
    }
    return code == QDialog::Accepted ? OK : Cancel;
}

// Return in a line edit whose completion list is up closes the dialog but leaves the list up until the dialog is
// destroyed. A dialog kept for reuse (the open dialog) would leave it over the window, taking the next click and
// keys.
void closeCompletionLists(QDialog& dialog)
{
    for (QCompleter* completer : dialog.findChildren<QCompleter*>())
        if (QAbstractItemView* list = completer->popup(); list->isVisible())
            list->hide();
}

}  // namespace

int runModal(QDialog& dialog, std::optional<QPoint> screenPosition)
{
    if (screenPosition)
        dialog.move(*screenPosition);

    // Ticks keep arriving by themselves unless the dialog was opened from inside a tick.
    std::unique_ptr<QTimer> keeper;
    QPointer<FrameTimer> frame = FrameTimer::current();
    if (frame && frame->isActive() && frame->depth() > 0) {
        keeper = std::make_unique<QTimer>();
        keeper->setInterval(frame->interval());
        keeper->setTimerType(Qt::PreciseTimer);
        QObject::connect(keeper.get(), &QTimer::timeout, frame, [frame] {
            if (frame->isActive())
                frame->tick();
        });
        keeper->start();
    }

    const int code = dialog.exec();
    keeper.reset();
    closeCompletionLists(dialog);
    return resultOf(dialog, code);
}

void openQueued(QDialog& dialog, std::function<void(int result)> answer)
{
    QPointer<QDialog> guard(&dialog);
    QTimer::singleShot(0, &dialog, [guard, answer = std::move(answer)]() mutable {
        if (!guard)
            return;
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(guard.data(), &QDialog::finished, guard.data(),
                                       [guard, connection, answer = std::move(answer)](int code) {
                                           QObject::disconnect(*connection);
                                           answer(resultOf(*guard, code));
                                       });
        guard->open();
    });
}

}  // namespace ui
