// A track bar that the mouse wheel must not move: the wheel is consumed and the keyboard focus goes elsewhere.
#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

class WheelToFocus : public QObject {
public:
    // Installs itself on slider (its parent), so it lives as long as the slider.
    WheelToFocus(QWidget* slider, QWidget* focusTarget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> focusTarget_;
};
