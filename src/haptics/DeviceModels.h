// Per-model constants chosen from the model name the device reports.
#pragma once
#include "haptics/HapticTypes.h"

struct DeviceModelRow {
    const char* name; // null for the last row, which takes any other name
    DeviceParameters parameters;
};

inline constexpr DeviceModelRow kDeviceModels[] = {
    {"PHANTOM Omni", {0.19f, 4.0f, 450.0f, 1.2f, 0, 0.0f}},
    {"PHANTOM Desktop", {0.15f, 6.0f, 450.0f, 1.0f, 1, 0.0f}},
    {"PHANTOM Device", {0.15f, 8.0f, 450.0f, 1.0f, 2, 170.0f}},
    {"PHANTOM Premium 1.5", {0.15f, 8.0f, 450.0f, 1.0f, 2, 170.0f}},
    {nullptr, {0.15f, 6.0f, 450.0f, 1.0f, 1, 0.0f}},
};

// Whole, case-sensitive match; any other name, and a null one, gets the last row.
DeviceParameters deviceParametersFor(const char* modelName);
