#include "app/dialogs/InputDialog.h"

#include <algorithm>

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/ModalRunner.h"
#include "platform/ui/Resources.h"

namespace MyNamespace {

using ui::Cancel;

InputDialog::InputDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Enter Probe Sphere Radius");
    setFixedSize(289, 86);
    // A missing icon file leaves the default icon.
    QIcon icon(QString::fromStdString(ui::resourcePath("Icons/simple mol.ico")));
    if (!icon.isNull() && !icon.availableSizes().isEmpty())
        setWindowIcon(icon);

    auto* label = new QLabel(QString::fromUtf8("Please Input in \u00c5:"), this);
    label->move(8, 16);
    label->adjustSize();
    txtInput = new QLineEdit(this);
    // The design place, or just right of the label where this font makes it wider.
    const int inputX = std::max(108, label->x() + label->width() + 6);
    txtInput->setGeometry(inputX, 14, 150, 24);
    setFixedSize(std::max(289, inputX + 150 + 12), 86);
    cmdOK = new QPushButton("OK", this);
    cmdOK->move(69, 48);
    cmdOK->resize(75, 23);
    cmdOK->setDefault(true);  // Enter
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->move(149, 48);
    cmdCancel->resize(75, 23);
    setTabOrder(txtInput, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    txtInput->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        value = txtInput->text();
        accept();
    });
    // Esc and the close box reject, which the callers read as Cancel.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(ui::Cancel); });
}

}  // namespace MyNamespace
