// The residue box's text: one residue number, a list of numbers and ranges, or "*" for every residue.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

inline constexpr std::size_t kResidueTextLimit = 30;

enum class ResidueTextForm { List, All, Single };

// Decided on the raw text: a "-" or "," makes a list, exactly "*" means all, anything else is one number.
ResidueTextForm residueTextForm(const std::string& raw);

// A 32-bit decimal integer with optional blanks around it and an optional sign, in the C locale; nothing else.
std::optional<int> parseResidueInt(const std::string& text);

struct ResidueItem {
    enum class Kind { Skipped, Number, Range, RangeToEnd };
    Kind kind = Kind::Skipped;
    int first = 0;
    int last = 0;  // for Range only
};

// The list split at runs of commas, each item read as N, N-M or N-* (runs of "-" are one separator, parts after
// the second are ignored). Empty items, a lone "*" and parts that are not non-negative numbers are Skipped.
std::vector<ResidueItem> splitResidueList(const std::string& raw);
