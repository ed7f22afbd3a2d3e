#include "platform/ui/MessageBox.h"

#include <QMessageBox>
#include <QString>

#include <atomic>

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

std::atomic<MessageSink*> installed{nullptr};

}  // namespace

bool installMessageSink(MessageSink& sink)
{
    MessageSink* none = nullptr;
    return installed.compare_exchange_strong(none, &sink);
}

MessageSink& messageSink()
{
    if (MessageSink* s = installed.load())
        return *s;
    static QtMessageSink qt;
    return qt;
}

}  // namespace ui
