/*
 * Turns the probe radius dialog's result into the radius to use and an optional notice. A
 * cancelled dialog, text that is not a number, or a value below the smallest radius falls back to
 * the default radius with a message. An accepted value comes with no notice.
 */
#include "app/ProbeRadius.h"

#include "app/FromString.h"
#include "molecule/Text.h"

namespace {

const char* const kCaption = "Number Entry Error";

ProbeRadiusChoice fallBack(const char* text, Notice::Icon icon)
{
    return {kDefaultProbeRadius, Notice{text, kCaption, icon}};
}

}  // namespace

ProbeRadiusChoice chooseProbeRadius(bool confirmed, const std::string& text)
{
    if (!confirmed)
        return fallBack("Defaulting probe sphere radius to 1.52 \u00c5.", Notice::Icon::Information);
    float value = 0.0f;
    // A stream refuses "inf", "nan" and numbers beyond the float range, so those count as no number.
    if (!from_string<float>(value, trimWhiteSpace(text), std::dec))
        return fallBack("Non number entered, defaulting probe sphere radius to 1.52 \u00c5.", Notice::Icon::Warning);
    // There is no upper bound here. "0.05" is below 0.1, so 1.52 is used with a warning, while
    // "0.1" reads as exactly 0.1f and passes.
    if (value < kSmallestProbeRadius)
        return fallBack("Number entered too low, defaulting probe sphere radius to 1.52 \u00c5.",
                        Notice::Icon::Warning);
    return {value, std::nullopt};
}
