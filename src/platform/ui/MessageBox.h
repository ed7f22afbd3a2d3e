// Modal message boxes of the program. The program shows a QMessageBox through ui::runModal, so frame ticks go on
// while it is open; tests install a sink that records.
#pragma once
#include <string>

namespace ui {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Returns once the user has pressed OK. An empty caption shows the text alone.
    virtual void show(const std::string& text, const std::string& caption) = 0;
};

// Installed once, before the first message; a second installation is refused (false).
bool installMessageSink(MessageSink& sink);
// The installed sink, else the QMessageBox one.
MessageSink& messageSink();
inline void showMessage(const std::string& text, const std::string& caption = std::string())
{
    messageSink().show(text, caption);
}

}  // namespace ui
