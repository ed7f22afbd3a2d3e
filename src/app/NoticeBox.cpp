#include "app/NoticeBox.h"

#include <QMessageBox>
#include <QString>

namespace {
std::function<void(const Notice&)>& sink()
{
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
    const QString text = QString::fromStdString(notice.text), caption = QString::fromStdString(notice.caption);
    if (notice.icon == Notice::Icon::Information)
        QMessageBox::information(parent, caption, text);
    else
        QMessageBox::warning(parent, caption, text);
}
