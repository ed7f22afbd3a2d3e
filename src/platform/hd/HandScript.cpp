// Hand script: parsing (numbers as the classic locale writes them, whatever the global one) and interpolation.
#include "platform/hd/HandScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/hd/RegularFile.h"

namespace hd::sim {

HandSample HandScript::at(double t, size_t* compared) const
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
    // The first sample later than t: the servo asks every tick, so never a walk from the start.
    size_t lo = 1, hi = samples.size();
    size_t steps = 0;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        ++steps;
        if (samples[mid].time > t)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (compared != nullptr)
        *compared += steps;
    if (lo == samples.size()) {
        HandSample s = samples.back();
        s.time = t;
        return s;
    }
    const HandSample& a = samples[lo - 1];
    const HandSample& b = samples[lo];
    const double span = b.time - a.time;
    const double f = span > 0.0 ? (t - a.time) / span : 1.0;
    HandSample s{t, {}, a.buttons};
    for (int k = 0; k < 3; ++k)
        s.position[k] = a.position[k] + (b.position[k] - a.position[k]) * f;
    return s;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Up to `max` white-space separated words of a line; `count` is how many there were, even past `max`.
size_t splitWords(std::string_view line, std::string_view* words, size_t max)
{
    size_t count = 0, i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i == line.size())
            break;
        const size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (count < max)
            words[count] = line.substr(start, i - start);
        ++count;
    }
    return count;
}

enum class Number { Read, NotANumber, OutOfRange };

// A whole word as a number; a leading '+' is allowed, as stream input allows it.
Number readNumber(std::string_view word, double& value)
{
    if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+')
        word.remove_prefix(1);
    const char* end = word.data() + word.size();
    const auto [last, ec] = std::from_chars(word.data(), end, value);
    if (last != end)
        return Number::NotANumber;
    if (ec == std::errc::result_out_of_range)
        return Number::OutOfRange;
    return ec == std::errc() ? Number::Read : Number::NotANumber;
}

bool readButtons(std::string_view word, int& value)
{
    const char* end = word.data() + word.size();
    const auto [last, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && last == end && value >= 0 && value <= kScriptButtonMask;
}

std::string quoted(std::string_view word)
{
    constexpr size_t kShown = 40;
    std::string out = "\"";
    for (const char c : word.substr(0, kShown)) // the message goes to a terminal: no control bytes, no NUL
        out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
    if (word.size() > kShown)
        out += "...";
    return out + "\"";
}

} // namespace

bool parseHandScript(const std::string& text, HandScript& script, std::string& error)
{
    HandScript out;
    // Room for one sample a line at once: growing a long script's samples step by step costs more than parsing.
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    out.samples.reserve(std::min(lines, kMaxScriptSamples));
    size_t number = 0;
    size_t pos = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (pos < text.size()) {
        // A line ends at LF, CR or CR LF.
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end;
        if (pos < text.size())
            pos += text.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
        ++number;

        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        std::string_view words[6];
        const size_t count = splitWords(line, words, 6);
        if (count == 0)
            continue;
        if (words[0] == "loop") {
            if (count > 1)
                return fail("unexpected text " + quoted(words[1]) + " after loop, which stands alone on its line");
            out.loop = true;
            continue;
        }
        HandSample s{};
        double* values[4] = {&s.time, &s.position[0], &s.position[1], &s.position[2]};
        for (size_t k = 0; k < 4 && k < count; ++k) {
            const Number read = readNumber(words[k], *values[k]);
            if (read == Number::OutOfRange)
                return fail(quoted(words[k]) + " is out of range");
            if (read != Number::Read)
                return fail(quoted(words[k]) + " is not a number; expected: time x y z [buttons], or loop");
        }
        if (count < 4)
            return fail("expected: time x y z [buttons], or loop");
        if (count > 5)
            return fail("unexpected text " + quoted(words[5]));
        if (count == 5 && !readButtons(words[4], s.buttons))
            return fail("buttons must be a whole number from 0 to " + std::to_string(kScriptButtonMask) +
                        ", not " + quoted(words[4]));
        if (!(s.time >= 0.0 && s.time <= kMaxScriptTime))
            return fail("the time must be from 0 to " + std::to_string(int(kMaxScriptTime)) + " s");
        for (int k = 0; k < 3; ++k)
            if (!(std::fabs(s.position[k]) <= kMaxScriptPosition))
                return fail("positions must be finite and from -" + std::to_string(int(kMaxScriptPosition)) +
                            " to " + std::to_string(int(kMaxScriptPosition)) + " mm");
        if (!out.samples.empty() && s.time < out.samples.back().time)
            return fail("times must not decrease");
        if (out.samples.size() == kMaxScriptSamples)
            return fail("more than " + std::to_string(kMaxScriptSamples) + " samples");
        out.samples.push_back(s);
    }
    script = std::move(out);
    return true;
}

bool loadHandScript(const std::string& path, HandScript& script, std::string& error)
{
    std::string text;
    if (!readRegularFile(path, kMaxScriptBytes, text, error))
        return false;
    if (!parseHandScript(text, script, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace hd::sim
