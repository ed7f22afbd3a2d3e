/*
 * Reads the residue box's text. residueTextForm picks the form, parseResidueInt reads one integer
 * strictly, and splitResidueList turns a comma list into items that are numbers, ranges or ranges
 * to the end. Items that fail to read keep the item's default kind. Negative numbers are never
 * accepted as list items.
 */
#include "app/ResidueText.h"

#include <charconv>

#include "molecule/Text.h"

ResidueTextForm residueTextForm(const std::string& raw)
{
    // Any '-' or ',' makes a list. "-5" therefore splits into an empty start and "5", its start
    // fails to read, and no negative single is formed.
    if (raw.find_first_of("-,") != std::string::npos)
        return ResidueTextForm::List;
    if (raw == "*")
        return ResidueTextForm::All;
    return ResidueTextForm::Single;
}

std::optional<int> parseResidueInt(const std::string& text)
{
    std::string s = trimWhiteSpace(text);
    std::size_t start = 0;
    // "+12" reads as 12, but "-+3" is refused here and "+-3" just below.
    if (!s.empty() && s[0] == '+')
        start = 1;  // from_chars takes a minus but not a plus
    else if (!s.empty() && s[0] == '-' && s.size() > 1 && s[1] == '+')
        return std::nullopt;
    if (start == s.size())
        return std::nullopt;
    if (start == 1 && s[1] == '-')
        return std::nullopt;
    int value = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data() + start, end, value, 10);
    // Trailing characters such as "12a", or a value outside the int range, give no number.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

namespace {

// Splits at runs of the separator; with keepEdges an empty part before a leading or after a trailing run is kept.
std::vector<std::string> splitRuns(const std::string& s, char separator, bool keepEdges)
{
    std::vector<std::string> parts;
    std::size_t i = 0;
    // Runs of the separator count as one, so "1--3" gives "1" and "3". With keepEdges, "5-" gives
    // "5" and an empty part.
    while (i <= s.size()) {
        std::size_t next = s.find(separator, i);
        std::string part = s.substr(i, next == std::string::npos ? std::string::npos : next - i);
        bool edge = i == 0 || next == std::string::npos;
        if (!part.empty() || (keepEdges && edge))
            parts.push_back(part);
        if (next == std::string::npos)
            break;
        i = s.find_first_not_of(separator, next);
        if (i == std::string::npos) {
            if (keepEdges)
                parts.emplace_back();
            break;
        }
    }
    return parts;
}

std::optional<int> nonNegative(const std::string& part)
{
    std::optional<int> n = parseResidueInt(part);
    if (n && *n < 0)
        return std::nullopt;
    return n;
}

ResidueItem readItem(const std::string& item)
{
    ResidueItem out;
    if (item.find('-') == std::string::npos) {
        if (std::optional<int> n = nonNegative(item)) {
            out.kind = ResidueItem::Kind::Number;
            out.first = *n;
        }
        return out;
    }
    std::vector<std::string> parts = splitRuns(item, '-', true);
    if (parts.size() < 2)
        return out;
    std::optional<int> first = nonNegative(parts[0]);
    if (!first)
        return out;
    out.first = *first;
    // Only the first two parts are read, so "3-4-5" is the range 3 to 4, and "3-*" runs from 3 to
    // the end.
    if (trimWhiteSpace(parts[1]) == "*") {
        out.kind = ResidueItem::Kind::RangeToEnd;
        return out;
    }
    if (std::optional<int> last = nonNegative(parts[1])) {
        out.kind = ResidueItem::Kind::Range;
        out.last = *last;
    }
    return out;
}

}  // namespace

std::vector<ResidueItem> splitResidueList(const std::string& raw)
{
    std::vector<ResidueItem> items;
    // Empty items between commas are dropped, so "1,,2" gives two items. An empty item at either
    // end is kept and fails to read.
    for (const std::string& item : splitRuns(trimWhiteSpace(raw), ',', true))
        items.push_back(readItem(item));
    return items;
}
