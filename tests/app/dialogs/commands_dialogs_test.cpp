/*
 * Drives each application dialog through its own modal loop and checks its title, fixed texts,
 * window flags and the result that each way of ending it gives, saving a screenshot along the way.
 * runWith queues the test's actions on a zero-delay timer, so they run only once ui::runModal has
 * entered the dialog's loop. The actions end the dialog by click, key or close, and the returned
 * code is compared with ui::OK or ui::Cancel. The help tests send file URLs to a UrlCatcher
 * instead of a browser and restore the handler before checking. The suite creates the Qt
 * application once, before any widget is built.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <functional>

#include "app/dialogs/About.h"
#include "app/dialogs/DeviceChooser.h"
#include "platform/ui/ModalRunner.h"
#include "app/dialogs/HelpClass.h"
#include "app/dialogs/InputDialog.h"
#include "app/dialogs/MoveableMessageBoxDialog.h"
#include "ScreenshotPath.h"
#include "support/QtApplication.h"
#include "surface/CapacityStop.h"

namespace {

// Runs the dialog modally and acts on it from inside its own event loop.
int runWith(QDialog& dialog, std::function<void()> act)
{
    // A zero-delay timer fires only when an event loop runs, so act starts after runModal has
    // shown the dialog. Calling act first would act on a hidden dialog, and the loop would then
    // wait with nothing left to end it. The dialog is the timer's context, so the lambda is not
    // called if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        // The dialog is made the active window before the key and mouse events of act reach it.
        dialog.activateWindow();
        act();
    });
    // The tests compare the value returned here with ui::OK or ui::Cancel.
    return ui::runModal(dialog);
}

class Dialogs : public testing::Test {
protected:
    // Runs once before the first test of the suite, so every dialog below has its application
    // object.
    static void SetUpTestSuite() { testsupport::qtApplication(); }
};

TEST_F(Dialogs, ProbeRadiusInputResults)
{
    {
        // Typed text followed by Return accepts the dialog, and getValue gives the text back
        // exactly as typed, unit included.
        MyNamespace::InputDialog d;
        EXPECT_EQ(d.windowTitle(), "Enter Probe Sphere Radius");
        EXPECT_EQ(runWith(d,
                          [&] {
                              QTest::keyClicks(d.txtInput, "2.5 A");
                              // The grab comes after typing, so the saved picture shows the
                              // entered text.
                              d.grab().save(screenshotPath("input-dialog.png"));
                              QTest::keyClick(d.txtInput, Qt::Key_Return);
                          }),
                  ui::OK);
        EXPECT_EQ(d.getValue(), "2.5 A");
    }
    {
        MyNamespace::InputDialog d;
        // Return on an empty field still accepts, and the value stays the empty string.
        EXPECT_EQ(runWith(d, [&] { QTest::keyClick(d.txtInput, Qt::Key_Return); }), ui::OK);
        EXPECT_EQ(d.getValue(), "");
    }
    // way 0 is the Cancel button, way 1 is Escape in the field, and way 2 is closing the window;
    // each must give Cancel and drop the typed 3.
    for (int way = 0; way < 3; ++way) {
        MyNamespace::InputDialog d;
        int result = runWith(d, [&] {
            QTest::keyClicks(d.txtInput, "3");
            if (way == 0)
                QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
            else if (way == 1)
                QTest::keyClick(d.txtInput, Qt::Key_Escape);
            else
                d.close();  // the frame's close box
        });
        // way is streamed into the message, so a failure names which way of cancelling broke.
        EXPECT_EQ(result, ui::Cancel) << way;
        EXPECT_EQ(d.getValue(), "") << way;
    }
}

TEST_F(Dialogs, ProbeRadiusInputHasItsIconFromTheResourceFolder)
{
    MyNamespace::InputDialog d;
    // The icon must sit in the Icons folder beside the test executable; if it is missing, the test
    // stops here instead of failing on the icon check below.
    ASSERT_TRUE(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/Icons/simple mol.ico"));
    // An icon whose file failed to load reports no available sizes.
    EXPECT_FALSE(d.windowIcon().availableSizes().isEmpty());
    auto labels = d.findChildren<QLabel*>();
    // Exactly one label is expected, and its text ends in the Å unit sign.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), QString::fromUtf8("Please Input in \u00c5:"));
}

TEST_F(Dialogs, DeviceChooserAnswers)
{
    {
        Qen::DeviceChooser d;
        EXPECT_EQ(d.windowTitle(), "DeviceChooser");
        runWith(d, [&] {
            d.grab().save(screenshotPath("device-chooser.png"));
            // Each device button ends the dialog and sets the string that getDeviceType returns;
            // the result code is not checked for these two.
            QTest::mouseClick(d.sensAbleButton, Qt::LeftButton);
        });
        EXPECT_EQ(d.getDeviceType(), "sensable");
    }
    {
        Qen::DeviceChooser d;
        runWith(d, [&] { QTest::mouseClick(d.novintButton, Qt::LeftButton); });
        EXPECT_EQ(d.getDeviceType(), "novint");
    }
    {
        Qen::DeviceChooser d;
        // Closing without choosing gives Cancel and leaves the device type at "No Device".
        EXPECT_EQ(runWith(d, [&] { d.close(); }), ui::Cancel);
        EXPECT_EQ(d.getDeviceType(), "No Device");
    }
}

TEST_F(Dialogs, MoveableMessageBoxHasNoCloseBoxAndEnterClosesIt)
{
    Qen::MoveableMessageBoxDialog d;
    EXPECT_EQ(d.windowTitle(), "Message Box Title");
    // The default text is the placeholder sentence repeated six times.
    EXPECT_EQ(d.messageTextField->text().count("Message text goes here."), 6);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
    d.setMessageTitle("List of Chains found in the PDB file");
    d.setMessageText("List of Chains: A, B, C.");
    d.setPictureVisibility(false);
    // The position is set before showing and must be unchanged after the modal run.
    d.move(100, 100);
    EXPECT_EQ(runWith(d,
                      [&] {
                          EXPECT_FALSE(d.pictureBox1->isVisible());
                          d.grab().save(screenshotPath("chain-list-box.png"));
                          QTest::keyClick(&d, Qt::Key_Return);
                      }),
              ui::OK);
    EXPECT_EQ(d.pos(), QPoint(100, 100));

    // A second box keeps its default settings, so its picture is expected to be visible.
    Qen::MoveableMessageBoxDialog withPicture;
    EXPECT_EQ(runWith(withPicture,
                      [&] {
                          EXPECT_TRUE(withPicture.pictureBox1->isVisible());
                          withPicture.grab().save(screenshotPath("moveable-message-box.png"));
                          QTest::mouseClick(withPicture.okbutton, Qt::LeftButton);
                      }),
              ui::OK);
    // After OK the dialog is hidden, not just left with a result.
    EXPECT_FALSE(withPicture.isVisible());
}

TEST_F(Dialogs, AboutBoxTexts)
{
    Qen::About about;
    EXPECT_EQ(about.windowTitle(), "");
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
    QStringList texts;
    for (QLabel* l : about.findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains("Software Version: 2.0"));
    // One support address: the capacity stop asks for the file to be sent where the About box says to write.
    const std::string address = "support@tessomar-orvu.example.org";
    // Both the capacity error text and the About box must carry the same contact address, so
    // changing either text alone fails one of these two checks.
    EXPECT_EQ(capacityErrorText(CapacityError::IntersectingAtoms),
              "Problem with loading file: Error 3.1, please email your pdb file to " + address +
                  " and quote this error message.");
    // On failure every label text is printed, joined by '|'.
    EXPECT_TRUE(texts.contains(QString::fromStdString("Contact: " + address))) << texts.join('|').toStdString();
    auto* box = about.findChild<QTextEdit*>();
    ASSERT_TRUE(box);
    // The description box is disabled, so its text can only be read.
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(box->toPlainText().startsWith("Tessomar Orvu is designed to allow users"));
    // With no push buttons, closing the window is the only way out, which is why the run below
    // expects Cancel.
    EXPECT_TRUE(about.findChildren<QPushButton*>().isEmpty());
    EXPECT_EQ(runWith(about,
                      [&] {
                          about.grab().save(screenshotPath("about-box.png"));
                          about.close();
                      }),
              ui::Cancel);
}

// Catches the help's file URLs instead of starting a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed over, in the order it arrived.
    QList<QUrl> urls;
public slots:
    // Registered by the name "open" in setUrlHandler, so it has to stay a slot that takes one
    // QUrl.
    void open(const QUrl& url) { urls << url; }
};

TEST_F(Dialogs, HelpOpensTheIndexAndTheContentsAsLocalFiles)
{
    UrlCatcher catcher;
    // From here until the unset below, any file: URL opened goes to catcher instead of a browser.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    HelpClass help;
    QStringList problems;
    help.reportProblem = [&](const QString& t) { problems << t; };
    help.showIndex_Click();
    help.showHelp_Click();
    // The handler is restored before the first ASSERT, so a failed assertion cannot leave it
    // installed for later tests.
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(problems.isEmpty()) << problems.join("; ").toStdString();
    // Exactly two URLs: the index first, then the contents, matching the order of the two clicks.
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_TRUE(catcher.urls[0].isLocalFile());
    EXPECT_EQ(catcher.urls[0].toLocalFile(), HelpClass::pagePath("index.html"));
    EXPECT_EQ(catcher.urls[1].toLocalFile(), HelpClass::pagePath("contents.html"));
}

TEST_F(Dialogs, MissingHelpPageGivesAMessage)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    HelpClass help;
    QStringList problems;
    help.reportProblem = [&](const QString& t) { problems << t; };
    // A page that does not exist must open no URL and must report exactly one problem naming the
    // page.
    help.openPage("no-such-page.html");
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(catcher.urls.isEmpty());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("no-such-page.html")) << problems[0].toStdString();
}

// Every help page exists and every local link of every page leads to a page (and anchor) that exists.
TEST_F(Dialogs, HelpPagesLinkToEachOther)
{
    QDir dir(QCoreApplication::applicationDirPath() + "/Help");
    QStringList pages = dir.entryList({"*.html"}, QDir::Files);
    ASSERT_TRUE(pages.contains("index.html"));
    ASSERT_TRUE(pages.contains("contents.html"));
    // Only values in double quotes are matched, for both href and id.
    QRegularExpression href("href=\"([^\"]+)\"");
    QRegularExpression id("id=\"([^\"]+)\"");
    QMap<QString, QStringList> anchors;
    QMap<QString, QString> texts;
    for (const QString& p : pages) {
        QFile f(dir.filePath(p));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        texts[p] = QString::fromUtf8(f.readAll());
        // Every page's ids are gathered before any link is checked, because a link may point to a
        // page later in the list.
        for (auto it = id.globalMatch(texts[p]); it.hasNext();)
            anchors[p] << it.next().captured(1);
    }
    QSet<QString> reached;
    for (const QString& p : pages) {
        for (auto it = href.globalMatch(texts[p]); it.hasNext();) {
            QString link = it.next().captured(1);
            // Web and mail links are skipped; only links to local files are followed.
            if (link.contains("://") || link.startsWith("mailto:"))
                continue;
            // "contents.html#probe" gives file "contents.html" and anchor "probe"; "#probe" gives
            // an empty file, meaning the same page; "index.html" gives an empty anchor.
            QString file = link.section('#', 0, 0), anchor = link.section('#', 1);
            if (file.isEmpty())
                file = p;
            EXPECT_TRUE(QFileInfo::exists(dir.filePath(file)))
                << p.toStdString() << " links to missing " << link.toStdString();
            if (!anchor.isEmpty()) {
                // anchors[file] is an empty list for a missing file, so an anchor link to a
                // missing page fails here as well.
                EXPECT_TRUE(anchors[file].contains(anchor)) << p.toStdString() << " -> " << link.toStdString();
            }
            // A link to itself counts too, so a page reached only from itself passes the check
            // below.
            reached << file;
        }
    }
    // Every page, index and contents included, must be the target of at least one local link.
    for (const QString& p : pages) {
        EXPECT_TRUE(reached.contains(p)) << p.toStdString() << " is linked from nowhere";
    }
    // Each topic is a case-insensitive substring of the index, so "Navigat" matches both Navigate
    // and Navigation.
    for (const char* topic : {"Opening a file", "probe", "Navigat", "Recording", "F1", "stylus.html"})
        EXPECT_TRUE(texts["index.html"].contains(topic, Qt::CaseInsensitive)) << topic;
}

// The index page as a plain HTML renderer shows it, to look at without a browser.
TEST_F(Dialogs, HelpIndexRendersWithoutABrowser)
{
    QTextBrowser browser;
    // A fixed size, so the saved pictures of both pages have the same dimensions.
    browser.resize(760, 900);
    browser.setSource(QUrl::fromLocalFile(HelpClass::pagePath("index.html")));
    // Each page's plain text must contain a phrase from its body before its picture is saved.
    EXPECT_TRUE(browser.toPlainText().contains("Probe radius"));
    EXPECT_TRUE(browser.grab().save(screenshotPath("help-index.png")));
    browser.setSource(QUrl::fromLocalFile(HelpClass::pagePath("contents.html")));
    EXPECT_TRUE(browser.toPlainText().contains("The simulated stylus"));
    EXPECT_TRUE(browser.grab().save(screenshotPath("help-contents.png")));
}

}  // namespace

#include "commands_dialogs_test.moc"
