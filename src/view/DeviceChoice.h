// Which device object an open uses, from which of the two started.
#pragma once
#include <functional>
#include <string>

enum class ChosenDevice { None, SensAble, Novint };

// deviceType of the chosen object: 0 SensAble, 1 Novint.
inline int deviceTypeOf(ChosenDevice device) { return device == ChosenDevice::Novint ? 1 : 0; }

// With both started the user is asked (the device chooser's answer: "sensable", "novint" or anything else for
// none); askUser is called only then.
inline ChosenDevice chooseDevice(bool novintStarted, bool sensableStarted,
                                 const std::function<std::string()>& askUser)
{
    if (novintStarted && sensableStarted) {
        const std::string answer = askUser ? askUser() : std::string();
        if (answer == "sensable")
            return ChosenDevice::SensAble;
        if (answer == "novint")
            return ChosenDevice::Novint;
        return ChosenDevice::None;
    }
    if (sensableStarted)
        return ChosenDevice::SensAble;
    if (novintStarted)
        return ChosenDevice::Novint;
    return ChosenDevice::None;
}
