// The whole program under a display: the real main window and view, a structure opened through the open
// dialog, the scripted stylus entering the cube and touching the surface, a trajectory, an image sequence and a
// movie recorded and read back, a VRML97 scene saved and read back, a second file opened, and Exit with 0.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImage>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include "WindowDriving.h"
#include "app/MainWindow.h"
#include "app/dialogs/InputDialog.h"
#include "dialogs/ScreenshotPath.h"
#include "export/MovieReader.h"
#include "platform/ui/Platform.h"
#include "support/QtApplication.h"
#include "support/Require.h"
#include "support/ScratchDir.h"
#include "support/TestPdb.h"
#include "support/WaitFor.h"
#include "molecule/Atom.h"
#include "molecule/Protein.h"
#include "view/COpenGL.h"

namespace fs = std::filesystem;
using apptest::choosePath;
using apptest::kHandScript;
using apptest::showForPictures;
using apptest::whenModal;

namespace {

std::vector<std::string> lines(const std::string& path)
{
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(EndToEnd, OpenTouchRecordSaveReopenExit)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        TESSOMAR_UNAVAILABLE("no X display");
    testsupport::ScratchDir dir("e2e");
    const std::string script = dir.file("hand.txt");
    ASSERT_TRUE(testsupport::writeWholeFile(script, kHandScript));
    setenv("TESSOMAR_HAPTIC_SCRIPT", script.c_str(), 1);
    setenv("TESSOMAR_HAPTIC_DEVICE", "PHANTOM Omni", 1);
    QApplication& app = testsupport::qtApplication("xcb");

    Qen::Form1 w;
    if (!w.OpenGL || !w.OpenGL->hasContext())
        TESSOMAR_UNAVAILABLE("no GL context for the view");
    ASSERT_TRUE(showForPictures(w));
    apptest::answerDeviceWarnings(&w);

    // The probe radius before the first open.
    whenModal<MyNamespace::InputDialog>([](MyNamespace::InputDialog& d) {
        QTest::keyClicks(d.txtInput, "1.4");
        QTest::keyClick(d.txtInput, Qt::Key_Return);
    });
    w.modifyProbeSizeToolStripMenuItem->trigger();

    // File > Open through Qt's own dialog.
    const std::string first = testsupport::pdbPath("1ubq.pdb");
    ASSERT_TRUE(fs::exists(first));
    choosePath(first);
    w.openToolStripMenuItem->trigger();
    ASSERT_TRUE(w.OpenGL->hasProteinLoaded());
    EXPECT_FLOAT_EQ(SuperAtom::hapticRadius, 14.0f);  // 1.4 A in model units, for this load
    EXPECT_EQ(w.windowTitle().toStdString(), "Tessomar Orvu: " + first);
    EXPECT_FALSE(w.modifyProbeSizeToolStripMenuItem->isEnabled());
    EXPECT_TRUE(w.hapticsOnOff->isChecked());

    // The scripted stylus enters the cube (the pages open) and touches the surface (the contact labels).
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.firstEntry; }, testsupport::kWaitBoundMs))
        << "the probe never entered the cube";
    EXPECT_TRUE(w.recordingTab->isEnabled());
    EXPECT_EQ(w.infoText->text(), Qen::Form1::firstEntryText());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.contactResidueText3->text().isEmpty(); }, testsupport::kWaitBoundMs))
        << "the probe never touched the surface";
    const std::string contact = w.contactResidueText3->text().toStdString();
    std::printf("contact labels: %s\n", contact.c_str());
    EXPECT_TRUE(std::regex_search(contact, std::regex("[A-Z]{3}"))) << contact;
    // The X server's picture of the window, the GL canvas included.
    w.screen()->grabWindow(w.winId()).save(screenshotPath("end-to-end-touching.png"));

    // A trajectory: started, sampled, stopped and saved into a folder.
    w.recordTimeInterval->setValue(0.05);
    w.startRecordButton->click();
    EXPECT_EQ(w.startRecordButton->text(), "Stop, F7");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.OpenGL->getSnapShotCounterInt() >= 10; }, testsupport::kWaitBoundMs));
    w.startRecordButton->click();
    const int samples = w.OpenGL->getSnapShotCounterInt();
    const fs::path trajectoryDir = dir.path / "trajectory";
    fs::create_directories(trajectoryDir);
    choosePath(trajectoryDir.string());
    w.saveRecordData->click();
    const fs::path trajectory = trajectoryDir / ("probeTrajectory_1ubq_1_" + std::to_string(samples) + ".pdb");
    ASSERT_TRUE(fs::exists(trajectory)) << trajectory;
    EXPECT_TRUE(fs::exists(trajectoryDir / "1ubq.pdb"));
    std::vector<std::string> model = lines(trajectory.string());
    ASSERT_EQ(model.size(), size_t(3 * samples));
    EXPECT_EQ(model[0].rfind("MODEL", 0), 0u);
    EXPECT_EQ(model[1].rfind("HETATM    1  O   HOH", 0), 0u);
    for (const std::string& l : model)
        EXPECT_EQ(l.size(), 80u);
    std::printf("trajectory: %s, %d samples; first lines:\n%s\n%s\n", trajectory.filename().c_str(), samples,
                model[0].c_str(), model[1].c_str());

    // A PNG sequence.
    w.exportImages->setChecked(true);
    ASSERT_FALSE(w.exportMovie->isChecked());
    w.recordImageCaptureInterval->setValue(0.1);
    const fs::path images = dir.path / "images";
    fs::create_directories(images);
    choosePath(images.string());
    w.startRecordingImages->click();
    ASSERT_EQ(w.startRecordingImages->text(), "Stop, F12");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.OpenGL->getImageCaptureCounterInt() >= 3; }, testsupport::kWaitBoundMs));
    w.startRecordingImages->click();
    QImage picture(QString::fromStdString((images / "imageSequence_1ubq_0.png").string()));
    picture.save(screenshotPath("end-to-end-captured-frame.png"));
    ASSERT_FALSE(picture.isNull());
    // The capture area, as the view reports it (within the canvas).
    EXPECT_EQ(picture.width(), std::stoi(w.OpenGL->getCaptureWidth()));
    EXPECT_EQ(picture.height(), std::stoi(w.OpenGL->getCaptureHeight()));
    EXPECT_TRUE(fs::exists(images / "1ubq.pdb"));
    std::printf("images: imageSequence_1ubq_0.png .. %d, %dx%d\n", w.OpenGL->getImageCaptureCounterInt() - 1,
                picture.width(), picture.height());
    w.resetImages->click();

    // A movie, finished by the reset.
    w.exportMovie->setChecked(true);
    ASSERT_FALSE(w.exportImages->isChecked());
    const std::string movie = (dir.path / "probe.wmv").string();
    choosePath(movie);
    w.startRecordingImages->click();
    ASSERT_EQ(w.startRecordingImages->text(), "Stop, F12");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.OpenGL->getImageCaptureCounterInt() >= 8; }, testsupport::kWaitBoundMs));
    w.startRecordingImages->click();
    const int frames = w.OpenGL->getImageCaptureCounterInt();
    w.resetImages->click();
    DecodedMovie decoded = decodeMovie(movie);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.width, 1280);
    EXPECT_EQ(decoded.height, 360);
    EXPECT_EQ(int(decoded.frames.size()), frames);
    EXPECT_NEAR(decoded.frameRate, 10.0, 0.01);  // the interval of the box, 0.1 s
    std::printf("movie: %s %s %dx%d, %zu frames at %.2f fps, %ju bytes\n", decoded.container.c_str(),
                decoded.codec.c_str(), decoded.width, decoded.height, decoded.frames.size(), decoded.frameRate,
                uintmax_t(fs::file_size(movie)));

    // File > Save As, VRML97.
    const std::string scene = (dir.path / "1ubq.wrl").string();
    choosePath(scene);
    w.saveAsToolStripMenuItem->trigger();
    std::vector<std::string> vrml = lines(scene);
    const int atoms = w.OpenGL->protein->GetMyListSize();
    ASSERT_EQ(vrml.size(), size_t(2 + 17 * atoms));
    EXPECT_EQ(vrml[0], "#VRML V2.0 utf8");
    EXPECT_EQ(vrml[2], "DEF Sphere0 Transform {");
    std::printf("vrml: %s, %zu lines for %d atoms\n%s\n%s\n", scene.c_str(), vrml.size(), atoms, vrml[0].c_str(),
                vrml[3].c_str());

    // A second file: the first molecule is closed, the pages wait for the probe again.
    const std::string second = testsupport::pdbPath("pept.pdb");
    choosePath(second);
    w.openToolStripMenuItem->trigger();
    ASSERT_TRUE(w.OpenGL->hasProteinLoaded());
    EXPECT_EQ(w.windowTitle().toStdString(), "Tessomar Orvu: " + second);
    EXPECT_TRUE(w.hapticsOnOff->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.firstEntry; }, testsupport::kWaitBoundMs));

    // What the run wrote, kept beside the build for a person to look at.
    const fs::path kept = fs::path(TESSOMAR_BINARY_DIR) / "end-to-end-output";
    fs::remove_all(kept);
    fs::copy(dir.path, kept, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(kept))
        if (entry.is_regular_file())
            std::printf("wrote %s (%ju bytes)\n", fs::relative(entry.path(), kept).c_str(),
                        uintmax_t(entry.file_size()));

    // File > Exit ends the message loop with 0.
    QTimer::singleShot(0, &w, [&w] { w.exitToolStripMenuItem->trigger(); });
    EXPECT_EQ(app.exec(), 0);
}

}  // namespace
