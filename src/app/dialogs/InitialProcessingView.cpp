// The progress window: borderless, dim grey, centred on the screen, not in the task bar.
#include "app/dialogs/InitialProcessingView.h"

#include <QGuiApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace Qen {

InitialProcessingView::InitialProcessingView(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle("Initial Processing");
    setFixedSize(509, 127);
    setAutoFillBackground(true);
    QPalette dim = palette();
    dim.setColor(QPalette::Window, QColor(105, 105, 105));
    dim.setColor(QPalette::WindowText, Qt::white);
    setPalette(dim);
    setCursor(Qt::PointingHandCursor);

    auto* group = new QGroupBox("Initial Processing Stage", this);
    group->setGeometry(0, 0, 509, 127);
    auto* label = new QLabel("Please wait for initial processing to complete...", group);
    label->move(36, 40);
    label->adjustSize();
    pBar = new QProgressBar(group);
    pBar->setGeometry(3, 127 - 23 - 3, 503, 23);
    pBar->setRange(1, 500);
    pBar->setValue(1);
    pBar->setTextVisible(false);
}

void InitialProcessingView::showWindow()
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    // The window can only be painted once the window system has mapped it; the wait is short and bounded.
    // User input stays queued: nothing may start another command in the middle of the load.
    QDeadlineTimer deadline(2000);
    while (!(windowHandle() && windowHandle()->isExposed()) && !deadline.hasExpired())
        QGuiApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    repaint();
}

void InitialProcessingView::setPBarMax(int max)
{
    pBar->setMaximum(max < pBar->minimum() ? pBar->minimum() : max);
}

void InitialProcessingView::setPBarStep(int newStep) { step = newStep; }

void InitialProcessingView::setPBarValue(int value)
{
    pBar->setValue(std::clamp(value, pBar->minimum(), pBar->maximum()));
}

void InitialProcessingView::performPBarStep()
{
    const int next = pBar->value() + step;
    pBar->setValue(next > pBar->maximum() ? pBar->maximum() : next);
}

void InitialProcessingView::hideWindow() { hide(); }

} // namespace Qen
