// The main window's construction: the control tree with its texts, ranges, defaults and enabled states.
#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabWidget>

#include "app/DockPanel.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FrameTimer.h"
#include "platform/ui/MaxLengthValidator.h"

namespace Qen {

// Zero until construct() stores the performance-counter frequency in it. startTime and now are not
// set in this file.
std::int64_t ticksPerSecond = 0;
std::int64_t startTime = 0;
std::int64_t now = 0;

// The factory that the default constructor wraps. It receives the window as parent, the view's
// width and height in pixels, and the probe radius; construct() passes 1.52, the default named in
// startText().
std::unique_ptr<FrameView> makeRealView(QWidget* parent, int width, int height, float probeRadius);

namespace {

// The one font family that fontOf() uses for every font it builds.
const char* const kFont = "Lucida Sans Unicode";

// Only the point size and boldness vary between calls. For example, fontOf(9.75, true) gives the
// zoom buttons their larger bold caption, and fontOf(8.25) is the window's base font that all
// children inherit unless they set their own.
QFont fontOf(double points, bool bold = false)
{
    QFont f(QString::fromLatin1(kFont));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Places the box at fixed coordinates inside its parent. Pages that dock a box move it afterwards,
// which is why those boxes are created at (0, 0). With handCursor set, the pointing-hand cursor
// shows over the whole box and over any child that sets no cursor of its own.
QGroupBox* group(QWidget* parent, const char* text, int x, int y, int w, int h, bool handCursor)
{
    auto* g = new QGroupBox(QString::fromUtf8(text), parent);
    g->setGeometry(x, y, w, h);
    if (handCursor)
        g->setCursor(Qt::PointingHandCursor);
    return g;
}

// adjustSize() makes the label just wide enough for the text it starts with. A longer text set
// later is cut off unless the label is widened, as buildRecordingPage() does for its counters.
QLabel* label(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// A label whose text the program rewrites: room up to the parent's right and bottom edges.
QLabel* statusLabel(QWidget* parent, const QString& text, int x, int y)
{
    // Top-left alignment keeps a text of several lines starting at the same point however tall the
    // label is.
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The size is taken from the parent's size at creation, so the parent must already have its
    // geometry. For example, in the 299 x 124 frame-rate box, a label at (6, 48) gets 299 - 6 - 4
    // = 289 by 124 - 48 - 4 = 72. The 10-pixel floor keeps a label with a small or zero-size
    // parent from getting a negative size.
    l->setGeometry(x, y, std::max(10, parent->width() - x - 4), std::max(10, parent->height() - y - 4));
    return l;
}

QCheckBox* check(QWidget* parent, const QString& text, int x, int y, bool checked = false)
{
    auto* c = new QCheckBox(text, parent);
    c->move(x, y);
    c->setChecked(checked);
    c->adjustSize();
    return c;
}

// A push button whose text wraps onto several lines when the design width is too narrow for the font here.
class WrappingButton : public QPushButton {
public:
    WrappingButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

protected:
    // Draws the button in two passes. The style paints the frame, hover and pressed states with
    // the caption removed from the option. The caption is then drawn centred with word wrap in the
    // button's rectangle, inset 3 pixels on each side. If option.text were not cleared, the style
    // would also draw the unwrapped caption underneath.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.drawText(rect().adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};

// Every push button made here wraps its text. For example, "Colour all residues with CPK
// colouring" in a 113-pixel-wide button breaks over several lines instead of being cut off.
QPushButton* button(QWidget* parent, const QString& text, int x, int y, int w, int h)
{
    auto* b = new WrappingButton(text, parent);
    b->setGeometry(x, y, w, h);
    return b;
}

// The range is set before the value, because QSlider clamps the value to its current range, which
// defaults to 0 to 99. Setting slabSlider's 470 first would leave it at 99. The tick interval only
// spaces the marks; without marks it has no visible effect.
QSlider* trackBar(QWidget* parent, int x, int y, int w, int h, int lo, int hi, int value, int tick, bool marks)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setGeometry(x, y, w, h);
    s->setRange(lo, hi);
    s->setValue(value);
    s->setTickInterval(tick);
    s->setTickPosition(marks ? QSlider::TicksBelow : QSlider::NoTicks);
    return s;
}

// The C locale makes the decimal separator a point whatever the system's language. The range is 0
// to 10 in steps of 0.01. The value is set after the decimals, because QDoubleSpinBox rounds
// values to its decimals, so 0.03 is kept exactly as shown.
QDoubleSpinBox* numeric(QWidget* parent, int x, int y, int w, int h, double value)
{
    auto* n = new QDoubleSpinBox(parent);
    n->setLocale(QLocale::c());
    n->setGeometry(x, y, w, h);
    n->setRange(0.0, 10.0);
    n->setSingleStep(0.01);
    n->setDecimals(2);
    n->setValue(value);
    return n;
}

// A page of the tab control: a docking panel, in a scroll area when its content may not fit.
DockPanel* addPage(QTabWidget* tabs, const char* text, bool scrolls)
{
    // The page starts 1381 x 130. In a scroll area with widgetResizable set, the page then follows
    // the area's size but not below its minimum size. The minimum width InitializeComponent() sets
    // is what makes a narrow window scroll instead of squeezing the page. The tab holds the scroll
    // area, but the returned page is always the widget that the controls go into and that later
    // gets enabled or disabled.
    auto* page = new DockPanel();
    page->resize(1381, 130);
    if (scrolls) {
        auto* area = new QScrollArea();
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setWidget(page);
        tabs->addTab(area, QString::fromUtf8(text));
    } else {
        tabs->addTab(page, QString::fromUtf8(text));
    }
    return page;
}

}  // namespace

// Delegates to the factory constructor with the real view maker, so both constructors build the
// window through construct() alone.
Form1::Form1() : Form1(ViewFactory(&makeRealView)) {}

Form1::Form1(const ViewFactory& makeView)
{
    construct(makeView);
}

Form1::~Form1()
{
    // Stopped first, so that no tick reaches timer1_Tick() while the window's members are being
    // torn down.
    if (timer1)
        timer1->stop();
    // The filter was installed on the whole application. Removing it here means that events sent
    // during the base QWidget's destruction no longer reach this object's eventFilter() once the
    // Form1 part is gone.
    qApp->removeEventFilter(this);
}

// The 1.52 in the text is the same probe radius that construct() passes to the view factory.
QString Form1::startText()
{
    return QString::fromUtf8("To start please open a file using the file menu.\n"
                             "\n"
                             "To change the size of the probe sphere from its default of 1.52 \u00c5\n"
                             "Please select the option from the file menu before opening a file.\n"
                             "\n"
                             "For more information please check the help pages.");
}

QString Form1::firstEntryText()
{
    return QString::fromUtf8(
        "Program Started\n"
        "\n"
        "Navigating the Molecule: To translate move the probe sphere out of the cube (hold down F5 for faster "
        "translations).\n"
        "To rotate the molecule, hold the button on the stylus whilst moving the stylus\n"
        "\n"
        "For more advanced features, select the 'Viewing Options' tab or look up a feature in the Help pages.");
}

void Form1::MarshalString(const QString& text, std::string& out)
{
    // A string without a NUL is converted whole. "ab" followed by a NUL and "cd" gives "ab", and
    // an empty text gives an empty string. In UTF-8, a character such as the Å in startText()
    // takes two bytes, so out.size() can exceed text.size().
    const int nul = text.indexOf(QChar(u'\0'));
    out = (nul < 0 ? text : text.left(nul)).toUtf8().toStdString();
}

void Form1::construct(const ViewFactory& makeView)
{
    // A public member, so the counter source can be replaced after construction. The default reads
    // ui::performanceCounter() on each call.
    readCounter = [] { return std::int64_t(ui::performanceCounter()); };

    // The dialogs kept for the window's life.
    opfdlg = new QFileDialog(this, QStringLiteral("Open"));
    // Both dialogs are children of the window, so they are deleted with it and reused for every
    // open or colour choice.
    ui::useOwnDialog(*opfdlg);
    colorDialog1 = new QColorDialog(this);
    // Qt's own colour dialog is used instead of the platform's.
    colorDialog1->setOption(QColorDialog::DontUseNativeDialog, true);

    // The controls and the timer.
    OpenGLLoad = false;
    // OpenGLLoad stays false while the controls are built and the view is made, and it only
    // becomes true once view_ exists.
    InitializeComponent();

    // The view, sized from the screen.
    const QSize screen = ui::primaryScreenSize();
    // The view is sized from the screen, not from the window. For a 1920 x 1080 screen it is 1900
    // x 860.
    view_ = makeView(this, screen.width() - 20, screen.height() - 220, 1.52f);
    OpenGL = view_->openGL();
    // A view may have no canvas, in which case nothing is placed. setParent() hides a widget, so
    // show() is needed after it. Position (10, 30) puts the canvas below the 24-pixel menu bar,
    // and mouse tracking delivers moves with no button held.
    if (QWidget* canvas = view_->canvas()) {
        canvas->setParent(this);
        canvas->move(10, 30);
        canvas->setMouseTracking(true);
        canvas->show();
    }

    // The start state: the exploration pages stay off until the probe first enters the cube, and the stereo
    // controls only work where the pixel format has stereo.
    OpenGLLoad = true;
    renderingQuality = 18;
    firstEntry = false;
    // The Viewing, Options, Residue and Recording pages start disabled, and only Information can
    // be used.
    setExplorationPagesEnabled(false);
    path = ui::startFolder();
    ticksPerSecond = ui::performanceFrequency();
    // Asked after the view exists. With no stereo support, both stereo check boxes stay disabled,
    // so their handlers can only run through code that sets them.
    const bool stereo = view_->getStereoSupport();
    render3DMode2->setEnabled(stereo);
    swapEyes2->setEnabled(stereo);
}

void Form1::setExplorationPagesEnabled(bool enabled)
{
    // Disabling a page disables every control on it. The Information page, mainTab, is never
    // touched here, so it always stays usable.
    TransformTab->setEnabled(enabled);
    renderingOptions->setEnabled(enabled);
    viewingTab->setEnabled(enabled);
    recordingTab->setEnabled(enabled);
}

void Form1::InitializeComponent()
{
    setWindowTitle(QStringLiteral("Tessomar Orvu"));
    setFont(fontOf(8.25));
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    // Only the starting size; layoutChildren() places the menu bar and tab control from it.
    resize(1389, 667);
    setMouseTracking(true);
    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);

    // The menu bar is made first so that layoutChildren() can give it the top 24 pixels.
    buildMenus();

    tabControl1 = new QTabWidget(this);
    tabControl1->setFont(fontOf(9.75));
    tabControl1->setUsesScrollButtons(false);
    // The call order fixes the tab order. Information is tab 0, then Viewing Controls, Options,
    // Residue Colouring and Recording, so setCurrentIndex(0) opens on Information.
    buildInformationPage();
    buildViewingPage();
    buildOptionsPage();
    buildResiduePage();
    buildRecordingPage();
    tabControl1->setCurrentIndex(0);
    // A page whose controls do not fit the window's width scrolls sideways instead of cutting them off.
    for (QWidget* page : {TransformTab, renderingOptions, viewingTab})
        page->setMinimumWidth(page->childrenRect().right() + 4);

    scaleProgressBar = new QProgressBar(this);
    scaleProgressBar->setStyleSheet(QStringLiteral("background-color: #202020;"));
    scaleProgressBar->setRange(0, 100);
    // Range 0 to 100, hidden at start. layoutChildren() only gives it room while it is visible.
    scaleProgressBar->hide();

    // Connected only after every control has its starting state. Defaults such as basicLighting
    // and exportMovie being checked therefore run no handler.
    connectHandlers();
    layoutChildren();

    // The timer is created last, so every control and connection exists when timer1_Tick() first
    // runs. The 10 is the 10 ms interval that the header gives for the frame timer.
    timer1 = new ui::FrameTimer(10, [this] { timer1_Tick(); }, this);
    timer1->start();
}

void Form1::buildMenus()
{
    menuStrip1 = new QMenuBar(this);
    menuStrip1->setFont(fontOf(9));
    // Keeps the menu bar inside the window on platforms with a global menu bar, so it occupies the
    // strip that layoutChildren() sizes.
    menuStrip1->setNativeMenuBar(false);
    menuStrip1->setContentsMargins(7, 2, 0, 2);

    fileToolStripMenuItem = menuStrip1->addMenu(QStringLiteral("&File"));
    openToolStripMenuItem = fileToolStripMenuItem->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                                             QStringLiteral("&Open"));
    // Ctrl+O opens a file from anywhere in the window. The & in each title marks the letter used
    // for keyboard access.
    openToolStripMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    modifyProbeSizeToolStripMenuItem = fileToolStripMenuItem->addAction(QStringLiteral("Modify Probe Size"));
    saveAsToolStripMenuItem = fileToolStripMenuItem->addAction(QStringLiteral("Save &As"));
    exitToolStripMenuItem = fileToolStripMenuItem->addAction(QStringLiteral("E&xit"));

    helpToolStripMenuItem = menuStrip1->addMenu(QStringLiteral("&Help"));
    contentsToolStripMenuItem = helpToolStripMenuItem->addAction(QStringLiteral("&Contents"));
    indexToolStripMenuItem = helpToolStripMenuItem->addAction(QStringLiteral("&Index"));
    searchToolStripMenuItem = helpToolStripMenuItem->addAction(QStringLiteral("&Search"));
    helpToolStripMenuItem->addSeparator();
    aboutToolStripMenuItem = helpToolStripMenuItem->addAction(QStringLiteral("&About..."));
}

void Form1::buildInformationPage()
{
    // Docking positions the two group boxes, and infoText is docked last with Fill. Each of three
    // pages has its own "Residues in Contact" box and label: contactResidueText on Options,
    // contactResidueText2 on Viewing, and contactResidueText3 here.
    auto* page = addPage(tabControl1, "Information", true);
    mainTab = page;

    infoText = new QLabel(startText(), page);
    infoText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Black text whatever the palette gives labels.
    infoText->setStyleSheet(QStringLiteral("color: black;"));

    groupBox6 = group(page, "Current Frame Rates", 0, 0, 299, 124, true);
    // With the box 299 x 124, these labels get heights 72 and 46, so each can hold several lines.
    gfxFPSLabel = statusLabel(groupBox6, QStringLiteral("Graphics Frame Rate: "), 6, 48);
    hapticsFPSLabel = statusLabel(groupBox6, QStringLiteral("Haptic Frame Rate: "), 6, 74);
    groupBox10 = group(page, "Residues in Contact", 0, 0, 163, 124, true);
    contactResidueText3 = statusLabel(groupBox10, QString(), 6, 25);

    page->dock(groupBox6, Dock::Right);
    page->dock(groupBox10, Dock::Right);
    page->dock(infoText, Dock::Fill);
}

void Form1::buildViewingPage()
{
    auto* page = addPage(tabControl1, "Viewing Controls", true);
    TransformTab = page;

    groupBox9 = group(page, "Residues in Contact", 2, 3, 163, 124, true);
    contactResidueText2 = statusLabel(groupBox9, QString(), 6, 25);

    TransformControls = group(page, "Camera Controls", 167, 2, 169, 126, true);
    label(TransformControls, QStringLiteral("Zoom In/Out"), 38, 22);
    zoomViewIn = button(TransformControls, QStringLiteral("+"), 4, 42, 70, 27);
    zoomViewIn->setFont(fontOf(9.75, true));
    zoomViewOut = button(TransformControls, QStringLiteral("-"), 93, 42, 70, 27);
    zoomViewOut->setFont(fontOf(9.75, true));
    resetAll = button(TransformControls, QStringLiteral("Reset Transformations"), 23, 75, 123, 42);

    groupBox12 = group(page, "Stereo Options", 342, 3, 155, 125, false);
    render3DMode2 = check(groupBox12, QStringLiteral("Quad Buffer 3D"), 6, 20);
    swapEyes2 = check(groupBox12, QStringLiteral("Swap Eyes"), 6, 46);

    groupBox8 = group(page, "Slab Mode Control", 497, 3, 214, 125, true);
    slabMode = check(groupBox8, QStringLiteral("Slab Mode"), 6, 32);
    // Range 300 to 1000, starting at 470. With marks every 50, it shows 15 of them, from 300 to
    // 1000.
    slabSlider = trackBar(groupBox8, 6, 55, 186, 45, 300, 1000, 470, 50, true);
    // Starts disabled while Slab Mode is unchecked.
    slabSlider->setEnabled(false);
    label(groupBox8, QStringLiteral("Probe"), 42, 83);
    label(groupBox8, QStringLiteral("Location"), 41, 97);
}

void Form1::buildOptionsPage()
{
    auto* page = addPage(tabControl1, "Options", true);
    renderingOptions = page;

    contactResidue = group(page, "Residues in Contact", 0, 0, 198, 124, true);
    contactResidueText = statusLabel(contactResidue, QString(), 6, 25);
    // The only docked box on this page. The other two group boxes keep their fixed x of 204 and
    // 944.
    page->dock(contactResidue, Dock::Left);

    groupBox4 = group(page, "Display Options", 204, 3, 740, 124, true);
    lightingOptions = group(groupBox4, "Appearance", 5, 18, 292, 103, false);
    // Basic Lighting is the one option in this group checked at start.
    basicLighting = check(lightingOptions, QStringLiteral("Basic Lighting"), 4, 20, true);
    toggleShadows = check(lightingOptions, QStringLiteral("Lighting and Shadows"), 4, 45);
    showBackbone = check(lightingOptions, QStringLiteral("Backbone Trace, F4"), 4, 71);
    chooseBackgroundColor = button(lightingOptions, QStringLiteral("Choose Background Colour"), 165, 14, 123, 59);
    chooseBackgroundColor->setFont(fontOf(9.75));
    colourChains = button(lightingOptions, QStringLiteral("Colour Chains"), 165, 75, 123, 25);
    colourChains->setFont(fontOf(9));

    renderDisplayOptions = group(groupBox4, "Rendering Options", 297, 18, 440, 103, false);
    showHapticLight = check(renderDisplayOptions, QStringLiteral("Show Haptic Light"), 6, 19);
    displayProbeShadow = check(renderDisplayOptions, QStringLiteral("Show Probe Shadow"), 6, 39);
    showProteinShadow = check(renderDisplayOptions, QStringLiteral("Show Protein Shadow"), 6, 59);
    showbaseplane = check(renderDisplayOptions, QStringLiteral("Show Base Plane"), 6, 77);
    // Centred at 0 in a range of -100 to 100, with no tick marks drawn.
    basePlaneTrackBar = trackBar(renderDisplayOptions, 138, 76, 76, 45, -100, 100, 0, 20, false);
    toggleWater = check(renderDisplayOptions, QStringLiteral("Show \"Ghost\" Water"), 235, 20);
    toggleHydro = check(renderDisplayOptions, QStringLiteral("Show Hydrogens"), 235, 38);
    increaseResolution = button(renderDisplayOptions, QStringLiteral("+"), 238, 70, 29, 30);
    reduceResolution = button(renderDisplayOptions, QStringLiteral("-"), 268, 70, 26, 30);
    label(renderDisplayOptions, QStringLiteral("Adjust Complexity"), 296, 66);
    label(renderDisplayOptions, QStringLiteral("of the Display"), 297, 82);

    groupBox7 = group(page, "Haptic Options", 944, 3, 356, 124, true);
    hapticsOnOff = check(groupBox7, QStringLiteral("Force Feedback, F3"), 6, 27);
    hapticsTranslate = check(groupBox7, QStringLiteral("Navigation Cube, F2"), 6, 50);
    haptics2D = check(groupBox7, QStringLiteral("Show 2D Cursor"), 6, 73);
    showDeviceDirection = check(groupBox7, QStringLiteral("Show Device Direction"), 186, 27);
    showProbeCamera = check(groupBox7, QStringLiteral("Show Probe Camera"), 186, 50);
}

void Form1::buildResiduePage()
{
    auto* page = addPage(tabControl1, "Residue Colouring", true);
    viewingTab = page;

    residueLabelContainer = group(page, "Labelling Atoms/Residues ", 0, 0, 560, 124, true);
    page->dock(residueLabelContainer, Dock::Left);
    showResidueBeingTouched = check(residueLabelContainer, QStringLiteral("Label atoms/residues touched"), 179, 26);
    showResidueLabels = check(residueLabelContainer, QStringLiteral("Label atoms/residues near camera"), 178, 52);
    labelResCloseToProbe =
        check(residueLabelContainer, QStringLiteral("Label atoms/residues close to probe"), 178, 74);
    sortLabels = check(residueLabelContainer, QStringLiteral("Vary transparency with distance"), 178, 98);
    // Range 1 to 100 percent, starting at 20. The "20 %" label beside it starts with the same
    // value.
    percentageResidues = trackBar(residueLabelContainer, 427, 49, 91, 45, 1, 100, 20, 10, true);
    percentageResidueToLabel = label(residueLabelContainer, QStringLiteral("20 %"), 512, 56);
    label(residueLabelContainer, QStringLiteral("Font Size"), 447, 81);
    fontSizeSmall = button(residueLabelContainer, QStringLiteral("S"), 448, 95, 20, 24);
    fontSizeMedium = button(residueLabelContainer, QStringLiteral("M"), 469, 95, 20, 24);
    fontSizeLarge = button(residueLabelContainer, QStringLiteral("L"), 490, 95, 20, 24);
    resLabel1 = statusLabel(residueLabelContainer, QString(), 6, 25);
    // statusLabel() would make it 560 - 6 - 4 = 550 wide. Narrowing it to 168 keeps it left of the
    // check boxes at x = 178.
    resLabel1->resize(168, resLabel1->height());

    groupBox2 = group(page, "Select Residues to Colour", 569, 3, 812, 124, true);
    // The prompt is real text, not a placeholder, so text() returns it until the user edits the
    // field.
    resStringText = new QLineEdit(QStringLiteral("Enter Residue ID"), groupBox2);
    resStringText->setGeometry(3, 21, 253, 27);
    // The same validator type is attached to both fields, with the numbers 30 here and 1 for the
    // chain ID.
    resStringText->setValidator(new ui::MaxLengthValidator(resStringText, 30));
    chainIDBox = new QLineEdit(QStringLiteral("Enter Chain ID"), groupBox2);
    chainIDBox->setGeometry(262, 23, 130, 27);
    chainIDBox->setValidator(new ui::MaxLengthValidator(chainIDBox, 1));
    performSearch = button(groupBox2, QStringLiteral("Colour Residue..."), 3, 56, 175, 27);
    removeRes = button(groupBox2, QStringLiteral("Revert residue colour to CPK"), 184, 56, 208, 27);
    removeAll = button(groupBox2, QStringLiteral("Colour all residues with CPK colouring"), 398, 21, 113, 62);
    displayChainList = button(groupBox2, QStringLiteral("Display Chain list"), 514, 21, 65, 62);
    residueListBox = new QPlainTextEdit(groupBox2);
    residueListBox->setGeometry(585, 18, 221, 97);
    // Read-only with a vertical scroll bar always shown, so the field's width stays the same
    // whether or not the list fits.
    residueListBox->setReadOnly(true);
    residueListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    resultsString = new QLineEdit(groupBox2);
    resultsString->setGeometry(3, 88, 576, 27);
    // Read-only, so it shows results without taking input.
    resultsString->setReadOnly(true);
}

void Form1::buildRecordingPage()
{
    // The one page made without a scroll area.
    auto* page = addPage(tabControl1, "Recording", false);
    recordingTab = page;

    recordGroupBox = group(page, "Export Trajectory Data", 0, 0, 321, 124, false);
    page->dock(recordGroupBox, Dock::Left);
    startRecordButton = button(recordGroupBox, QStringLiteral("Start, F6"), 6, 26, 92, 27);
    recordInterval = label(recordGroupBox, QStringLiteral("Interval (s):"), 101, 31);
    // Both interval fields start at 0.03 within numeric()'s 0 to 10 range.
    recordTimeInterval = numeric(recordGroupBox, 176, 26, 49, 27, 0.03);
    recordSampleCount = label(recordGroupBox, QStringLiteral("No. of Samples: 0000"), 104, 60);
    saveRecordData = button(recordGroupBox, QStringLiteral("Save Data"), 6, 60, 92, 52);
    resetRecordData = button(recordGroupBox, QStringLiteral("Reset"), 107, 87, 56, 25);
    showTrajectory = check(recordGroupBox, QStringLiteral("Show Trajectory"), 176, 92);

    groupBox11 = group(page, "Export Images or Movies", 324, 3, 493, 124, false);
    exportImages = check(groupBox11, QStringLiteral("Export to PNGs"), 6, 26);
    // Movie export is checked at start; PNG export is not.
    exportMovie = check(groupBox11, QStringLiteral("Export to WMV"), 134, 26, true);
    startRecordingImages = button(groupBox11, QStringLiteral("Start, F11"), 6, 50, 92, 27);
    resetImages = button(groupBox11, QStringLiteral("Reset"), 104, 50, 65, 27);
    label(groupBox11, QStringLiteral("Interval (s):"), 175, 55);
    recordImageCaptureInterval = numeric(groupBox11, 259, 50, 49, 27, 0.03);
    syncTraj = check(groupBox11, QStringLiteral("Sync. with Trajectory"), 6, 83);
    recordImageSamplesCount = label(groupBox11, QStringLiteral("No. of Samples: 0000"), 170, 84);
    showVideoCapture = check(groupBox11, QStringLiteral("Show Capture Area"), 327, 15);
    captureWidth = label(groupBox11, QStringLiteral("Capture width: 0000"), 334, 37);
    captureHeight = label(groupBox11, QStringLiteral("Capture height: 0000"), 329, 55);
    fittowindow = button(groupBox11, QStringLiteral("Fit capture area to window"), 332, 74, 135, 47);

    // The standard style for the recording check boxes; the counters grow with their numbers.
    for (QLabel* l : {recordSampleCount, recordImageSamplesCount, captureWidth, captureHeight})
        l->resize(l->width() + 40, l->height());
}

void Form1::connectHandlers()
{
    connect(openToolStripMenuItem, &QAction::triggered, this, &Form1::openToolStripMenuItem_Click);
    connect(modifyProbeSizeToolStripMenuItem, &QAction::triggered, this,
            &Form1::modifyProbeSizeToolStripMenuItem_Click);
    connect(saveAsToolStripMenuItem, &QAction::triggered, this, &Form1::saveAsToolStripMenuItem_Click);
    connect(exitToolStripMenuItem, &QAction::triggered, this, &Form1::exitToolStripMenuItem_Click);
    connect(contentsToolStripMenuItem, &QAction::triggered, this, &Form1::contentsToolStripMenuItem_Click);
    connect(indexToolStripMenuItem, &QAction::triggered, this, &Form1::indexToolStripMenuItem_Click);
    connect(searchToolStripMenuItem, &QAction::triggered, this, &Form1::searchToolStripMenuItem_Click);
    connect(aboutToolStripMenuItem, &QAction::triggered, this, &Form1::aboutToolStripMenuItem_Click);

    // QPushButton::clicked carries a bool that the zero-argument handlers ignore, which Qt allows.
    const auto clicked = [this](QPushButton* b, void (Form1::*handler)()) {
        connect(b, &QPushButton::clicked, this, handler);
    };
    // Check boxes report every change, also the program's own, as the handlers expect.
    const auto changed = [this](QCheckBox* c, void (Form1::*handler)()) {
        connect(c, &QCheckBox::toggled, this, handler);
    };
    const auto scrolled = [this](QSlider* s, void (Form1::*handler)()) {
        // valueChanged fires for any change: dragging, keys, clicks on the groove and setValue()
        // from code.
        connect(s, &QSlider::valueChanged, this, handler);
        s->installEventFilter(this);  // the wheel over a track bar goes to its own handler
    };

    clicked(zoomViewIn, &Form1::zoomViewIn_Click);
    clicked(zoomViewOut, &Form1::zoomViewOut_Click);
    clicked(resetAll, &Form1::resetAll_Click);
    changed(render3DMode2, &Form1::render3DMode2_CheckedChanged);
    changed(swapEyes2, &Form1::swapEyes2_CheckedChanged);
    changed(slabMode, &Form1::slabMode_CheckedChanged);
    scrolled(slabSlider, &Form1::slabSlider_Scroll);

    changed(basicLighting, &Form1::basicLighting_CheckedChanged);
    changed(toggleShadows, &Form1::toggleShadows_CheckedChanged);
    changed(showBackbone, &Form1::showBackbone_CheckedChanged);
    clicked(chooseBackgroundColor, &Form1::chooseBackgroundColor_Click);
    clicked(colourChains, &Form1::colourChains_Click);
    changed(showHapticLight, &Form1::showHapticLight_CheckedChanged);
    changed(displayProbeShadow, &Form1::displayProbeShadow_CheckedChanged);
    changed(showProteinShadow, &Form1::showProteinShadow_CheckedChanged);
    changed(showbaseplane, &Form1::showbaseplane_CheckedChanged);
    scrolled(basePlaneTrackBar, &Form1::basePlaneTrackBar_Scroll);
    changed(toggleWater, &Form1::toggleWater_CheckedChanged);
    changed(toggleHydro, &Form1::toggleHydro_CheckedChanged);
    clicked(increaseResolution, &Form1::increaseResolution_Click);
    clicked(reduceResolution, &Form1::reduceResolution_Click);
    changed(hapticsOnOff, &Form1::hapticsOnOff_CheckedChanged);
    changed(hapticsTranslate, &Form1::hapticsTranslate_CheckedChanged);
    changed(haptics2D, &Form1::haptics2D_CheckedChanged);
    changed(showDeviceDirection, &Form1::showDeviceDirection_CheckedChanged);
    changed(showProbeCamera, &Form1::showProbeCamera_CheckedChanged);

    changed(showResidueBeingTouched, &Form1::showResidueBeingTouched_CheckedChanged);
    changed(showResidueLabels, &Form1::showResidueLabels_CheckedChanged);
    changed(labelResCloseToProbe, &Form1::labelResCloseToProbe_CheckedChanged);
    changed(sortLabels, &Form1::sortLabels_CheckedChanged);
    scrolled(percentageResidues, &Form1::percentageResidues_Scroll);
    clicked(fontSizeSmall, &Form1::fontSizeSmall_Click);
    clicked(fontSizeMedium, &Form1::fontSizeMedium_Click);
    clicked(fontSizeLarge, &Form1::fontSizeLarge_Click);
    clicked(performSearch, &Form1::performSearch_Click);
    clicked(removeRes, &Form1::removeRes_Click);
    clicked(removeAll, &Form1::removeAll_Click);
    clicked(displayChainList, &Form1::displayChainList_Click);

    clicked(startRecordButton, &Form1::startRecordButton_Click);
    clicked(saveRecordData, &Form1::saveRecordData_Click);
    clicked(resetRecordData, &Form1::resetRecordData_Click);
    changed(showTrajectory, &Form1::showTrajectory_CheckedChanged);
    changed(exportImages, &Form1::exportImages_CheckedChanged);
    changed(exportMovie, &Form1::exportMovie_CheckedChanged);
    clicked(startRecordingImages, &Form1::startRecordingImages_Click);
    clicked(resetImages, &Form1::resetImages_Click);
    changed(syncTraj, &Form1::syncTraj_CheckedChanged);
    changed(showVideoCapture, &Form1::showVideoCapture_CheckedChanged);
    clicked(fittowindow, &Form1::fittowindow_Click);
}

void Form1::layoutChildren()
{
    // Only the menu bar, progress bar and tab control are placed here. The canvas is not moved.
    const int w = width(), h = height();
    menuStrip1->setGeometry(0, 0, w, 24);
    // Docked at the bottom: the hidden progress bar under the tab control.
    int bottom = h;
    // isVisibleTo() tests the bar's own visibility relative to the window, so the result is right
    // even before the window is first shown.
    if (scaleProgressBar->isVisibleTo(this)) {
        scaleProgressBar->setGeometry(0, bottom - 30, w, 30);
        bottom -= 30;
    }
    // The tab control always keeps 159 pixels at the bottom. At the starting height of 667 it sits
    // at y = 508. With the progress bar shown, the bar takes y = 637 and the tab control moves up
    // to y = 478.
    tabControl1->setGeometry(0, bottom - 159, w, 159);
}

}  // namespace Qen
