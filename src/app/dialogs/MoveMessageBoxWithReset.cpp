// The reset warning's controls.
#include "app/dialogs/MoveMessageBoxWithReset.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include "platform/ui/ModalRunner.h"
#include "app/dialogs/WarningPicture.h"

namespace Qen {

namespace {
// The wrap width of the message label, in pixels; setMessageText never makes the label wider than
// this.
constexpr int kMessageWidth = 300;
}

// The dialog is a fixed 455 by 146 with the picture on the left, the message from x 94, and OK and
// Reset side by side at y 101; OK accepts and Reset finishes with ui::Cancel.
MoveMessageBoxWithReset::MoveMessageBoxWithReset(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("MessageBoxTitle");
    setFixedSize(455, 146);

    pictureBox1 = new QLabel(this);
    pictureBox1->setGeometry(12, 28, 65, 58);
    pictureBox1->setPixmap(warningTrianglePicture());
    pictureBox1->setScaledContents(true);

    messageTextField = new QLabel(this);
    messageTextField->setWordWrap(true);
    messageTextField->move(94, 28);
    // Six copies of the sentence joined by single spaces, sized through setMessageText so the
    // label already wraps; a caller's own setMessageText replaces it.
    setMessageText(QStringList(6, "Message text goes here.").join(' '));

    okbutton = new QPushButton("OK", this);
    okbutton->setGeometry(126, 101, 66, 33);
    okbutton->setDefault(true);
    connect(okbutton, &QPushButton::clicked, this, &QDialog::accept);

    resetButton = new QPushButton("Reset", this);
    resetButton->setGeometry(209, 101, 66, 33);
    connect(resetButton, &QPushButton::clicked, this, [this] { done(ui::Cancel); });
}

void MoveMessageBoxWithReset::setMessageTitle(const QString& text) { setWindowTitle(text); }

void MoveMessageBoxWithReset::setMessageText(const QString& text)
{
    // Auto-size up to the width, then wrap.
    messageTextField->setText(text);
    messageTextField->setFixedWidth(kMessageWidth);
    // heightForWidth gives the wrapped height at 300 px; if it is not positive, 16 px is used
    // instead.
    const int height = messageTextField->heightForWidth(kMessageWidth);
    // The one-line width plus 2 px lets a short text take a narrower label: a 120 px text gets a
    // 122 px label, one line high.
    const int natural = messageTextField->fontMetrics().horizontalAdvance(text) + 2;
    messageTextField->setFixedSize(natural < kMessageWidth ? natural : kMessageWidth, height > 0 ? height : 16);
}

// Only OK's caption changes; Reset keeps its text.
void MoveMessageBoxWithReset::setButtonText(const QString& text) { okbutton->setText(text); }

void MoveMessageBoxWithReset::setPictureVisibility(bool visible) { pictureBox1->setVisible(visible); }

} // namespace Qen
