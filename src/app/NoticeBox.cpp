/*
 * Routes each notice either to the function installed by setNoticeSink or, when none is set, to a
 * modal QMessageBox with one OK button whose icon and caption come from the notice.
 */
#include "app/NoticeBox.h"

#include <QMessageBox>
#include <QString>

#include "platform/ui/ModalRunner.h"

namespace {
std::function<void(const Notice&)>& sink()
{
    // The static is local to the function, so it is built on first use whatever the order of
    // static initialisation.
    static std::function<void(const Notice&)> s;
    return s;
}
}  // namespace

void setNoticeSink(std::function<void(const Notice&)> s) { sink() = std::move(s); }

void showNotice(QWidget* parent, const Notice& notice)
{
    if (sink()) {
        sink()(notice);
        return;
    }
    QMessageBox box(notice.icon == Notice::Icon::Information ? QMessageBox::Information : QMessageBox::Warning,
                    QString::fromStdString(notice.caption), QString::fromStdString(notice.text), QMessageBox::Ok,
                    parent);
    ui::runModal(box);
}
