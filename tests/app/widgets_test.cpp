#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "app/ColourChoice.h"
#include "app/WheelToFocus.h"
#include "support/QtApplication.h"

namespace {

class Widgets : public testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::qtApplication(); }
};

TEST_F(Widgets, WheelOverTheTrackBarIsConsumedAndMovesTheFocus)
{
    QWidget page;
    auto* slider = new QSlider(Qt::Horizontal, &page);
    slider->setRange(1, 100);
    slider->setValue(20);
    auto* box = new QCheckBox("Vary transparency with distance", &page);
    box->move(0, 40);
    new WheelToFocus(slider, box);
    page.show();
    page.activateWindow();
    slider->setFocus();
    QPointF at(slider->width() / 2.0, slider->height() / 2.0);
    for (int delta : {120, -120, 480}) {
        QWheelEvent wheel(at, slider->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &wheel);
        EXPECT_EQ(slider->value(), 20) << delta;
    }
    EXPECT_EQ(page.focusWidget(), box);
}

TEST_F(Widgets, ColourChoiceGivesZeroToOneAndWritesTheBytes)
{
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    QTimer::singleShot(0, &dialog, [&] {
        dialog.setCurrentColor(QColor(255, 51, 0));
        dialog.accept();
    });
    testing::internal::CaptureStdout();
    Vector3d c = chooseColour(dialog);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(c.x, 1.0f);
    EXPECT_FLOAT_EQ(c.y, 0.2f);
    EXPECT_FLOAT_EQ(c.z, 0.0f);
    EXPECT_EQ(out, "255 51 0\n");
}

TEST_F(Widgets, CancelledColourIsNoColour)
{
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
    EXPECT_EQ(chooseColour(dialog), kNoColour);
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    EXPECT_EQ(chooseColour(dialog), kNoColour);
}

}  // namespace
