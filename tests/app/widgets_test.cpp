/*
 * Tests the Qt helpers for choosing a colour and showing a notice. Each dialog is modal, so the
 * test schedules its answer with a zero-delay QTimer, which runs inside the dialog's own event
 * loop. chooseColour turns an accepted colour into 0..1 components and prints its bytes, and gives
 * kNoColour when the dialog is rejected or closed. showNotice is checked through the QMessageBox
 * it opens.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QTest>
#include <QTimer>

#include <QMessageBox>
#include <QPushButton>

#include "app/ColourChoice.h"
#include "app/NoticeBox.h"
#include "dialogs/ScreenshotPath.h"
#include "support/QtApplication.h"

namespace {

class Widgets : public testing::Test {
protected:
    // A single QApplication serves the whole suite, since the widgets need one.
    static void SetUpTestSuite() { testsupport::qtApplication(); }
};

TEST_F(Widgets, ColourChoiceGivesZeroToOneAndWritesTheBytes)
{
    QColorDialog dialog;
    // Qt's own dialog is used so the timer can set its colour and accept it.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    QTimer::singleShot(0, &dialog, [&] {
        dialog.setCurrentColor(QColor(255, 51, 0));
        dialog.accept();
    });
    testing::internal::CaptureStdout();
    Vector3d c = chooseColour(dialog);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(c.x, 1.0f);
    // 51 / 255 = 0.2, and 255 maps to 1.0.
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
    // Closing the dialog without accepting it also counts as no colour.
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    EXPECT_EQ(chooseColour(dialog), kNoColour);
}

TEST_F(Widgets, NoticeBoxShowsItsTextCaptionAndIcon)
{
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        // When the timer fires, the notice is the active modal widget, which is how the test finds
        // it.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        // Saves a picture of the box before it is dismissed.
        box->grab().save(screenshotPath("probe-radius-warning.png"));
        box->button(QMessageBox::Ok)->click();
    });
    showNotice(nullptr, {"Non number entered, defaulting probe sphere radius to 1.52 \u00c5.", "Number Entry Error",
                         Notice::Icon::Warning});
    EXPECT_EQ(caption, "Number Entry Error");
    EXPECT_EQ(text, QString::fromUtf8("Non number entered, defaulting probe sphere radius to 1.52 \u00c5."));
    EXPECT_EQ(icon, QMessageBox::Warning);
}

}  // namespace
