// A message box the shell shows: text, caption and icon, kept apart from the widgets so the logic stays testable.
#pragma once
#include <string>

struct Notice {
    enum class Icon { Warning, Information };
    std::string text;
    std::string caption;
    Icon icon = Icon::Warning;
};
