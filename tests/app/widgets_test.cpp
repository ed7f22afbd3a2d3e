#include <gtest/gtest.h>

#include <QColorDialog>
#include <QTest>
#include <QTimer>

#include "app/ColourChoice.h"
#include "support/QtApplication.h"

namespace {

class Widgets : public testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::qtApplication(); }
};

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
