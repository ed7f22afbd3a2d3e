#include "platform/ui/MessageBox.h"

#include <QMessageBox>
#include <QString>

#include "platform/ui/InstallOnce.h"
#include "platform/ui/ModalRunner.h"

namespace ui {

namespace {

class QtMessageSink final : public MessageSink {
public:
    void show(const std::string& text, const std::string& caption) override
    {
        QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption), QString::fromStdString(text),
                        QMessageBox::Ok);
        // Through the runner: a message raised inside a frame tick must not stop the frame timer.
        runModal(box);
    }
};

InstallOnce<MessageSink, QtMessageSink> installed;

}  // namespace

bool installMessageSink(MessageSink& sink) { return installed.install(sink); }

MessageSink& messageSink() { return installed.get(); }

}  // namespace ui
