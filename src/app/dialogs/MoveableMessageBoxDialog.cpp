/*
 * Shows a fixed-size, always-on-top message box with a drawn warning picture, a wrapping message
 * and one OK button that accepts. The window flags keep a title bar without a close button.
 * setMessageText sizes the label at 300 px wide, grows the dialog when the text needs more height
 * and moves OK below the text.
 */
#include "app/dialogs/MoveableMessageBoxDialog.h"

#include <algorithm>

#include <QLabel>
#include <QPushButton>

#include "app/dialogs/WarningPicture.h"

namespace Qen {

MoveableMessageBoxDialog::MoveableMessageBoxDialog(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowTitle("Message Box Title");
    setFixedSize(408, 137);
    setSizeGripEnabled(false);

    pictureBox1 = new QLabel(this);
    pictureBox1->setPixmap(warningTrianglePicture());
    pictureBox1->setScaledContents(true);
    pictureBox1->setGeometry(24, 28, 65, 58);

    messageTextField = new QLabel(this);
    messageTextField->setWordWrap(true);
    messageTextField->setMaximumWidth(300);
    messageTextField->move(105, 37);
    // Called while okbutton is still null, which is why setMessageText checks it before moving the
    // button.
    setMessageText("Message text goes here. Message text goes here. Message text goes here. Message text goes here. "
                   "Message text goes here. Message text goes here.");

    okbutton = new QPushButton("OK", this);
    okbutton->setGeometry(175, 93, 66, 33);
    okbutton->setDefault(true);
    connect(okbutton, &QPushButton::clicked, this, &QDialog::accept);
}

void MoveableMessageBoxDialog::setMessageTitle(const QString& title) { setWindowTitle(title); }

void MoveableMessageBoxDialog::setMessageText(const QString& text)
{
    messageTextField->setText(text);
    // Auto-size, at most 300 wide: longer texts wrap.
    messageTextField->setFixedWidth(300);
    // With the width fixed, adjustSize sets only the height needed to wrap the text at 300 px.
    messageTextField->adjustSize();
    // Example: wrapped text 80 px tall at y 37 needs 37 + 80 + 50 = 167, so the dialog grows from
    // 137 to 167 and OK moves to max(93, 125) = 125. A later shorter text moves OK back up, but
    // the dialog never shrinks.
    const int needed = messageTextField->y() + messageTextField->height() + 50;
    if (needed > height())
        setFixedHeight(needed);
    if (okbutton)
        okbutton->move(175, std::max(93, messageTextField->y() + messageTextField->height() + 8));
}

void MoveableMessageBoxDialog::setButtonText(const QString& text) { okbutton->setText(text); }

void MoveableMessageBoxDialog::setPictureVisibility(bool visible) { pictureBox1->setVisible(visible); }

}  // namespace Qen
