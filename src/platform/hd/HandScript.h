// Timed hand positions and buttons that drive the simulated stylus.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace hd::sim {

struct HandSample {
    double time;        // seconds from the scheduler start
    double position[3]; // device mm
    int buttons;        // button bit mask
};

// What a script file may hold: bounds that keep its reading, its memory and its arithmetic sound.
inline constexpr size_t kMaxScriptBytes = size_t(32) << 20;
inline constexpr size_t kMaxScriptSamples = size_t(1) << 20;
inline constexpr double kMaxScriptTime = 1e6;       // s
inline constexpr double kMaxScriptPosition = 1000.0; // mm from the device origin on each axis
inline constexpr int kScriptButtonMask = 3;          // the stylus's two buttons

struct HandScript {
    std::vector<HandSample> samples; // by ascending time
    bool loop = false;               // repeat with the period of the last sample's time

    bool empty() const { return samples.empty(); }
    // Position interpolated linearly between samples; buttons of the latest sample at or before t.
    HandSample at(double t) const { return at(t, nullptr); }
    // The same; adds to `compared` how many sample times were compared with t (a bisection: about log2 of
    // their number, never a walk through them).
    HandSample at(double t, size_t* compared) const;
};

// Parses the script text; on failure returns false with the line and reason in `error` and leaves `script` as
// it was.
bool parseHandScript(const std::string& text, HandScript& script, std::string& error);
// Reads a regular file of at most kMaxScriptBytes and parses it.
bool loadHandScript(const std::string& path, HandScript& script, std::string& error);

} // namespace hd::sim
