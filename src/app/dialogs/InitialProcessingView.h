// The "Initial Processing" progress window shown while the load pass runs on the UI thread.
#pragma once
#include <QWidget>

#include "view/StartupServices.h"

class QProgressBar;

namespace Qen {

class InitialProcessingView : public QWidget, public OpenGLForm::InitialProcessingWindow {
    Q_OBJECT
public:
    explicit InitialProcessingView(QWidget* parent = nullptr);

    // Shows the window without waiting and paints it at once, so that it is seen while the UI thread stays busy.
    void showWindow() override;
    void setPBarMax(int max) override;
    void setPBarStep(int step) override;
    // Clamped to the bar's range.
    void setPBarValue(int value) override;
    // Advances by the step, stopping at the maximum, and repaints the bar.
    void performPBarStep() override;
    void hideWindow() override;

    QProgressBar* progressBar() const { return pBar; }
    int pBarStep() const { return step; }

private:
    QProgressBar* pBar;
    int step = 10;
};

} // namespace Qen
