// The function-key table: what each key does before and after the probe's first entry.
#include <gtest/gtest.h>

#include "app/KeyGate.h"

using Qen::KeyAction;
using Qen::KeyGate;
using Qen::KeyState;

namespace {

// Builds the state after the probe's first entry, with both recording buttons showing their start
// texts and the quality at 18. Each test starts from it and changes only the field it examines.
KeyState entered()
{
    KeyState s;
    s.firstEntry = true;
    s.trajectoryButton = "Start, F6";
    s.imageButton = "Start, F11";
    s.renderingQuality = 18;
    return s;
}

}  // namespace

TEST(KeyGate, BeforeTheFirstEntryOnlyF1Acts)
{
    KeyState s = entered();
    s.firstEntry = false;
    EXPECT_EQ(KeyGate::keyDown(1, false, s), KeyAction::HelpIndex);
    // F1 returns HelpIndex above, and all eleven keys F2 to F12 return None while firstEntry is
    // false.
    for (int k = 2; k <= 12; ++k)
        EXPECT_EQ(KeyGate::keyDown(k, false, s), KeyAction::None) << "F" << k;
}

TEST(KeyGate, AfterTheFirstEntryEachKeyHasItsAction)
{
    const KeyState s = entered();
    const struct {
        int key;
        // Key numbers 0 and 13 lie outside F1 to F12 and give None. F7 and F12 also give None
        // here, because both buttons still show their start texts.
        KeyAction action;
    } cases[] = {
        {1, KeyAction::HelpIndex},          {2, KeyAction::ToggleNavigation}, {3, KeyAction::ToggleForceFeedback},
        {4, KeyAction::ToggleBackbone},     {5, KeyAction::FastNavigation},   {6, KeyAction::StartTrajectory},
        {7, KeyAction::None},               {8, KeyAction::RestartHaptics},   {9, KeyAction::QualityDown},
        {10, KeyAction::QualityUp},         {11, KeyAction::StartCapture},    {12, KeyAction::None},
        {0, KeyAction::None},               {13, KeyAction::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyGate::keyDown(c.key, false, s), c.action) << "F" << c.key;
}

TEST(KeyGate, AnyModifierRefusesEveryKey)
{
    const KeyState s = entered();
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(KeyGate::keyDown(k, true, s), KeyAction::None) << "F" << k;
    // keyUp takes no state, and with a modifier even F5 gives None.
    EXPECT_EQ(KeyGate::keyUp(5, true), KeyAction::None);
}

TEST(KeyGate, RecordingKeysFollowTheButtonTexts)
{
    KeyState s = entered();
    s.trajectoryButton = "Stop, F7";
    s.imageButton = "Stop, F12";
    // With the stop texts the start keys F6 and F11 go quiet and F7 and F12 act, so the button
    // text alone decides which half of each pair works.
    EXPECT_EQ(KeyGate::keyDown(6, false, s), KeyAction::None);
    EXPECT_EQ(KeyGate::keyDown(7, false, s), KeyAction::StopTrajectory);
    EXPECT_EQ(KeyGate::keyDown(11, false, s), KeyAction::None);
    EXPECT_EQ(KeyGate::keyDown(12, false, s), KeyAction::StopCapture);
}

TEST(KeyGate, QualityKeysStopAtTheirLimits)
{
    KeyState s = entered();
    const struct {
        int quality;
        KeyAction f9, f10;
    } cases[] = {
        {18, KeyAction::QualityDown, KeyAction::QualityUp}, {20, KeyAction::QualityDown, KeyAction::None},
        {21, KeyAction::QualityDown, KeyAction::None},      {19, KeyAction::QualityDown, KeyAction::QualityUp},
        {6, KeyAction::QualityDown, KeyAction::QualityUp},  {5, KeyAction::None, KeyAction::QualityUp},
        {4, KeyAction::None, KeyAction::QualityUp},
    };
    // The cases show that F9 acts only above 5 (6 steps down, 5 and 4 refuse) and F10 only below
    // 20 (19 steps up, 20 and 21 refuse).
    for (const auto& c : cases) {
        s.renderingQuality = c.quality;
        EXPECT_EQ(KeyGate::keyDown(9, false, s), c.f9) << c.quality;
        EXPECT_EQ(KeyGate::keyDown(10, false, s), c.f10) << c.quality;
    }
}

TEST(KeyGate, ReleasingF5RestoresNormalSpeedAtAnyTime)
{
    // F5 gives NormalNavigation on release without any state, while releasing another key such as
    // F4 gives None.
    EXPECT_EQ(KeyGate::keyUp(5, false), KeyAction::NormalNavigation);
    EXPECT_EQ(KeyGate::keyUp(4, false), KeyAction::None);
}
