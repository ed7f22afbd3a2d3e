// The probe radius typed into its input dialog, turned into the radius used and the message the user sees.
#pragma once
#include <optional>
#include <string>

#include "app/Notice.h"

struct ProbeRadiusChoice {
    float radius = 1.52f;  // in angstrom
    std::optional<Notice> notice;
};

inline constexpr float kDefaultProbeRadius = 1.52f;
inline constexpr float kSmallestProbeRadius = 0.1f;

// confirmed: the dialog ended with OK; text: the dialog's text as a narrow string.
ProbeRadiusChoice chooseProbeRadius(bool confirmed, const std::string& text);
