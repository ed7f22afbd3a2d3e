// A fake of the device workspace hooks that records every call as text, for the view's input tests.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "view/input/NavigationHooks.h"

namespace viewtest {

// Each hook call appends one string to calls, in call order, so a test can compare the whole
// sequence with one vector equality. The three getters answer from the public fields toggle,
// translates and transform, which a test sets beforehand.
class RecordingHooks : public view::NavigationHooks {
public:
    std::vector<std::string> calls;
    bool toggle = false;
    bool translates = false;
    // Starts as the 4x4 identity, and getTransform returns it as it stands, so a test that wants a
    // turned or moved molecule assigns all sixteen values first.
    std::array<float, 16> transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    void mouseDownRotate(float x, float y) override { record("mouseDownRotate", x, y); }
    void updateMoleculePosition(float x, float y) override { record("updateMoleculePosition", x, y); }
    void mouseDownTranslate(float x, float y) override { record("mouseDownTranslate", x, y); }
    void mouseUpTranslate(float x, float y) override { record("mouseUpTranslate", x, y); }
    void updateMoleculeTranslation(float x, float y) override { record("updateMoleculeTranslation", x, y); }
    void scrollUp() override { calls.push_back("scrollUp"); }
    void scrollDown() override { calls.push_back("scrollDown"); }
    // Returns the armed toggle and then clears it. A toggle set once is therefore reported by the
    // first call only, and later calls return false until the test sets it again.
    bool checkToggle() override
    {
        calls.push_back("checkToggle");
        const bool t = toggle;
        toggle = false;
        return t;
    }
    void setTranslates(bool state) override
    {
        translates = state;
        calls.push_back(state ? "setTranslates(1)" : "setTranslates(0)");
    }
    bool getTranslates() override
    {
        calls.push_back("getTranslates");
        return translates;
    }
    void setTransformAmount(float amount) override { record("setTransformAmount", amount); }
    std::array<float, 16> getTransform() override
    {
        calls.push_back("getTransform");
        return transform;
    }

private:
    // %g prints 100 as "100" and 0.01 as "0.01", which gives the short texts the tests expect,
    // such as "mouseDownRotate(100,150)".
    void record(const char* name, float a, float b)
    {
        char text[96];
        std::snprintf(text, sizeof text, "%s(%g,%g)", name, double(a), double(b));
        calls.push_back(text);
    }
    void record(const char* name, float a)
    {
        char text[96];
        std::snprintf(text, sizeof text, "%s(%g)", name, double(a));
        calls.push_back(text);
    }
};

} // namespace viewtest
