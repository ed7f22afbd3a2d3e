// The warning that the servo loop runs too slowly, with its "never show again" box kept between showings.
#pragma once
#include <QDialog>

class QCheckBox;
class QPushButton;

namespace Qen {

class SlowHapticErrorBox : public QDialog {
    Q_OBJECT
public:
    explicit SlowHapticErrorBox(QWidget* parent = nullptr);

    bool getToggled() const;

    QPushButton* okButton() const { return OK; }
    QCheckBox* toggleBox() const { return toggleSlowError; }

private:
    QPushButton* OK;
    QCheckBox* toggleSlowError;
};

} // namespace Qen
