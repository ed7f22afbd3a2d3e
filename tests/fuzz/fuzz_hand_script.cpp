// Feeds arbitrary bytes to the hand-script parser, from text and from a file, and checks what it accepts.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzInputFile.h"
#include "platform/hd/HandScript.h"

namespace {
bool sameSamples(const hd::sim::HandScript& a, const hd::sim::HandScript& b)
{
    if (a.loop != b.loop || a.samples.size() != b.samples.size())
        return false;
    for (size_t i = 0; i < a.samples.size(); ++i) {
        const hd::sim::HandSample &x = a.samples[i], &y = b.samples[i];
        if (x.time != y.time || x.buttons != y.buttons || x.position[0] != y.position[0] ||
            x.position[1] != y.position[1] || x.position[2] != y.position[2])
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace hd::sim;
    const std::string text(reinterpret_cast<const char*>(data), size);
    HandScript parsed;
    std::string error;
    const bool ok = parseHandScript(text, parsed, error);
    if (ok != error.empty())
        std::abort(); // a refusal always says why, an acceptance never does

    // Read from a file, the same bytes give the same answer.
    static const FuzzInputFile input("/tmp/tessomar-fuzz-hand.XXXXXX");
    if (const std::string path = input.write(data, size); !path.empty()) {
        HandScript loaded;
        std::string loadError;
        const bool loadedOk = loadHandScript(path, loaded, loadError);
        if (loadedOk != ok || (ok && !sameSamples(parsed, loaded)))
            std::abort();
    }
    if (!ok)
        return 0;

    // What was accepted keeps the documented bounds, and the hand stays within them at any time.
    const HandSample* previous = nullptr;
    for (const HandSample& s : parsed.samples) {
        if (!(s.time >= 0 && s.time <= kMaxScriptTime) || (previous && s.time < previous->time) || s.buttons < 0 ||
            s.buttons > kScriptButtonMask)
            std::abort();
        for (double p : s.position)
            if (!(std::fabs(p) <= kMaxScriptPosition))
                std::abort();
        previous = &s;
    }
    if (parsed.samples.size() > kMaxScriptSamples)
        std::abort();
    const double period = parsed.samples.empty() ? 1.0 : parsed.samples.back().time;
    for (double t : {0.0, period * 0.37, period, period * 2.5 + 0.001, kMaxScriptTime * 3}) {
        const HandSample s = parsed.at(t);
        for (double p : s.position)
            if (!(std::fabs(p) <= kMaxScriptPosition))
                std::abort();
        if (s.buttons < 0 || s.buttons > kScriptButtonMask)
            std::abort();
    }
    return 0;
}
