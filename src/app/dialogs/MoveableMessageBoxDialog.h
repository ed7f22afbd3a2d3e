// A message box without a close box, always on top, placed by its caller: OK (or Enter) closes it.
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace Qen {

class MoveableMessageBoxDialog : public QDialog {
public:
    explicit MoveableMessageBoxDialog(QWidget* parent = nullptr);
    void setMessageTitle(const QString& title);
    void setMessageText(const QString& text);
    void setButtonText(const QString& text);
    void setPictureVisibility(bool visible);

    QLabel* pictureBox1 = nullptr;
    QLabel* messageTextField = nullptr;
    QPushButton* okbutton = nullptr;
};

}  // namespace Qen
