// The main window with a structure open, as File > Open leaves it, and a scripted stylus that enters the cube
// and presses onto the surface: the frame timer's achieved tick rate over a few seconds, the status texts, and
// a picture of the window. Run under scripts/with-display.sh: shell_frame_rate [FILE.pdb] [SECONDS].
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/MainWindow.h"
#include "platform/ui/FrameTimer.h"
#include "platform/ui/Platform.h"
#include "view/COpenGL.h"

namespace {

using Clock = std::chrono::steady_clock;

// In the cube's centre, then just out of its far face, so that navigation brings the molecule to the probe.
const char* const kHandScript =
    "0.0  0 0 0\n"
    "1.5  0 0 0\n"
    "4.0  0 0 -44\n";

std::string savePicture(const QWidget& w, const std::string& name)
{
    const QString dir = QStringLiteral(TESSOMAR_BINARY_DIR "/test-images");
    QDir().mkpath(dir);
    const QString path = dir + "/" + QString::fromStdString(name) + ".png";
    const QRect r = w.frameGeometry();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    return shot.save(path) ? path.toStdString() : std::string("(not saved)");
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string file = argc > 1 ? argv[1] : std::string(TESSOMAR_SHARED_PDB) + "/2btv.pdb";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
    if (!std::ifstream(file)) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "no X display (run under scripts/with-display.sh)\n");
        return 1;
    }
    const std::string script = QDir::tempPath().toStdString() + "/shell_frame_rate_hand.txt";
    std::ofstream(script) << kHandScript;
    if (!std::getenv("TESSOMAR_HAPTIC_SCRIPT"))
        setenv("TESSOMAR_HAPTIC_SCRIPT", script.c_str(), 1);

    ui::forceGlx();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    Qen::Form1 w;
    w.setGeometry(0, 0, 1600, 900);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w) || !w.OpenGL || !w.OpenGL->hasContext()) {
        std::fprintf(stderr, "the main window has no GL view on this display\n");
        return 1;
    }
    QTest::qWait(100);

    // What File > Open does once the file is chosen.
    OpenGLForm::COpenGL& view = *w.OpenGL;
    const auto opened = Clock::now();
    if (!view.initializeHaptics(w.scaleProgressBar)) {
        std::fprintf(stderr, "the simulated device did not start\n");
        return 1;
    }
    w.renderingQuality = view.initializeProtein(w.renderingQuality, file);
    if (!view.hasProteinLoaded()) {
        std::fprintf(stderr, "%s did not load\n", file.c_str());
        return 1;
    }
    w.setWindowTitle(QString::fromStdString("Tessomar Orvu: " + file));
    view.RenderSingleFrameAndComputeHapticStructures();
    w.hapticsOnOff->setChecked(true);
    view.setReconfigureMolecule(1);
    const double loadSeconds = std::chrono::duration<double>(Clock::now() - opened).count();

    // The probe enters the cube and settles on the surface; then the timer's rate is taken over `seconds`.
    (void)QTest::qWaitFor([&] { return w.firstEntry; }, 10000);  // printed below
    // What the navigation box's handler does when the first entry ticks it.
    view.setHapticsTranslate(true);
    view.toggleWorkspace(true);
    view.setHapticTranslateAmount(0.01f);  // F5 held: fast navigation toward the molecule
    const bool contact =
        QTest::qWaitFor([&] { return !w.contactResidueText3->text().isEmpty(); }, 60000);
    view.setHapticTranslateAmount(0.001f);  // F5 released
    std::printf("contact reached: %s\n", contact ? "yes" : "no");
    const std::uint64_t ticks0 = w.frameTimer().tickCount();
    const auto t0 = Clock::now();
    QTest::qWait(int(seconds * 1000));
    const std::uint64_t ticks1 = w.frameTimer().tickCount();
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();

    std::printf("structure: %s (load %.2f s, sphere level %d)\n", file.c_str(), loadSeconds, w.renderingQuality);
    std::printf("first entry: %s\n", w.firstEntry ? "yes" : "no");
    std::printf("frame timer: %llu ticks in %.2f s = %.1f ticks/s (interval 10 ms: at most 100)\n",
                (unsigned long long)(ticks1 - ticks0), elapsed, double(ticks1 - ticks0) / elapsed);
    std::printf("%s\n%s\n", w.gfxFPSLabel->text().toStdString().c_str(),
                w.hapticsFPSLabel->text().toStdString().c_str());
    std::printf("contact: %s\n", w.contactResidueText3->text().replace('\n', " | ").toStdString().c_str());
    const std::string stem = QFileInfo(QString::fromStdString(file)).completeBaseName().toStdString();
    std::printf("picture: %s\n", savePicture(w, "shell-main-window-" + stem).c_str());
    // Each page as it is while exploring, after a frame drawn with it showing.
    const char* pages[] = {"information", "viewing-controls", "options", "residue-colouring", "recording"};
    for (int i = 0; i < 5; ++i) {
        w.tabControl1->setCurrentIndex(i);
        const std::uint64_t seen = w.frameTimer().tickCount();
        (void)QTest::qWaitFor([&] { return w.frameTimer().tickCount() >= seen + 2; }, 10000);  // a picture either way
        std::printf("picture: %s\n", savePicture(w, "shell-" + stem + "-page-" + pages[i]).c_str());
    }
    w.orderlyShutdown();
    return 0;
}
