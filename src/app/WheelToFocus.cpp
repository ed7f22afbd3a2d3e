/*
 * Swallows every wheel event sent to the slider and hands keyboard focus to the target instead.
 */
#include "app/WheelToFocus.h"

#include <QEvent>

WheelToFocus::WheelToFocus(QWidget* slider, QWidget* focusTarget) : QObject(slider), focusTarget_(focusTarget)
{
    slider->installEventFilter(this);
}

bool WheelToFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    event->accept();
    // The QPointer reads null once the target is destroyed.
    if (focusTarget_)
        focusTarget_->setFocus(Qt::MouseFocusReason);
    return true;
}
