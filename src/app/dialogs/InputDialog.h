// Asks for the probe sphere radius in angstrom.
#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace MyNamespace {

class InputDialog : public QDialog {
public:
    explicit InputDialog(QWidget* parent = nullptr);
    // The text typed before OK; empty when the dialog ended any other way.
    QString getValue() const { return value; }

    QLineEdit* txtInput = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    QString value;
};

}  // namespace MyNamespace
