/*
 * A fixed-size dialog with two buttons; each click sets its own flag and accepts, and
 * getDeviceType reads the flags after the dialog closes.
 */
#include "app/dialogs/DeviceChooser.h"

#include <QLabel>
#include <QPushButton>

namespace Qen {

DeviceChooser::DeviceChooser(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("DeviceChooser");
    setFixedSize(433, 144);
    auto* label = new QLabel("You have two devices on your system. Please choose the one you wish to use.", this);
    label->setWordWrap(true);
    label->setGeometry(21, 12, 433 - 42, 48);
    novintButton = new QPushButton("Novint Falcon", this);
    novintButton->setGeometry(34, 68, 101, 32);
    sensAbleButton = new QPushButton("SensAble Technologies", this);
    sensAbleButton->setGeometry(211, 68, 171, 33);
    // Either button closes the dialog; the flag it sets is the answer.
    connect(novintButton, &QPushButton::clicked, this, [this] {
        novint = true;
        accept();
    });
    connect(sensAbleButton, &QPushButton::clicked, this, [this] {
        sensable = true;
        accept();
    });
}

std::string DeviceChooser::getDeviceType() const
{
    // The sensable flag is checked first, so it wins if both flags are set; if neither is set, the
    // dialog was closed some other way.
    if (sensable)
        return "sensable";
    if (novint)
        return "novint";
    return "No Device";
}

}  // namespace Qen
