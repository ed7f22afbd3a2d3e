// The main window: menus, the five tab pages, the 10 ms frame timer, the function keys and the mouse over the view.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/FrameView.h"
#include "app/KeyGate.h"

class QAction;
class QCheckBox;
class QColorDialog;
class QDoubleSpinBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QTabWidget;

namespace ui {
class FrameTimer;
}

namespace Qen {

// The performance counter: its frequency, and the counter values around the measured tick.
extern std::int64_t ticksPerSecond;
extern std::int64_t startTime;
extern std::int64_t now;

class Form1 : public QWidget {
    Q_OBJECT
public:
    // Builds the window and the real 3D view.
    Form1();
    // Builds the window around the view the factory makes (a stand-in in tests).
    explicit Form1(const ViewFactory& makeView);
    ~Form1() override;

    // A text of the window as a narrow (UTF-8) string, up to its first NUL.
    static void MarshalString(const QString& text, std::string& out);

    // The one way out, for File > Exit and the window's close box: stops the frame timer, lets the view end
    // its recordings, molecule and device, and ends the message loop with status 0. Runs once.
    void orderlyShutdown();

    // The performance counter the frame rate is measured with (the program clock unless a test replaces it).
    std::function<std::int64_t()> readCounter;

    FrameView& view() { return *view_; }
    ui::FrameTimer& frameTimer() { return *timer1; }

    // Members of the window.
    OpenGLForm::COpenGL* OpenGL = nullptr;  // the real view; null when the window runs on a stand-in
    bool OpenGLLoad = false;
    bool firstEntry = false;
    int renderingQuality = 18;
    int countTime = 0;  // tick counter of the frame-rate measure
    QString path;       // first folder of the open dialog
    QFileDialog* opfdlg = nullptr;
    QColorDialog* colorDialog1 = nullptr;
    ui::FrameTimer* timer1 = nullptr;

    // Menus.
    QMenuBar* menuStrip1 = nullptr;
    QMenu* fileToolStripMenuItem = nullptr;
    QAction* openToolStripMenuItem = nullptr;
    QAction* modifyProbeSizeToolStripMenuItem = nullptr;
    QAction* saveAsToolStripMenuItem = nullptr;
    QAction* exitToolStripMenuItem = nullptr;
    QMenu* helpToolStripMenuItem = nullptr;
    QAction* contentsToolStripMenuItem = nullptr;
    QAction* indexToolStripMenuItem = nullptr;
    QAction* searchToolStripMenuItem = nullptr;
    QAction* aboutToolStripMenuItem = nullptr;

    QTabWidget* tabControl1 = nullptr;
    QProgressBar* scaleProgressBar = nullptr;

    // Page "Information".
    QWidget* mainTab = nullptr;
    QLabel* infoText = nullptr;
    QGroupBox* groupBox6 = nullptr;
    QLabel* gfxFPSLabel = nullptr;
    QLabel* hapticsFPSLabel = nullptr;
    QGroupBox* groupBox10 = nullptr;
    QLabel* contactResidueText3 = nullptr;

    // Page "Viewing Controls".
    QWidget* TransformTab = nullptr;
    QGroupBox* groupBox9 = nullptr;
    QLabel* contactResidueText2 = nullptr;
    QGroupBox* TransformControls = nullptr;
    QPushButton* zoomViewIn = nullptr;
    QPushButton* zoomViewOut = nullptr;
    QPushButton* resetAll = nullptr;
    QGroupBox* groupBox12 = nullptr;
    QCheckBox* render3DMode2 = nullptr;
    QCheckBox* swapEyes2 = nullptr;
    QGroupBox* groupBox8 = nullptr;
    QCheckBox* slabMode = nullptr;
    QSlider* slabSlider = nullptr;

    // Page "Options".
    QWidget* renderingOptions = nullptr;
    QGroupBox* contactResidue = nullptr;
    QLabel* contactResidueText = nullptr;
    QGroupBox* groupBox4 = nullptr;
    QGroupBox* lightingOptions = nullptr;
    QCheckBox* basicLighting = nullptr;
    QCheckBox* toggleShadows = nullptr;
    QCheckBox* showBackbone = nullptr;
    QPushButton* chooseBackgroundColor = nullptr;
    QPushButton* colourChains = nullptr;
    QGroupBox* renderDisplayOptions = nullptr;
    QCheckBox* showHapticLight = nullptr;
    QCheckBox* displayProbeShadow = nullptr;
    QCheckBox* showProteinShadow = nullptr;
    QCheckBox* showbaseplane = nullptr;
    QSlider* basePlaneTrackBar = nullptr;
    QCheckBox* toggleWater = nullptr;
    QCheckBox* toggleHydro = nullptr;
    QPushButton* increaseResolution = nullptr;
    QPushButton* reduceResolution = nullptr;
    QGroupBox* groupBox7 = nullptr;
    QCheckBox* hapticsOnOff = nullptr;
    QCheckBox* hapticsTranslate = nullptr;
    QCheckBox* haptics2D = nullptr;
    QCheckBox* showDeviceDirection = nullptr;
    QCheckBox* showProbeCamera = nullptr;

    // Page "Residue Colouring".
    QWidget* viewingTab = nullptr;
    QGroupBox* residueLabelContainer = nullptr;
    QCheckBox* showResidueBeingTouched = nullptr;
    QCheckBox* showResidueLabels = nullptr;
    QCheckBox* labelResCloseToProbe = nullptr;
    QCheckBox* sortLabels = nullptr;
    QSlider* percentageResidues = nullptr;
    QLabel* percentageResidueToLabel = nullptr;
    QPushButton* fontSizeSmall = nullptr;
    QPushButton* fontSizeMedium = nullptr;
    QPushButton* fontSizeLarge = nullptr;
    QLabel* resLabel1 = nullptr;
    QGroupBox* groupBox2 = nullptr;
    QLineEdit* resStringText = nullptr;
    QLineEdit* chainIDBox = nullptr;
    QPushButton* performSearch = nullptr;
    QPushButton* removeRes = nullptr;
    QPushButton* removeAll = nullptr;
    QPushButton* displayChainList = nullptr;
    QPlainTextEdit* residueListBox = nullptr;
    QLineEdit* resultsString = nullptr;

    // Page "Recording".
    QWidget* recordingTab = nullptr;
    QGroupBox* recordGroupBox = nullptr;
    QPushButton* startRecordButton = nullptr;
    QLabel* recordInterval = nullptr;
    QDoubleSpinBox* recordTimeInterval = nullptr;
    QLabel* recordSampleCount = nullptr;
    QPushButton* saveRecordData = nullptr;
    QPushButton* resetRecordData = nullptr;
    QCheckBox* showTrajectory = nullptr;
    QGroupBox* groupBox11 = nullptr;
    QCheckBox* exportImages = nullptr;
    QCheckBox* exportMovie = nullptr;
    QPushButton* startRecordingImages = nullptr;
    QPushButton* resetImages = nullptr;
    QDoubleSpinBox* recordImageCaptureInterval = nullptr;
    QCheckBox* syncTraj = nullptr;
    QLabel* recordImageSamplesCount = nullptr;
    QCheckBox* showVideoCapture = nullptr;
    QLabel* captureWidth = nullptr;
    QLabel* captureHeight = nullptr;
    QPushButton* fittowindow = nullptr;

    // The start text of "Information", and the one shown once the probe has entered the cube.
    static QString startText();
    static QString firstEntryText();

    // The four pages that wait for the probe's first entry.
    void setExplorationPagesEnabled(bool enabled);

public slots:
    void timer1_Tick();

    // Commands and options (filled in Commands.cpp).
    void openToolStripMenuItem_Click();
    void modifyProbeSizeToolStripMenuItem_Click();
    void saveAsToolStripMenuItem_Click();
    void exitToolStripMenuItem_Click();
    void contentsToolStripMenuItem_Click();
    void indexToolStripMenuItem_Click();
    void searchToolStripMenuItem_Click();
    void aboutToolStripMenuItem_Click();
    void zoomViewIn_Click();
    void zoomViewOut_Click();
    void resetAll_Click();
    void render3DMode2_CheckedChanged();
    void swapEyes2_CheckedChanged();
    void slabMode_CheckedChanged();
    void slabSlider_Scroll();
    void slabSlider_MouseWheel();
    void basicLighting_CheckedChanged();
    void toggleShadows_CheckedChanged();
    void showBackbone_CheckedChanged();
    void chooseBackgroundColor_Click();
    void showHapticLight_CheckedChanged();
    void displayProbeShadow_CheckedChanged();
    void showProteinShadow_CheckedChanged();
    void showbaseplane_CheckedChanged();
    void basePlaneTrackBar_Scroll();
    void basePlaneTrackBar_MouseWheel();
    void toggleWater_CheckedChanged();
    void toggleHydro_CheckedChanged();
    void increaseResolution_Click();
    void reduceResolution_Click();
    void hapticsOnOff_CheckedChanged();
    void hapticsTranslate_CheckedChanged();
    void haptics2D_CheckedChanged();
    void showDeviceDirection_CheckedChanged();
    void showProbeCamera_CheckedChanged();
    void startRecordButton_Click();
    void saveRecordData_Click();
    void resetRecordData_Click();
    void showTrajectory_CheckedChanged();
    void exportImages_CheckedChanged();
    void exportMovie_CheckedChanged();
    void startRecordingImages_Click();
    void resetImages_Click();
    void syncTraj_CheckedChanged();
    void showVideoCapture_CheckedChanged();
    void fittowindow_Click();

    // Residue colouring and labels (filled in ResidueInput.cpp).
    void colourChains_Click();
    void performSearch_Click();
    void removeRes_Click();
    void removeAll_Click();
    void displayChainList_Click();
    void showResidueBeingTouched_CheckedChanged();
    void showResidueLabels_CheckedChanged();
    void labelResCloseToProbe_CheckedChanged();
    void sortLabels_CheckedChanged();
    void percentageResidues_Scroll();
    void percentageResidues_MouseWheel();
    void fontSizeSmall_Click();
    void fontSizeMedium_Click();
    void fontSizeLarge_Click();

public:
    // Closing the molecule, and preparing the destination of an image or movie capture (Commands.cpp).
    void performDelete();
    bool initiateRecording();
    // Starting and stopping the image or movie capture, shared by its button and F11 / F12 (Commands.cpp).
    void startCapture();
    void stopCapture();

    // Event handlers of the window.
    void Form1_KeyDown(int functionKey, bool modified);
    void Form1_KeyUp(int functionKey, bool modified);
    // Shift gives the mouse to the simulated stylus (what it takes, the capture-area handles and zoom skip).
    void Form1_MouseMove(int x, int y, bool leftButton, bool shift = false);
    void Form1_MouseDown(int x, int y, bool leftButton = true, bool shift = false);
    void Form1_MouseUp(int x, int y, bool leftButton = true);
    void Form1_MouseWheel(int delta, bool shift = false);
    void Form1_SizeChanged();

    // The window's outer size (frame included), which the canvas size follows.
    QSize outerSize() const;
    // The canvas at (10, 30), the outer size minus 20 by 220, and the view told so.
    void placeCanvas();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void construct(const ViewFactory& makeView);
    void InitializeComponent();
    void buildMenus();
    void buildInformationPage();
    void buildViewingPage();
    void buildOptionsPage();
    void buildResiduePage();
    void buildRecordingPage();
    void connectHandlers();
    void layoutChildren();
    KeyState keyState() const;
    void act(KeyAction action);

    std::unique_ptr<FrameView> view_;
    bool shutDown_ = false;
};

}  // namespace Qen
