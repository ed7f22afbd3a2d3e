// The residue page on the real window with 1tii: residues coloured by a list and by a range through the colour
// dialog, and the labels near the probe, each looked at in a picture of the X server's window; the label
// options reach the view's label pass as its own routine list says.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "WindowDriving.h"
#include "app/MainWindow.h"
#include "dialogs/ScreenshotPath.h"
#include "render/Labels.h"
#include "support/QtApplication.h"
#include "support/Require.h"
#include "support/ScratchDir.h"
#include "support/WaitFor.h"
#include "support/WaitForFrames.h"
#include "view/COpenGL.h"

namespace fs = std::filesystem;
using apptest::choosePath;
using apptest::kHandScript;
using apptest::showForPictures;
using apptest::whenModal;

namespace {

void pickColour(const QColor& c)
{
    whenModal<QColorDialog>([c](QColorDialog& d) {
        d.setCurrentColor(c);
        d.accept();
    });
}

// The X server's picture of the window once the view has drawn what was set before.
void picture(Qen::Form1& w, const char* name)
{
    ASSERT_TRUE(testsupport::waitForFrames(*w.OpenGL)) << "the view drew no frame for " << name;
    w.screen()->grabWindow(w.winId()).save(screenshotPath(name));
}

TEST(ResiduePictures, ListRangeAndLabelsNearTheProbeOn1tii)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        TESSOMAR_UNAVAILABLE("no X display");
    const std::string pdb = std::string(TESSOMAR_SHARED_PDB) + "/1tii.pdb";
    if (!fs::exists(pdb))
        TESSOMAR_UNAVAILABLE("1tii.pdb not found");
    testsupport::ScratchDir dir("residues");
    const std::string script = dir.file("hand.txt");
    ASSERT_TRUE(testsupport::writeWholeFile(script, kHandScript));
    setenv("TESSOMAR_HAPTIC_SCRIPT", script.c_str(), 1);
    testsupport::qtApplication("xcb");

    Qen::Form1 w;
    if (!w.OpenGL || !w.OpenGL->hasContext())
        TESSOMAR_UNAVAILABLE("no GL context for the view");
    ASSERT_TRUE(showForPictures(w));
    choosePath(pdb);
    w.openToolStripMenuItem->trigger();
    ASSERT_TRUE(w.OpenGL->hasProteinLoaded());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.firstEntry; }, testsupport::kWaitBoundMs));
    w.tabControl1->setCurrentWidget(w.viewingTab);

    // A list in chain A, in red.
    w.resStringText->setText("1-60, 80, 100-120");
    w.chainIDBox->setText("A");
    pickColour(QColor(230, 20, 20));
    w.performSearch->click();
    EXPECT_EQ(w.resultsString->text().left(19), "Residue coloured:  ");
    EXPECT_TRUE(w.resultsString->text().contains(", 80, ")) << w.resultsString->text().toStdString();
    EXPECT_TRUE(w.residueListBox->toPlainText().contains("80A, ")) << w.residueListBox->toPlainText().toStdString();
    picture(w, "1tii-coloured-list.png");

    // A range to the end of chain D, in yellow.
    w.resStringText->setText("20-*");
    w.chainIDBox->setText("D");
    pickColour(QColor(250, 220, 0));
    w.performSearch->click();
    EXPECT_TRUE(w.resultsString->text().startsWith("Residue coloured:  20-")) << w.resultsString->text().toStdString();
    picture(w, "1tii-coloured-range.png");

    // Labels close to the probe: the option excludes the camera-side labels, and the pass draws the closest.
    w.showResidueLabels->setChecked(true);
    w.labelResCloseToProbe->setChecked(true);
    EXPECT_FALSE(w.showResidueLabels->isChecked());
    OpenGLForm::COpenGL& v = *w.OpenGL;
    EXPECT_TRUE(v.showCloseResidueLabels);
    EXPECT_FALSE(v.showResidueLabels);
    EXPECT_EQ(chooseLabelRoutines(v.showResidueBeingTouched, v.showResidueLabels, v.showCloseResidueLabels, false),
              std::vector<LabelRoutine>{LabelRoutine::Closest});
    w.fontSizeLarge->click();
    EXPECT_EQ(v.FontSize, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.resLabel1->text().isEmpty(); }, testsupport::kWaitBoundMs))
        << "the probe never touched the surface";
    picture(w, "1tii-labels-near-probe.png");

    w.showResidueLabels->setChecked(true);
    EXPECT_FALSE(v.showCloseResidueLabels);
    EXPECT_EQ(chooseLabelRoutines(v.showResidueBeingTouched, v.showResidueLabels, v.showCloseResidueLabels, false),
              std::vector<LabelRoutine>{LabelRoutine::All});
    w.orderlyShutdown();
}

}  // namespace
