// Asks which of two started haptic devices to use.
#pragma once
#include <QDialog>
#include <string>

class QPushButton;

namespace Qen {

class DeviceChooser : public QDialog {
public:
    explicit DeviceChooser(QWidget* parent = nullptr);
    // "sensable", else "novint", else "No Device" (closed without a choice).
    std::string getDeviceType() const;

    QPushButton* novintButton = nullptr;
    QPushButton* sensAbleButton = nullptr;

private:
    bool sensable = false;
    bool novint = false;
};

}  // namespace Qen
