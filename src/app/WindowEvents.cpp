// The window's own events: function keys (key preview), the mouse over the view, size changes and closing.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>

#include "app/MainWindow.h"
#include "app/StatusText.h"
#include "platform/ui/FrameTimer.h"

namespace Qen {
namespace {

// Gives 1 to 12 for F1 to F12 and 0 for any other key; for example F7 gives Key_F7 - Key_F1 + 1 =
// 7.
int functionKeyOf(const QKeyEvent& e)
{
    const int k = e.key();
    return k >= Qt::Key_F1 && k <= Qt::Key_F12 ? k - Qt::Key_F1 + 1 : 0;
}

// True when Shift, Ctrl, Alt or Meta is held; other modifier flags, such as the keypad flag, do
// not count.
bool modifiedKey(const QKeyEvent& e)
{
    return (e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

}  // namespace

// Keys are handled here and still passed on; wheel events over the three sliders go to their own
// handlers and are consumed, so a slider never moves by itself; everything else goes to QWidget's
// filter.
bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        // Qt hands one key to the focused widget and then to each parent: act on the first delivery only,
        // and only for keys of this window (a dialog's keys are its own).
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != this)
            return false;
        QWidget* focus = QApplication::focusWidget();
        // When no widget of this window has focus, the window itself counts as the first receiver.
        if (widget != (focus && focus->window() == this ? focus : this))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::KeyPress)
            Form1_KeyDown(functionKeyOf(*key), modifiedKey(*key));
        else if (!key->isAutoRepeat())  // a held key repeats its presses only, as the shortcuts expect
            Form1_KeyUp(functionKeyOf(*key), modifiedKey(*key));
        return false;  // the key goes on to the focused control
    }
    if (type == QEvent::Wheel) {
        if (watched == slabSlider) {
            slabSlider_MouseWheel();
            return true;
        }
        if (watched == basePlaneTrackBar) {
            basePlaneTrackBar_MouseWheel();
            return true;
        }
        if (watched == percentageResidues) {
            percentageResidues_MouseWheel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Button captions are part of the state, so KeyGate can decide between start and stop from what
// the buttons currently show.
KeyState Form1::keyState() const
{
    return KeyState{firstEntry, startRecordButton->text().toStdString(), startRecordingImages->text().toStdString(),
                    renderingQuality};
}

void Form1::Form1_KeyDown(int functionKey, bool modified)
{
    act(KeyGate::keyDown(functionKey, modified, keyState()));
}

void Form1::Form1_KeyUp(int functionKey, bool modified)
{
    act(KeyGate::keyUp(functionKey, modified));
}

// Carries out what KeyGate chose; check boxes are toggled through setChecked, so their own change
// handlers do the rest of the work.
void Form1::act(KeyAction action)
{
    FrameView& v = *view_;
    switch (action) {
    case KeyAction::None:
        break;
    case KeyAction::HelpIndex:
        indexToolStripMenuItem_Click();  // the help index, as Help > Index shows it
        break;
    case KeyAction::ToggleNavigation: {
        // The state is read back after the toggle, so the view gets the box's new value.
        hapticsTranslate->setChecked(!hapticsTranslate->isChecked());
        const bool state = hapticsTranslate->isChecked();
        v.setHapticsTranslate(state);
        v.toggleWorkspace(state);
        break;
    }
    case KeyAction::ToggleForceFeedback:
        hapticsOnOff->setChecked(!hapticsOnOff->isChecked());
        break;
    case KeyAction::ToggleBackbone:
        // Showing the backbone turns force feedback off, and hiding it turns force feedback back
        // on.
        if (showBackbone->isChecked()) {
            showBackbone->setChecked(false);
            hapticsOnOff->setChecked(true);
        } else {
            showBackbone->setChecked(true);
            hapticsOnOff->setChecked(false);
        }
        break;
    case KeyAction::FastNavigation:
        // Fast navigation moves ten times as far per step as normal, 0.01 against 0.001.
        v.setHapticTranslateAmount(0.01f);
        break;
    case KeyAction::NormalNavigation:
        v.setHapticTranslateAmount(0.001f);
        break;
    case KeyAction::StartTrajectory:
        // The interval is read once, at start, and the box is locked while recording.
        v.setSnapShotInterval(float(recordTimeInterval->value()));
        v.startTakingSnapShots();
        startRecordButton->setText(QStringLiteral("Stop, F7"));
        recordTimeInterval->setEnabled(false);
        break;
    case KeyAction::StopTrajectory:
        v.stopTakingSnapShots();
        startRecordButton->setText(QStringLiteral("Start, F6"));
        break;
    case KeyAction::RestartHaptics:
        v.restartHaptics();
        break;
    case KeyAction::QualityDown:
        // Each step changes quality by 2, and no bound is applied here; the view gets the value as
        // it is.
        renderingQuality -= 2;
        v.setGraphicsQuality(renderingQuality);
        break;
    case KeyAction::QualityUp:
        renderingQuality += 2;
        v.setGraphicsQuality(renderingQuality);
        break;
    case KeyAction::StartCapture:
        // Capture starts only when initiateRecording agrees.
        if (initiateRecording())
            startCapture();
        break;
    case KeyAction::StopCapture:
        stopCapture();
        break;
    }
}

void Form1::Form1_MouseMove(int x, int y, bool leftButton, bool shift)
{
    setFocus();  // so that the wheel reaches the window
    view_->stylusMouseMove(x, y, shift);
    // When motion reports true, the capture size labels are refreshed from the view.
    if (view_->motion(x, y, leftButton)) {
        captureWidth->setText(QString::fromStdString(StatusText::captureWidth(view_->getCaptureWidth())));
        captureHeight->setText(QString::fromStdString(StatusText::captureHeight(view_->getCaptureHeight())));
    }
}

void Form1::Form1_MouseDown(int x, int y, bool leftButton, bool shift)
{
    // The stylus gets the press first; the plain left-press handler runs only when the stylus does
    // not take it.
    if (!view_->stylusMouseDown(x, y, leftButton, shift))
        view_->leftMouseDown(x, y);
}

void Form1::Form1_MouseUp(int x, int y, bool leftButton)
{
    // Both handlers always see the release, whichever of them took the press.
    view_->stylusMouseUp(x, y, leftButton);
    view_->leftMouseUp(x, y);
}

void Form1::Form1_MouseWheel(int delta, bool shift)
{
    // The stylus gets the wheel first; a zero delta changes nothing.
    if (view_->stylusMouseWheel(delta, shift))
        return;
    if (delta > 0) {
        view_->scrollUpView();
        view_->updateBasedOnCamera();
    } else if (delta < 0) {
        view_->scrollDownView();
        view_->updateBasedOnCamera();
    }
}

QSize Form1::outerSize() const
{
    // This is the size including the window frame, so the margins below are measured from the
    // outer edge.
    return frameGeometry().size();
}

void Form1::placeCanvas()
{
    const QSize outer = outerSize();
    // The canvas sits 10 px from the left and 30 px from the top; for example, a 1000 by 800 frame
    // gives a 980 by 580 canvas at (10, 30).
    const int w = outer.width() - 20, h = outer.height() - 220;
    // The view keeps its own size limits; the widget itself needs a positive size.
    if (QWidget* canvas = view_->canvas())
        canvas->setGeometry(10, 30, std::max(1, w), std::max(1, h));
    // The view is sized with the unclamped values, which can be zero or negative in a very small
    // window.
    view_->ReSizeGLScene(w, h);
}

void Form1::Form1_SizeChanged()
{
    // Size changes before the view has loaded are ignored.
    if (!OpenGLLoad)
        return;
    placeCanvas();
    captureWidth->setText(QString::fromStdString(StatusText::captureWidth(view_->getCaptureWidth())));
    captureHeight->setText(QString::fromStdString(StatusText::captureHeight(view_->getCaptureHeight())));
}

void Form1::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    Form1_MouseMove(p.x(), p.y(), (event->buttons() & Qt::LeftButton) != 0,
                    (event->modifiers() & Qt::ShiftModifier) != 0);
}

void Form1::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // button() is the one that changed, while the move handler uses buttons(), the ones held down.
    Form1_MouseDown(p.x(), p.y(), event->button() == Qt::LeftButton, (event->modifiers() & Qt::ShiftModifier) != 0);
}

void Form1::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    Form1_MouseUp(p.x(), p.y(), event->button() == Qt::LeftButton);
}

void Form1::wheelEvent(QWheelEvent* event)
{
    // Some platforms turn a wheel held with Shift into a sideways one.
    const QPoint d = event->angleDelta();
    // For example, an angleDelta of (120, 0) passes 120.
    Form1_MouseWheel(d.y() != 0 ? d.y() : d.x(), (event->modifiers() & Qt::ShiftModifier) != 0);
}

void Form1::resizeEvent(QResizeEvent* event)
{
    // Children are laid out before the canvas is placed and the capture labels are updated.
    QWidget::resizeEvent(event);
    layoutChildren();
    Form1_SizeChanged();
}

void Form1::closeEvent(QCloseEvent* event)
{
    orderlyShutdown();
    event->accept();
}

void Form1::orderlyShutdown()
{
    // A second call, for example a close arriving after shutdown began, does nothing.
    if (shutDown_)
        return;
    shutDown_ = true;
    // In order: the timer stops, the view shuts down, then the event loop is told to exit with
    // code 0.
    timer1->stop();
    view_->shutdown();
    QCoreApplication::exit(0);
}

}  // namespace Qen
