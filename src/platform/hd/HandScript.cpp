// Hand script: parsing (classic locale) and interpolation.
#include "platform/hd/HandScript.h"

#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>

namespace hd::sim {

HandSample HandScript::at(double t) const
{
    if (samples.empty())
        return HandSample{t, {0.0, 0.0, 0.0}, 0};
    const double period = samples.back().time;
    if (loop && period > 0.0 && t > period)
        t = std::fmod(t, period);
    if (!(t > samples.front().time)) {
        HandSample s = samples.front();
        s.time = t;
        return s;
    }
    for (size_t i = 1; i < samples.size(); ++i) {
        const HandSample& b = samples[i];
        if (t < b.time) {
            const HandSample& a = samples[i - 1];
            double span = b.time - a.time;
            double f = span > 0.0 ? (t - a.time) / span : 1.0;
            HandSample s{t, {}, a.buttons};
            for (int k = 0; k < 3; ++k)
                s.position[k] = a.position[k] + (b.position[k] - a.position[k]) * f;
            return s;
        }
    }
    HandSample s = samples.back();
    s.time = t;
    return s;
}

bool parseHandScript(const std::string& text, HandScript& script, std::string& error)
{
    HandScript out;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream in(line);
        in.imbue(std::locale::classic());
        std::string first;
        if (!(in >> first))
            continue;
        if (first == "loop") {
            out.loop = true;
            continue;
        }
        std::istringstream all(line);
        all.imbue(std::locale::classic());
        HandSample s{};
        if (!(all >> s.time >> s.position[0] >> s.position[1] >> s.position[2])) {
            error = "line " + std::to_string(number) + ": expected: time x y z [buttons]";
            return false;
        }
        std::string buttons, rest;
        if (all >> buttons) {
            std::istringstream b(buttons);
            b.imbue(std::locale::classic());
            if (!(b >> s.buttons) || b.peek() != std::char_traits<char>::eof()) {
                error = "line " + std::to_string(number) + ": buttons must be a whole number";
                return false;
            }
        }
        if (all >> rest) {
            error = "line " + std::to_string(number) + ": unexpected text \"" + rest + "\"";
            return false;
        }
        bool finite = std::isfinite(s.time) && std::isfinite(s.position[0]) && std::isfinite(s.position[1]) &&
                      std::isfinite(s.position[2]);
        if (!finite || s.time < 0.0 || s.buttons < 0) {
            error = "line " + std::to_string(number) + ": values must be finite, time and buttons not negative";
            return false;
        }
        if (!out.samples.empty() && s.time < out.samples.back().time) {
            error = "line " + std::to_string(number) + ": times must not decrease";
            return false;
        }
        out.samples.push_back(s);
    }
    script = std::move(out);
    return true;
}

bool loadHandScript(const std::string& path, HandScript& script, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!parseHandScript(text.str(), script, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace hd::sim
