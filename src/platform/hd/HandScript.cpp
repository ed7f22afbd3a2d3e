// Hand script: parsing (numbers as the classic locale writes them, whatever the global one) and interpolation.
#include "platform/hd/HandScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/hd/ScriptFile.h"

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

// Parses a script line by line, from one text or from the blocks of a file as they are read.
class ScriptReader {
public:
    // Room for as many samples as the text could hold, up to the limit: reserved, not touched, until used.
    explicit ScriptReader(size_t bytes) { out_.samples.reserve(std::min(bytes / 8 + 1, kMaxScriptSamples)); }

    // Takes the lines of `text` that are complete (all of them when it is the last) and sets `used` to the
    // bytes they held with their line ends. A line ends at LF, CR or CR LF.
    bool take(std::string_view text, bool last, size_t& used, std::string& error)
    {
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = pos;
            while (end < text.size() && text[end] != '\n' && text[end] != '\r')
                ++end;
            if (end == text.size() && !last)
                break;
            if (end + 1 == text.size() && text[end] == '\r' && !last)
                break; // an LF may follow in the next block
            if (!line(text.substr(pos, end - pos), error))
                return false;
            pos = end;
            if (pos < text.size())
                pos += text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
        }
        used = pos;
        return true;
    }

    HandScript done() { return std::move(out_); }

private:
    bool line(std::string_view line, std::string& error)
    {
        ++number_;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number_) + ": " + why;
            return false;
        };
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        std::string_view words[6];
        const size_t count = splitWords(line, words, 6);
        if (count == 0)
            return true;
        if (words[0] == "loop") {
            if (count > 1)
                return fail("unexpected text " + quoted(words[1]) + " after loop, which stands alone on its line");
            out_.loop = true;
            return true;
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
        if (!out_.samples.empty() && s.time < out_.samples.back().time)
            return fail("times must not decrease");
        if (out_.samples.size() == kMaxScriptSamples)
            return fail("more than " + std::to_string(kMaxScriptSamples) + " samples");
        out_.samples.push_back(s);
        return true;
    }

    HandScript out_;
    size_t number_ = 0;
};

} // namespace

bool parseHandScript(const std::string& text, HandScript& script, std::string& error)
{
    ScriptReader reader(text.size());
    size_t used = 0;
    if (!reader.take(text, true, used, error))
        return false;
    script = reader.done();
    return true;
}

bool loadHandScript(const std::string& path, HandScript& script, std::string& error)
{
    ScriptFile file;
    if (!file.open(path, kMaxScriptBytes, error))
        return false;
    // Read in blocks and parsed as they come: the text of a long script is never held whole.
    ScriptReader reader(file.size());
    std::vector<char> buffer(size_t(1) << 20);
    size_t kept = 0, total = 0;
    for (;;) {
        if (kept == buffer.size())
            buffer.resize(buffer.size() * 2); // one line longer than the buffer; the size limit bounds it
        const ssize_t got = file.read(buffer.data() + kept, buffer.size() - kept, error);
        if (got < 0)
            return false;
        total += size_t(got);
        if (total > kMaxScriptBytes) { // it grew while being read
            error = path + " is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
            return false;
        }
        const bool last = got == 0;
        const size_t filled = kept + size_t(got);
        size_t used = 0;
        if (!reader.take(std::string_view(buffer.data(), filled), last, used, error)) {
            error = path + ": " + error;
            return false;
        }
        if (last)
            break;
        std::memmove(buffer.data(), buffer.data() + used, filled - used);
        kept = filled - used;
    }
    script = reader.done();
    return true;
}

} // namespace hd::sim
