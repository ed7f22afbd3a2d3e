// The 10 ms frame tick: the application's frame loop and the status texts it keeps up to date.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/MainWindow.h"
#include "app/StatusText.h"

namespace Qen {

void Form1::timer1_Tick()
{
    FrameView& v = *view_;

    // The canvas gets the window's size once the window is really there.
    if (v.getFirstLoad()) {
        placeCanvas();
        v.setFirstLoad(false);
    }

    // The recording counters.
    ++countTime;
    if (startRecordButton->text() == QLatin1String("Stop, F7"))
        recordSampleCount->setText(QString::fromStdString(StatusText::sampleCount(v.getSnapShotCounter())));
    if (startRecordingImages->text() == QLatin1String("Stop, F12"))
        recordImageSamplesCount->setText(
            QString::fromStdString(StatusText::sampleCount(v.getImageCaptureCounter())));

    // Every eleventh tick measures its own idle step, frame and swap.
    if (countTime > 10)
        startTime = readCounter();

    // The cursor follows the capture-area handles.
    if (v.OverDraggableControlNWSE())
        setCursor(Qt::SizeFDiagCursor);
    else if (v.OverDraggableControlNESW())
        setCursor(Qt::SizeBDiagCursor);
    else if (v.OverMoveableControl())
        setCursor(Qt::SizeAllCursor);
    else if (v.InCanvas())
        setCursor(Qt::ArrowCursor);

    // The idle step and the frame.
    v.Idle();
    if (showBackbone->isChecked())
        v.RenderTraceBackbone();
    else
        v.Render();
    v.SwapOpenGLBuffers();

    // The graphics rate.
    if (countTime > 10) {
        countTime = 0;
        now = readCounter();
        const float seconds = ticksPerSecond > 0 ? float(double(now - startTime) / double(ticksPerSecond)) : 0.0f;
        const int rate = StatusText::frameRate(seconds);
        if (v.hasProteinLoaded())
            gfxFPSLabel->setText(QString::fromStdString(StatusText::graphicsRate(rate)));
        v.setLastFrameTime(rate);
    }

    // The servo tick time.
    hapticsFPSLabel->setText(QString::fromStdString(StatusText::hapticsTime(v.getHapticRate())));

    // The residues in contact, on every page that shows them.
    if (v.hasProteinLoaded()) {
        std::string a, b, c;
        v.getContactAtoms(a, b, c);
        const QString text = QString::fromStdString(StatusText::contact(a, b, c));
        for (QLabel* l : {resLabel1, contactResidueText, contactResidueText2, contactResidueText3})
            l->setText(text);
    }

    // The probe's first entry into the cube unlocks the pages.
    if (v.proteinStatus() && !firstEntry && v.pollHapticFirstEntry()) {
        infoText->setText(firstEntryText());
        hapticsTranslate->setChecked(true);
        setExplorationPagesEnabled(true);
        firstEntry = true;
    }

    // A released stylus rotation re-sorts the atoms for the labels.
    if (v.checkToggle())
        v.updateBasedOnCamera();
}

}  // namespace Qen
