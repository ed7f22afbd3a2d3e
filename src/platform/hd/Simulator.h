// The simulated haptic device behind the HD layer: configuration, clocks, stylus dynamics, test controls.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/hd/HandScript.h"

namespace hd::sim {

enum class Clock {
    RealTime, // a servo thread ticking at 1 kHz on std::chrono::steady_clock
    Manual,   // the servo thread runs only the ticks that runTicks asks for, as fast as it can
};

struct Faults {
    bool failDefaultOpen = false; // hdInitDevice(HD_DEFAULT_DEVICE) reports HD_DEVICE_FAULT
    bool failNamedOpen = false;   // hdInitDevice("Omni1") reports HD_DEVICE_FAULT
    bool failEnable = false;      // hdEnable(HD_FORCE_OUTPUT) fails
    bool failSchedule = false;    // hdScheduleAsynchronous fails
    bool failStart = false;       // hdStartScheduler fails
    std::optional<std::string> modelName; // reported by hdGetString(HD_DEVICE_MODEL_TYPE) instead
    bool nullModelName = false;   // hdGetString(HD_DEVICE_MODEL_TYPE) returns null
    // Tick number (1 = first tick after the scheduler started) in which the servo thread stalls for
    // stallSeconds right after its first reading of the performance counter; 0 = never. The stall is
    // a jump of the counter, so tests need not wait for it.
    uint64_t stallTick = 0;
    double stallSeconds = 0.0;
};

struct Config {
    std::string model = "PHANTOM Omni";
    bool present = true;     // false: no device can be opened ("none")
    HandScript script;       // hand path; empty holds the hand at the device origin
    bool scriptInUse = false; // a hand script was given and read: it, not the view's mouse, moves the hand
    Clock clock = Clock::RealTime;
    bool pinned = false;     // the stylus sits exactly at the hand target, forces move nothing
    Faults faults;
};

// Stylus: a point mass on a damped spring to the hand target, pushed by the applied force.
struct StylusDynamics {
    double mass = 0.1;              // kg, stylus and grip
    double handStiffness = 0.05;    // N/mm
    double handDamping = 0.004;     // N s/mm, on the velocity relative to the hand
};

struct ModelInfo {
    std::string name;
    double usableWorkspace[6]; // min x, y, z, max x, y, z, mm
    double maxWorkspace[6];
    double nominalMaxForce;     // N
    double nominalMaxStiffness; // N/mm
};

// Workspace and limits of a model name; unknown names get a generic desktop device.
ModelInfo modelInfo(const std::string& name);

// Reads TESSOMAR_HAPTIC_DEVICE (model name, default "PHANTOM Omni", "none" = no device) and
// TESSOMAR_HAPTIC_SCRIPT (hand script file). A script that cannot be read is reported in `error`
// and leaves the hand at rest, for the view's mouse to move.
Config configFromEnvironment(std::string* error = nullptr);
// What the program prints for a refused script: why, and what moves the hand instead.
std::string refusedScriptMessage(const std::string& why);

// Replaces the configuration: stops the scheduler, unschedules every callback and closes every device.
// Until the first call the configuration comes from the environment.
void configure(const Config& config);
Config currentConfig();
// Whether the configured hand follows a script; false when none was given or it was refused.
bool handScripted();

// Manual clock: runs up to n ticks on the servo thread and returns how many ran (fewer when the
// scheduler is stopped meanwhile, 0 when it is not running or the clock is real-time).
uint64_t runTicks(uint64_t n);

// Hand target from now on (the view's mouse, or a test); replaces the script.
void setHand(const double position[3], int buttons);
void setDynamics(const StylusDynamics& dynamics);

struct StylusState {
    double position[3];
    double velocity[3];
    double hand[3];
    int buttons;
    double appliedForce[3];  // force the device puts out until the next frame end
    bool forceCommanded;     // the last frame set HD_CURRENT_FORCE
    bool forceOutputEnabled;
    uint64_t tick;           // ticks since the scheduler was first started in this configuration
};
StylusState stylus();

// Every HD call made, in order, from any thread ("hdGetDoublev(HD_CURRENT_POSITION)" and so on).
void setCallLogging(bool on);
std::vector<std::string> takeCallLog();

// Tick-start intervals of the servo thread in microseconds, recorded while on.
void setIntervalRecording(bool on);
std::vector<double> takeIntervals();

} // namespace hd::sim
