// The device error warning with the buttons OK and Reset; Reset and the close box both answer Cancel.
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace Qen {

class MoveMessageBoxWithReset : public QDialog {
    Q_OBJECT
public:
    explicit MoveMessageBoxWithReset(QWidget* parent = nullptr);

    void setMessageTitle(const QString& text);
    void setMessageText(const QString& text);
    void setButtonText(const QString& text);
    void setPictureVisibility(bool visible);

    QLabel* messageLabel() const { return messageTextField; }
    QPushButton* okButton() const { return okbutton; }
    QPushButton* resetButtonWidget() const { return resetButton; }

private:
    QLabel* pictureBox1;
    QLabel* messageTextField;
    QPushButton* okbutton;
    QPushButton* resetButton;
};

} // namespace Qen
