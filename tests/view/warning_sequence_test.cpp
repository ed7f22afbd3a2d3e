// The device warnings: order, answers, the never-again box, and the frame timer ticking while one is open.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "haptics/HapticTypes.h"
#include "view/WarningSequence.h"

namespace {

// Runs WarningSequence against a host whose dialogs stay open until the test answers them. It
// checks the order in which device warnings open, what each answer does to the Errors flags, the
// reset calls, the never-again setting for the slow rate, and that timer ticks while a box is open
// change nothing. FakeHost records each call in a log and queues each answer callback, and
// answer() runs the oldest one, so a test drives the sequence one dialog at a time. waitingForUser
// is shared by reference with the sequence and must read true only while a box is open.
const char* nameOf(DeviceWarning w)
{
    switch (w) {
    case DeviceWarning::ForceExceeded: return "force";
    case DeviceWarning::VelocityExceeded: return "velocity";
    case DeviceWarning::RateTooSlow: return "slow";
    case DeviceWarning::SurfacePenetrated: return "penetration";
    }
    return "?";
}

// Dialogs that stay open until the test answers them, as the queued Qt dialogs do.
struct FakeHost : WarningHost {
    // Null unless the test wants the status log line to show whether the penetration flag was
    // still set.
    Errors* errors = nullptr;
    bool silenced = false;
    int status = 0; // force feedback
    std::vector<std::string> log;
    std::deque<std::function<void(int)>> open;
    // When set, openWarning answers at once from immediateAnswers, as a modal box would, instead
    // of queueing the callback.
    bool answerAtOnce = false;
    std::deque<int> immediateAnswers;

    bool slowRateSilenced() override { return silenced; }
    void openWarning(DeviceWarning w, std::function<void(int)> answer) override
    {
        log.push_back(std::string("open ") + nameOf(w));
        if (answerAtOnce) {
            const int r = immediateAnswers.front();
            immediateAnswers.pop_front();
            answer(r);
            return;
        }
        open.push_back(std::move(answer));
    }
    void restartHaptics() override { log.push_back("restart"); }
    void setReconfigureMolecule(int f) override
    {
        status = f;
        log.push_back("status " + std::to_string(f) +
                      (errors && errors->surfacePenetrated ? " (penetration set)" : ""));
    }
    void scaleProtein(float s, float o) override
    {
        log.push_back("scale " + std::to_string(int(s)) + " " + std::to_string(int(o)));
    }
    void resetALL() override { log.push_back("resetALL"); }

    void answer(int result)
    {
        // Answering with no dialog open is a test error.
        ASSERT_FALSE(open.empty());
        // The callback is moved out and popped before it runs, because running it may open the
        // next warning and push onto this same queue.
        auto a = std::move(open.front());
        open.pop_front();
        a(result);
    }
};

struct Flags {
    bool force, velocity, slow, penetration;
};

void set(Errors& e, Flags f)
{
    e.forceExceeded = f.force;
    e.velocityExceeded = f.velocity;
    e.rateTooSlow = f.slow;
    e.surfacePenetrated = f.penetration;
}

Flags get(const Errors& e) { return {e.forceExceeded, e.velocityExceeded, e.rateTooSlow, e.surfacePenetrated}; }

bool operator==(Flags a, Flags b)
{
    return a.force == b.force && a.velocity == b.velocity && a.slow == b.slow && a.penetration == b.penetration;
}

std::ostream& operator<<(std::ostream& os, Flags f)
{
    return os << f.force << f.velocity << f.slow << f.penetration;
}

// The calls that a reset answer produces, in order: restart the device, force feedback off, unit
// scale, reset everything, then force feedback on.
const std::vector<std::string> kReset = {"restart", "status 0", "scale 1 0", "resetALL", "status 1"};

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(WarningSequence, SequencesOfOneIdleStep)
{
    struct Case {
        const char* name;
        Flags before;
        bool silenced;
        std::vector<int> answers; // one per warning opened, in order
        std::vector<std::string> log;
        Flags after;
    };
    // Flags read force, velocity, slow, penetration, and warnings open one at a time in that
    // order. Answer 1 clears the shown flag. Answer 2 runs the reset on force, velocity or
    // penetration, but on the slow-rate box it only closes it and leaves the flag.
    const Case cases[] = {
        {"two flags, force before velocity", {true, true, false, false}, false, {1, 1},
         {"open force", "open velocity"}, {false, false, false, false}},
        {"all four in order", {true, true, true, true}, false, {1, 1, 1, 1},
         {"open force", "open velocity", "open slow", "open penetration"}, {false, false, false, false}},
        {"reset on force", {true, false, false, false}, false, {2},
         concat({{"open force"}, kReset}), {false, false, false, false}},
        {"reset on velocity, then the next flag", {false, true, true, false}, false, {2, 1},
         concat({{"open velocity"}, kReset, {"open slow"}}), {false, false, false, false}},
        {"reset on penetration clears its flag right after the restart", {false, false, false, true}, false, {2},
         {"open penetration", "restart", "status 0", "scale 1 0", "resetALL", "status 1"},
         {false, false, false, false}},
        {"slow rate OK", {false, false, true, false}, false, {1}, {"open slow"}, {false, false, false, false}},
        {"slow rate closed otherwise keeps its flag", {false, false, true, true}, false, {2, 1},
         {"open slow", "open penetration"}, {false, false, true, false}},
        {"never again: nothing shown, flag kept", {false, false, true, false}, true, {}, {},
         {false, false, true, false}},
        {"never again skips to the next flag", {true, false, true, true}, true, {1, 1},
         {"open force", "open penetration"}, {false, false, true, false}},
        {"no flag", {false, false, false, false}, false, {}, {}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Errors errors;
        set(errors, c.before);
        FakeHost host;
        // With errors attached, each status line shows whether penetration was still set; in the
        // penetration reset case it is already clear right after the restart.
        host.errors = &errors;
        host.silenced = c.silenced;
        bool waitingForUser = false;
        // The sequence updates the caller's flag later, from inside answers, so the host and the
        // flag must outlive it.
        WarningSequence warnings(host, waitingForUser);
        warnings.check(errors);
        // Each answer must find exactly one box open and the sequence waiting; the next box opens
        // only inside the answer.
        for (int a : c.answers) {
            ASSERT_TRUE(waitingForUser);
            ASSERT_EQ(host.open.size(), 1u);
            host.answer(a);
        }
        EXPECT_TRUE(host.open.empty());
        EXPECT_FALSE(waitingForUser);
        EXPECT_EQ(host.log, c.log);
        EXPECT_EQ(get(errors), c.after);
    }
}

TEST(WarningSequence, AnswersGivenAtOnceRunTheSameSequence)
{
    Errors errors;
    set(errors, {true, true, false, true});
    FakeHost host;
    host.answerAtOnce = true;
    // Answers 1, 2 and 1 go to force, velocity and penetration in turn; the velocity reset runs
    // inside its answer, and the sequence still goes on to penetration.
    host.immediateAnswers = {1, 2, 1};
    bool waitingForUser = false;
    WarningSequence warnings(host, waitingForUser);
    warnings.check(errors);
    EXPECT_EQ(host.log, concat({{"open force", "open velocity"}, kReset, {"open penetration"}}));
    EXPECT_FALSE(waitingForUser);
    EXPECT_EQ(get(errors), (Flags{false, false, false, false}));
}

TEST(WarningSequence, ResetTurnsForceFeedbackOn)
{
    // The reset ends with force feedback on, whether it was off or on before.
    for (int before : {0, 1}) {
        Errors errors;
        errors.forceExceeded = true;
        FakeHost host;
        host.status = before;
        bool waitingForUser = false;
        WarningSequence warnings(host, waitingForUser);
        warnings.check(errors);
        host.answer(kDialogCancel);
        EXPECT_EQ(host.status, 1) << before;
    }
}

TEST(WarningSequence, TicksWhileAWarningIsOpenChangeNothing)
{
    Errors errors;
    errors.forceExceeded = true;
    FakeHost host;
    bool waitingForUser = false;
    WarningSequence warnings(host, waitingForUser);
    warnings.check(errors);
    // The frame timer keeps ticking; the servo thread keeps reporting.
    for (int tick = 0; tick < 500; ++tick) {
        // A flag raised while a box is open is not shown until the open one is answered.
        if (tick == 100)
            errors.velocityExceeded = true;
        warnings.check(errors);
    }
    EXPECT_EQ(host.log, std::vector<std::string>{"open force"});
    EXPECT_TRUE(waitingForUser);
    // The open warning's flag stays set until its answer arrives.
    EXPECT_TRUE(errors.forceExceeded);
    host.answer(kDialogOK);
    // The velocity flag raised meanwhile is shown in the same sequence, as it would have been after a modal box.
    EXPECT_EQ(host.log, (std::vector<std::string>{"open force", "open velocity"}));
    host.answer(kDialogOK);
    EXPECT_FALSE(waitingForUser);
}

TEST(WarningSequence, SlowRateClosedComesBackAtTheNextIdleStep)
{
    Errors errors;
    errors.rateTooSlow = true;
    FakeHost host;
    bool waitingForUser = false;
    WarningSequence warnings(host, waitingForUser);
    warnings.check(errors);
    // Cancel closes the slow-rate box without clearing its flag, so the next check opens it again.
    host.answer(kDialogCancel);
    EXPECT_FALSE(waitingForUser);
    warnings.check(errors);
    EXPECT_EQ(host.log, (std::vector<std::string>{"open slow", "open slow"}));
    // OK clears the flag, so the following check shows nothing.
    host.answer(kDialogOK);
    warnings.check(errors);
    EXPECT_EQ(host.log.size(), 2u); // gone until the servo thread reports a slow tick again
    errors.rateTooSlow = true;
    // Once silenced, a newly raised slow flag is neither shown nor cleared.
    host.silenced = true;
    warnings.check(errors);
    EXPECT_EQ(host.log.size(), 2u);
    EXPECT_TRUE(errors.rateTooSlow);
}

TEST(WarningSequence, AbandonedWarningsAnswerIsIgnored)
{
    auto errors = std::make_unique<Errors>();
    errors->forceExceeded = true;
    errors->velocityExceeded = true;
    FakeHost host;
    bool waitingForUser = false;
    WarningSequence warnings(host, waitingForUser);
    warnings.check(*errors);
    // abandon stops the waiting at once, while the dialog that was opened is still queued in the
    // host.
    warnings.abandon();
    EXPECT_FALSE(waitingForUser);
    errors.reset(); // the device object is gone
    // The late answer is ignored: nothing more is logged, and the freed object's velocity flag is
    // never shown.
    host.answer(kDialogCancel);
    EXPECT_EQ(host.log, std::vector<std::string>{"open force"});
    EXPECT_FALSE(waitingForUser);

    Errors fresh;
    fresh.surfacePenetrated = true;
    // After abandon, the same sequence still serves a new check with new flags.
    warnings.check(fresh);
    host.answer(kDialogOK);
    EXPECT_FALSE(fresh.surfacePenetrated);
}

TEST(WarningSequence, Texts)
{
    EXPECT_STREQ(deviceWarningText(DeviceWarning::ForceExceeded),
                 "You have exceeded the maximum force for the device. Please do not press too hard.");
    EXPECT_STREQ(deviceWarningText(DeviceWarning::VelocityExceeded),
                 "You have exceeded the maximum velocity for the device. Please move the device more slowly.");
    EXPECT_STREQ(deviceWarningText(DeviceWarning::SurfacePenetrated),
                 "You have penetrated the surface of an Atom. Please move the device away from the protein.");
}

} // namespace
