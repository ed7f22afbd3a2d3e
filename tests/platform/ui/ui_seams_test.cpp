// The window layer's seams: resources beside the executable, one message sink, one clock, the GLX choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Resources.h"

namespace {

TEST(Resources, AreFoundBesideTheExecutableWhateverTheWorkingFolder)
{
    // /proc/self/exe gives the running binary on Linux independently of the code under test;
    // moving to / then shows that the answer does not follow the working folder.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path("/");
    EXPECT_EQ(ui::executableFolder(), exe.parent_path().string());
    // Backslashes in a resource name become slashes, and the name is joined to the executable's
    // folder.
    EXPECT_EQ(ui::resourcePath("Textures\\resizeWindowIcon.tga"),
              (exe.parent_path() / "Textures/resizeWindowIcon.tga").string());
    EXPECT_EQ(ui::resourcePath("fonts/arial.ttf"), (exe.parent_path() / "fonts/arial.ttf").string());
    // Puts the working folder back for later tests; a failed EXPECT above does not stop the test
    // from reaching this line.
    std::filesystem::current_path(before);
}

struct Sink final : ui::MessageSink {
    std::string last;
    void show(const std::string& text, const std::string& caption) override { last = caption + "|" + text; }
};

TEST(MessageSink, IsInstalledOnceAndThenReceivesEveryMessage)
{
    // Static because an installed sink stays in use after the test returns; the second install is
    // refused, and other never receives a message.
    static Sink sink, other;
    ASSERT_TRUE(ui::installMessageSink(sink));
    EXPECT_FALSE(ui::installMessageSink(other));
    ui::showMessage("SetPixelFormat Failed");
    // Without a caption the sink receives an empty one, hence the leading bar.
    EXPECT_EQ(sink.last, "|SetPixelFormat Failed");
    ui::showMessage("text", "caption");
    EXPECT_EQ(sink.last, "caption|text");
    EXPECT_TRUE(other.last.empty());
}

TEST(Clock, TheManualClockIsTheOnlyOneOnceInstalled)
{
    // Static for the same reason as the sink: the clock stays installed for the rest of the
    // process. Reads taken before installation come from a steady clock counting 1000000000 a
    // second.
    static ui::ManualClock manual, second;
    const int64_t a = ui::performanceCounter();
    const int64_t b = ui::performanceCounter();
    EXPECT_LE(a, b) << "the steady clock before any installation";
    EXPECT_EQ(ui::performanceFrequency(), 1000000000);
    ASSERT_TRUE(ui::installClock(manual));
    EXPECT_FALSE(ui::installClock(second));
    manual.set(500);
    EXPECT_EQ(ui::performanceCounter(), 500);
    manual.advanceSeconds(0.03);
    // 30000 counts for 0.03 seconds corresponds to 1000000 counts a second on the manual clock.
    EXPECT_EQ(ui::performanceCounter(), 500 + 30000);
    EXPECT_EQ(ui::performanceFrequency(), manual.frequency());
}

TEST(Platform, ForcesGlxAndKeepsAPlatformAlreadyChosen)
{
    // Starts from an offscreen platform, which forceGlx keeps while still setting the GL
    // integration.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("QT_XCB_GL_INTEGRATION");
    ui::forceGlx();
    EXPECT_STREQ(std::getenv("QT_XCB_GL_INTEGRATION"), "xcb_glx");
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
    // An unset platform, wayland and wayland-egl are each replaced by xcb.
    for (const char* start : {"", "wayland", "wayland-egl"}) {
        if (*start)
            setenv("QT_QPA_PLATFORM", start, 1);
        else
            unsetenv("QT_QPA_PLATFORM");
        ui::forceGlx();
        EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb") << start;
    }
}

}  // namespace
