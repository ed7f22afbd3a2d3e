// The device object for a Novint device: it overrides nothing and so never finds one.
#pragma once
#include "haptics/Haptics.h"

class NovintHaptics : public Haptics {
public:
    using Haptics::Haptics;
};
