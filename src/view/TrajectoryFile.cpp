/*
 * Builds the text of a multi-model PDB trajectory. Each sample gives a MODEL record, one HETATM
 * water oxygen at the sample's position plus midPoint divided by 10, and an ENDMDL record. Numbers
 * go through std::to_chars, so the output is the same under any process locale. MODEL and ENDMDL
 * lines are space-padded to 80 columns.
 */
#include "view/TrajectoryFile.h"

#include <charconv>

namespace recording {

namespace {

// Right-justified in `width` columns; a wider value widens the field rather than being cut.
void appendRight(std::string& out, const char* first, const char* last, size_t width)
{
    size_t length = size_t(last - first);
    if (length < width)
        out.append(width - length, ' ');
    out.append(first, last);
}

void appendInt(std::string& out, long long value, size_t width)
{
    // 24 bytes hold any long long: at most 19 digits plus a sign.
    char text[24];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    appendRight(out, text, end, width);
}

// %8.3f without the process locale.
void appendCoordinate(std::string& out, float value)
{
    char text[64];
    // Fixed notation with 3 decimals, e.g. 12.3456 gives "12.346", padded to "  12.346"; a value
    // needing more than 8 columns widens its field and shifts the later columns.
    auto end = std::to_chars(text, text + sizeof text, double(value), std::chars_format::fixed, 3).ptr;
    appendRight(out, text, end, 8);
}

// Measures from lineStart, so only the current record is padded; a record already 80 or more wide
// is left as is.
void padTo80(std::string& out, size_t lineStart)
{
    size_t length = out.size() - lineStart;
    if (length < 80)
        out.append(80 - length, ' ');
}

} // namespace

std::string trajectoryFileName(const std::string& base, size_t samples)
{
    // E.g. base "1abc" and 250 samples give "probeTrajectory_1abc_1_250.pdb".
    return "probeTrajectory_" + base + "_1_" + std::to_string(samples) + ".pdb";
}

std::string trajectoryText(const std::vector<Vector3d>& samples, const Vector3d& midPoint)
{
    std::string out;
    // 243 = 3 x 81: each of the three records is 80 columns plus a newline when every coordinate
    // fits its 8 columns.
    out.reserve(samples.size() * 243);
    for (size_t k = 0; k < samples.size(); ++k) {
        size_t line = out.size();
        out += "MODEL     ";
        // Model serials count from 0, right-justified in 4 columns, e.g. k = 7 gives "MODEL
        // 7".
        appendInt(out, (long long)k, 4);
        padTo80(out, line);
        out += '\n';

        // E.g. sample (5, 0, 0) with midPoint (100, 0, 0) gives (10.5, 0, 0).
        Vector3d p = (samples[k] + midPoint) / 10.0f;
        out += "HETATM    1  O   HOH     1    ";
        appendCoordinate(out, p.x);
        appendCoordinate(out, p.y);
        appendCoordinate(out, p.z);
        // The atom record isn't padded: its fixed parts and three 8-column coordinates already
        // make it 80 columns.
        out += "  1.00 67.53           O  \n";

        line = out.size();
        out += "ENDMDL";
        padTo80(out, line);
        out += '\n';
    }
    return out;
}

} // namespace recording
