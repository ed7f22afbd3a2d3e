// Timed hand positions and buttons that drive the simulated stylus.
#pragma once
#include <string>
#include <vector>

namespace hd::sim {

struct HandSample {
    double time;        // seconds from the scheduler start
    double position[3]; // device mm
    int buttons;        // button bit mask
};

struct HandScript {
    std::vector<HandSample> samples; // by ascending time
    bool loop = false;               // repeat with the period of the last sample's time

    bool empty() const { return samples.empty(); }
    // Position interpolated linearly between samples; buttons of the latest sample at or before t.
    HandSample at(double t) const;
};

// Parses the script text; on failure returns false with the line and reason in `error`.
bool parseHandScript(const std::string& text, HandScript& script, std::string& error);
bool loadHandScript(const std::string& path, HandScript& script, std::string& error);

} // namespace hd::sim
