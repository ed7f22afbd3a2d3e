// Controls of the simulated device: models, configuration from the environment, manual ticks, state.
#include "platform/hd/Simulator.h"

#include <cstdlib>

#include "platform/hd/Engine.h"

namespace hd::sim {

using detail::Engine;

// Names are matched exactly and in full, so "PHANTOM Device" shares the Premium 1.5 entry, while
// any other name, the empty name included, falls through to the generic entry at the end and keeps
// the name it was asked with.
ModelInfo modelInfo(const std::string& name)
{
    // Usable boxes in device mm around the device origin; the larger models reach less far down
    // than up, which is why the binding trims their Y range.
    if (name == "PHANTOM Omni")
        return {name, {-80, -60, -35, 80, 60, 35}, {-210, -110, -85, 210, 205, 130}, 3.3, 1.0};
    if (name == "PHANTOM Desktop")
        return {name, {-80, -65, -60, 80, 65, 60}, {-230, -120, -100, 230, 220, 140}, 7.9, 1.9};
    if (name == "PHANTOM Premium 1.5" || name == "PHANTOM Device")
        return {name, {-190, -130, -95, 190, 130, 95}, {-260, -150, -130, 260, 270, 200}, 8.5, 3.5};
    return {name, {-80, -60, -50, 80, 60, 50}, {-200, -110, -90, 200, 200, 130}, 6.0, 1.5};
}

// Starts from the defaults in Config, so a variable that is unset or empty changes nothing. "none"
// clears present but leaves the default model name in place. Any other value becomes the model as
// given, without a check against the names modelInfo knows.
Config configFromEnvironment(std::string* error)
{
    Config config;
    if (const char* model = std::getenv("TESSOMAR_HAPTIC_DEVICE"); model != nullptr && *model != '\0') {
        if (std::string(model) == "none")
            config.present = false;
        else
            config.model = model;
    }
    if (const char* path = std::getenv("TESSOMAR_HAPTIC_SCRIPT"); path != nullptr && *path != '\0') {
        std::string why;
        // scriptInUse turns true only when the file was read in full. Otherwise it stays false,
        // and handScripted reports the mouse as the hand's driver.
        if (loadHandScript(path, config.script, why)) {
            config.scriptInUse = true;
        } else {
            // Whatever loadHandScript left in the script before it failed is thrown away, so the
            // hand rests at the origin. The reason reaches the caller only when error is non-null,
            // and is dropped otherwise.
            config.script = HandScript{};
            if (error != nullptr)
                *error = why;
        }
    }
    return config;
}

std::string refusedScriptMessage(const std::string& why)
{
    return "TESSOMAR_HAPTIC_SCRIPT: " + why +
           "; the script is not used: the hand rests at the origin, and Shift with the mouse over the view moves it";
}

void configure(const Config& config) { Engine::instance().configure(config); }

// ensureConfigured runs before the lock, so the first call made without configure loads the
// environment configuration. The copy is then taken while e.mutex is held.
Config currentConfig()
{
    Engine& e = Engine::instance();
    e.ensureConfigured();
    std::lock_guard lock(e.mutex);
    return e.config;
}

bool handScripted()
{
    Engine& e = Engine::instance();
    e.ensureConfigured();
    std::lock_guard lock(e.mutex);
    return e.config.scriptInUse;
}

uint64_t runTicks(uint64_t n)
{
    Engine& e = Engine::instance();
    e.ensureConfigured();
    return e.runTicks(n);
}

// position must point to three doubles. From here on handOverride makes these values the hand
// target in place of any script, until the engine clears it.
void setHand(const double position[3], int buttons)
{
    Engine& e = Engine::instance();
    e.ensureConfigured();
    std::lock_guard lock(e.mutex);
    e.handOverride = true;
    for (int k = 0; k < 3; ++k)
        e.overrideHand[k] = position[k];
    e.overrideButtons = buttons;
}

void setDynamics(const StylusDynamics& dynamics)
{
    Engine& e = Engine::instance();
    e.ensureConfigured();
    std::lock_guard lock(e.mutex);
    e.dynamics = dynamics;
}

// Every field is read under one lock, so position, velocity, forces, buttons and tick all come
// from the same moment and match each other.
StylusState stylus()
{
    Engine& e = Engine::instance();
    e.ensureConfigured();
    std::lock_guard lock(e.mutex);
    const detail::Device& d = e.device;
    StylusState s{};
    for (int k = 0; k < 3; ++k) {
        s.position[k] = d.latchedPosition[k];
        s.velocity[k] = d.latchedVelocity[k];
        s.hand[k] = d.hand[k];
        s.appliedForce[k] = d.appliedForce[k];
    }
    s.buttons = d.latchedButtons;
    s.forceCommanded = d.lastFrameCommanded;
    s.forceOutputEnabled = d.forceOutput;
    s.tick = e.tickCount;
    return s;
}

// The log is emptied when logging is turned on and again when it is turned off. The log has its
// own logMutex, separate from e.mutex, and this call does not force configuration.
void setCallLogging(bool on)
{
    Engine& e = Engine::instance();
    std::lock_guard lock(e.logMutex);
    e.log.clear();
    e.logging = on;
}

// Swapping with an empty vector hands over the log and empties it in one step under the lock, and
// the logging switch stays as it was.
std::vector<std::string> takeCallLog()
{
    Engine& e = Engine::instance();
    std::lock_guard lock(e.logMutex);
    std::vector<std::string> out;
    out.swap(e.log);
    return out;
}

// Turning recording on or off discards earlier intervals. 1 << 16 reserves 65536 entries, about 65
// s of ticks at 1 kHz, before the vector has to grow.
void setIntervalRecording(bool on)
{
    Engine& e = Engine::instance();
    std::lock_guard lock(e.mutex);
    e.intervals.clear();
    e.recordIntervals = on;
    if (on)
        e.intervals.reserve(1 << 16);
}

std::vector<double> takeIntervals()
{
    Engine& e = Engine::instance();
    std::lock_guard lock(e.mutex);
    std::vector<double> out;
    out.swap(e.intervals);
    return out;
}

} // namespace hd::sim
