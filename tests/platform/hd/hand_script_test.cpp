// Hand scripts: which files are read, which values are taken, and a lookup that stays cheap for long scripts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/hd/HandScript.h"
#include "platform/hd/Simulator.h"
#include "support/EnvGuard.h"
#include "support/ScratchDir.h"
#include "support/WaitFor.h"

using namespace hd;

namespace {

// What one load from the environment reports: the error text, and whether the configuration came
// back with no script.
struct Refusal {
    std::string error;
    bool rested; // the configuration from the environment holds no script
};

// Loads the script from the environment, as the program does, on another thread: a blocking open fails the
// test instead of hanging it.
Refusal loadFromEnvironment(const std::string& path)
{
    // The path reaches configFromEnvironment only through this variable, as it does in the
    // program.
    testsupport::EnvGuard script("TESSOMAR_HAPTIC_SCRIPT", path);
    std::atomic<bool> done{false};
    Refusal out;
    // The thread captures out and done by reference, so it must be joined before this function
    // returns.
    std::thread reader([&] {
        sim::Config c = sim::configFromEnvironment(&out.error);
        // Counts as rested only when the script has no samples and is not marked in use; a refusal
        // must give both.
        out.rested = c.script.empty() && !c.scriptInUse;
        done = true;
    });
    // waitFor returns false if done has not turned true within its wait, which is how a reader
    // stuck in open shows.
    const bool finished = testsupport::waitFor([&] { return done.load(); });
    if (!finished) { // a writer lets a reader blocked in open go on
        // O_NONBLOCK keeps this open from blocking in turn; if no reader waits on a FIFO it fails,
        // and fd < 0 is simply left alone.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    // The join comes before the expectation so a blocked open is reported as a failure naming the
    // path, not as a hang.
    reader.join();
    EXPECT_TRUE(finished) << path << ": the open blocked";
    return out;
}

} // namespace

TEST(HandScriptFile, OnlyARegularFileWithinTheSizeLimitIsRead)
{
    const testsupport::ScratchDir dir("script");
    const std::string fifo = dir.file("fifo");
    // A FIFO's open blocks until a writer appears, which is the case loadFromEnvironment must
    // unblock.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.file("folder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // Sparse: no disk is used, and the size alone must refuse it before anything is read.
    const std::string oversized = dir.write("oversized.txt", "");
    // One byte over kMaxScriptBytes; the refusal must come from the size alone.
    ASSERT_EQ(::truncate(oversized.c_str(), off_t(sim::kMaxScriptBytes) + 1), 0);
    const std::string atLimit = dir.write("at-limit.txt", "");
    ASSERT_EQ(::truncate(atLimit.c_str(), off_t(sim::kMaxScriptBytes)), 0);

    struct Case {
        std::string path;
        std::string says;
    };
    const Case cases[] = {
        {folder, "is a directory, not a regular file"},
        {fifo, "is a FIFO, not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
        {"/dev/null", "is a device, not a regular file"},
        {oversized, "is larger than " + std::to_string(sim::kMaxScriptBytes) + " bytes"},
        {atLimit, ": line 1: \"????"}, // read, and refused for its NUL bytes, shown as such
        {dir.file("missing.txt"), "cannot open "},
    };
    for (const Case& c : cases) {
        const Refusal r = loadFromEnvironment(c.path);
        // Every refusal must name both its reason and the path, and leave the configuration
        // without a script.
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.path << ": " << r.error;
        EXPECT_NE(r.error.find(c.path), std::string::npos) << r.error;
        EXPECT_TRUE(r.rested) << c.path;
    }

    // A valid one-line script gives no error, and the configuration holds it.
    const std::string good = dir.write("good.txt", "0 1 2 3\n");
    const Refusal r = loadFromEnvironment(good);
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.rested);
}

TEST(HandScriptFile, AFileReadsAsItsTextWhereverItsLinesMeetTheReadsBlocks)
{
    // The file is read in blocks of a MiB: line ends, CR LF pairs and samples placed across a block's end, and
    // lines longer than a block, give the samples and the line numbers of the text parsed whole.
    const testsupport::ScratchDir dir("script");
    // 1 MiB, 1048576 bytes, the block size the file reader is stated to use.
    const size_t block = size_t(1) << 20;
    std::vector<std::string> texts;
    // For block - 1 the CR ends one block and its LF starts the next; for block the pair starts
    // the second block; 3 * block + 1 gives a line longer than three blocks.
    for (const size_t end : {block - 5, block - 2, block - 1, block, block + 1, 3 * block + 1}) {
        const std::string comment = "#" + std::string(end - 1, 'x'); // its line end starts at byte `end`
        const std::string samples = "\r\n0 1 2 3\r\n1 2 3 4 1\r2 0 0 0\n";
        texts.push_back(comment + samples);
        texts.push_back(comment + samples + "1.5 0 0 0\n"); // times decrease on line 5
        texts.push_back(comment + samples + "loop");           // no line end at the end
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string path = dir.write("script" + std::to_string(i) + ".txt", texts[i]);
        sim::HandScript fromText, fromFile;
        std::string textError, fileError;
        // The text parse is the reference: the file load must accept or refuse the same texts.
        const bool parsed = sim::parseHandScript(texts[i], fromText, textError);
        EXPECT_EQ(sim::loadHandScript(path, fromFile, fileError), parsed) << i << ": " << fileError;
        if (!parsed) {
            EXPECT_EQ(textError, "line 5: times must not decrease") << i;
            // A file's error is the text parser's message prefixed by the path and ": ".
            EXPECT_EQ(fileError, path + ": " + textError) << i;
            continue;
        }
        EXPECT_EQ(fromFile.loop, fromText.loop) << i;
        ASSERT_EQ(fromFile.samples.size(), 3u) << i;
        ASSERT_EQ(fromText.samples.size(), 3u) << i;
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(fromFile.samples[k].time, double(k)) << i;
            EXPECT_EQ(fromFile.samples[k].position[0], fromText.samples[k].position[0]) << i;
            EXPECT_EQ(fromFile.samples[k].buttons, fromText.samples[k].buttons) << i;
        }
    }
}

TEST(HandScript, EveryValueIsCheckedAndARefusalNamesItsLine)
{
    struct Case {
        const char* text;
        const char* says; // nullptr: accepted
    };
    const Case cases[] = {
        {"0 1e308 0 0\n", "line 1: positions must be finite and from -1000 to 1000 mm"},
        {"0 0 0 0\n1 -1e308 0 0\n", "line 2: positions must be finite"},
        {"0 0 0 1000.5\n", "line 1: positions must be finite"},
        {"0 inf 0 0\n", "line 1: positions must be finite"},
        {"0 0 -inf 0\n", "line 1: positions must be finite"},
        {"0 0 nan 0\n", "line 1: positions must be finite"},
        {"0 1e400 0 0\n", "line 1: \"1e400\" is out of range"},
        {"-1 0 0 0\n", "line 1: the time must be from 0 to 1000000 s"},
        {"-0.001 0 0 0\n", "line 1: the time must be"},
        {"1000000.5 0 0 0\n", "line 1: the time must be"},
        {"inf 0 0 0\n", "line 1: the time must be"},
        {"nan 0 0 0\n", "line 1: the time must be"},
        {"0 0 0 0\n1 0 0 0\n0.5 0 0 0\n", "line 3: times must not decrease"},
        {"0 0 0 0\r\n1 0 0 0\r\n0.5 0 0 0\r\n", "line 3: times must not decrease"},
        {"0 0 0 0\r1 0 0 0\r0.5 0 0 0\r", "line 3: times must not decrease"},
        {"0 0 0 0 4\n", "line 1: buttons must be a whole number from 0 to 3"},
        {"0 0 0 0 8\n", "line 1: buttons must be"},
        {"0 0 0 0 -1\n", "line 1: buttons must be"},
        {"0 0 0 0 1.5\n", "line 1: buttons must be"},
        {"0 0 0 0 0x1\n", "line 1: buttons must be"},
        {"0 0 0 0 99999999999\n", "line 1: buttons must be"},
        {"0 0,5 0 0\n", "line 1: \"0,5\" is not a number"},
        {"0 1 2\n", "line 1: expected: time x y z [buttons]"},
        {"0 0 0 0 1 extra\n", "line 1: unexpected text \"extra\""},
        {"0 1000 -1000 0 3\n1000000 0 0 -1000\n", nullptr},
        {"+0.5 +1 .5 1e2 2\n0.5 0 0 0\n", nullptr},
        {"\t0 0 0 0 # at rest\n\n   \n# only a comment\n", nullptr},
    };
    for (const Case& c : cases) {
        sim::HandScript s;
        // A sample at time 7 is preloaded so a refused parse can be seen to leave the earlier
        // script untouched.
        s.samples = {{7.0, {1, 2, 3}, 1}};
        std::string error;
        // 1e308 is finite yet beyond the 1000 mm limit, while 1e400 overflows a double and gets
        // its own message; CR-only line ends count lines like LF.
        const bool ok = sim::parseHandScript(c.text, s, error);
        if (c.says == nullptr) {
            EXPECT_TRUE(ok) << c.text << ": " << error;
            continue;
        }
        EXPECT_FALSE(ok) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
        // Parsing must commit only on success; a partly parsed script must not replace s.
        ASSERT_EQ(s.samples.size(), 1u) << "a refused script leaves the earlier one";
        EXPECT_EQ(s.samples[0].time, 7.0);
    }
}

TEST(HandScript, LoopIsAWordAloneOnItsLine)
{
    struct Case {
        const char* text;
        bool accepted;
        const char* says;
    };
    const Case cases[] = {
        {"loop\n0 0 0 0\n", true, ""},
        {"  loop\t\r\n0 0 0 0\n", true, ""},
        {"loop # from the start again\n", true, ""},
        {"0 0 0 0\nloop", true, ""},
        {"0 0 0 0\nloop forever please\n", false, "line 2: unexpected text \"forever\" after loop"},
        {"loop 2\n", false, "line 1: unexpected text \"2\" after loop"},
        {"loops\n", false, "line 1: \"loops\" is not a number"},
        {"LOOP\n", false, "line 1: \"LOOP\" is not a number"},
        {"Loop\n", false, "line 1: \"Loop\" is not a number"},
    };
    for (const Case& c : cases) {
        sim::HandScript s;
        std::string error;
        // loop is matched case-sensitively and must stand alone on its line, apart from white
        // space and a trailing comment; any other word is tried as a number.
        EXPECT_EQ(sim::parseHandScript(c.text, s, error), c.accepted) << c.text << ": " << error;
        if (c.accepted)
            EXPECT_TRUE(s.loop) << c.text;
        else
            EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
    }
}

TEST(HandScript, TheNumberOfSamplesIsBounded)
{
    std::string text;
    // Each sample line "0 0 0 0\n" is 8 bytes, plus room for the two lines appended later.
    text.reserve(sim::kMaxScriptSamples * 8 + 16);
    for (size_t i = 0; i < sim::kMaxScriptSamples; ++i)
        text += "0 0 0 0\n";
    sim::HandScript s;
    std::string error;
    ASSERT_TRUE(sim::parseHandScript(text, s, error)) << error;
    EXPECT_EQ(s.samples.size(), sim::kMaxScriptSamples);
    // The comment is line kMaxScriptSamples + 1, so the extra sample is on line kMaxScriptSamples
    // + 2.
    text += "# the next line is one too many\n0 0 0 0\n";
    EXPECT_FALSE(sim::parseHandScript(text, s, error));
    EXPECT_EQ(error, "line " + std::to_string(sim::kMaxScriptSamples + 2) + ": more than " +
                         std::to_string(sim::kMaxScriptSamples) + " samples");
}

TEST(HandScript, LookupComparesAboutLog2OfTheSamplesWhereverTheTime)
{
    // One sample a millisecond with x = its index, so any time's position is known.
    sim::HandScript s;
    const size_t n = sim::kMaxScriptSamples;
    s.samples.reserve(n);
    for (size_t i = 0; i < n; ++i)
        s.samples.push_back({double(i) * 0.001, {double(i % 1000), 0, 0}, int(i / 1000 % 2)});
    // With kMaxScriptSamples at 2^20, the last sample is index 1048575 at 1048.575 s, whose x is
    // 1048575 % 1000 = 575.
    const double period = s.samples.back().time;
    constexpr size_t kLog2 = 20; // of kMaxScriptSamples
    struct Probe {
        double t;
        double x;
        int buttons;
    };
    // 0.0005 lies halfway from x 0 to x 1, giving 0.5; 0.9995 lies between index 999 (x 999,
    // buttons 0) and 1000 (x 0, buttons 1), giving 499.5 and the earlier sample's buttons 0;
    // 524.2885 lies between indices 524288 and 524289, giving 288.5 and buttons 524 % 2 = 0.
    const Probe probes[] = {
        {0.0, 0.0, 0},       {0.0005, 0.5, 0},        {0.9995, 999.0 * 0.5, 0}, {1.0005, 0.5, 1},
        {524.2885, 288.5, 0}, {period, 575.0, 0},      {period + 1.0, 575.0, 0},
    };
    for (const bool loop : {false, true}) {
        s.loop = loop;
        for (const Probe& p : probes) {
            size_t compared = 0;
            const sim::HandSample h = s.at(p.t, &compared);
            // A binary search over 2^20 samples needs at most 20 comparisons, plus one.
            EXPECT_LE(compared, kLog2 + 1) << p.t;
            // period + 1 wraps to 1.0 s, sample 1000, whose x is 0.
            if (loop && p.t > period) { // wraps to about 1 s, where x comes back to 0
                EXPECT_NEAR(h.position[0], 0.0, 1e-6);
            } else {
                EXPECT_NEAR(h.position[0], p.x, 1e-6) << p.t;
                EXPECT_EQ(h.buttons, p.buttons) << p.t;
            }
        }
    }
    // A servo's run through the script: the comparisons stay near log2 per tick, never near the sample count.
    s.loop = true;
    size_t compared = 0;
    // Three runs through the script every 7 ms: a lookup that scanned from the start would count
    // near the sample count per call.
    const size_t ticks = 3 * n;
    for (size_t tick = 0; tick < ticks; tick += 7)
        s.at(double(tick) * 0.001, &compared);
    EXPECT_LE(compared, (ticks / 7 + 1) * (kLog2 + 1));
}
