// The slow-rate warning's controls.
#include "app/dialogs/SlowHapticErrorBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace Qen {

// Every control sits inside one group box that covers the whole 459 by 221 dialog, so its palette,
// font and cursor apply to the entire window.
SlowHapticErrorBox::SlowHapticErrorBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Haptic Feedback Error");
    setFixedSize(459, 221);

    auto* group = new QGroupBox("Error In Haptic Rate", this);
    group->setGeometry(0, 0, 459, 221);
    // Without autofill, the group's Window colour would not be painted and the grey background
    // would not show.
    group->setAutoFillBackground(true);
    QPalette dim = group->palette();
    dim.setColor(QPalette::Window, QColor(105, 105, 105));
    dim.setColor(QPalette::WindowText, Qt::white);
    group->setPalette(dim);
    group->setFont(QFont("Lucida Sans Unicode", 10));
    group->setCursor(Qt::PointingHandCursor);

    auto* top = new QLabel("Your computer is running at a rate too slow for haptic feedback", group);
    top->setGeometry(3, 24, 453, 24);
    auto* press = new QLabel("Press OK to remove this message.", group);
    press->move(3, 65);
    press->adjustSize();

    OK = new QPushButton("OK", group);
    // OK gets its own bold 9.75 pt font instead of the group's regular 10 pt one.
    QFont bold("Lucida Sans Unicode");
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    OK->setFont(bold);
    OK->setFlat(true);
    OK->setGeometry(171, 99, 70, 27);
    OK->setDefault(true);
    // A flat button on the dim background still needs an edge to be seen as a button.
    OK->setStyleSheet("QPushButton { color: white; border: 1px solid white; } QPushButton:pressed { background: grey; }");
    // OK is the only button; it accepts.
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);

    toggleSlowError = new QCheckBox("Tick the box to never show this message again", group);
    // 221 - 24 - 3 = 194 places the 24 px high box 3 px above the bottom edge.
    toggleSlowError->setGeometry(3, 221 - 24 - 3, 453, 24);
    toggleSlowError->setChecked(false);
}

// Reads the box live, so the answer is whatever the user left ticked when the dialog closed; the
// dialog itself does nothing with it.
bool SlowHapticErrorBox::getToggled() const { return toggleSlowError->isChecked(); }

} // namespace Qen
