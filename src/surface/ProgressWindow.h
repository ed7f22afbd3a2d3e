// The initial-processing progress window as the load pass drives it; the application shell implements it.
#pragma once
#include <string>
#include <vector>

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // Shows the window without waiting and repaints it at once: the UI thread stays busy afterwards.
    virtual void showWindow() = 0;
    virtual void setPBarMax(int max) = 0;
    virtual void setPBarStep(int step) = 0;
    virtual void setPBarValue(int value) = 0;
    // Advances the bar by its step, stopping at the maximum.
    virtual void performPBarStep() = 0;
};

class NullProgressWindow final : public ProgressWindow {
public:
    void showWindow() override {}
    void setPBarMax(int) override {}
    void setPBarStep(int) override {}
    void setPBarValue(int) override {}
    void performPBarStep() override {}
};

// Keeps every call in order and the bar as the window would show it (minimum 1, maximum 500, value 1 at first).
class RecordingProgressWindow final : public ProgressWindow {
public:
    std::vector<std::string> calls; // "show", "max N", "step N", "value N", "perform"
    int minimum = 1;
    int maximum = 500;
    int step = 10;
    int value = 1;
    int stepsPerformed = 0;

    void showWindow() override { calls.emplace_back("show"); }
    void setPBarMax(int max) override
    {
        calls.push_back("max " + std::to_string(max));
        maximum = max;
        if (value > maximum)
            value = maximum;
    }
    void setPBarStep(int newStep) override
    {
        calls.push_back("step " + std::to_string(newStep));
        step = newStep;
    }
    void setPBarValue(int newValue) override
    {
        calls.push_back("value " + std::to_string(newValue));
        value = newValue < minimum ? minimum : (newValue > maximum ? maximum : newValue);
    }
    void performPBarStep() override
    {
        calls.emplace_back("perform");
        ++stepsPerformed;
        value = value + step > maximum ? maximum : value + step;
    }
};
