#include "molecule/FileHandle.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "molecule/Atom.h"
#include "molecule/Backbone.h"
#include "molecule/DataTables.h"
#include "platform/files/ByteSource.h"
#include "platform/files/RegularFile.h"
#include "molecule/Text.h"

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Columns 77-78 name an element only when they hold a letter and nothing but letters and blanks: older files
// keep a line number there (" 2", "12"), and anything else is no element either.
bool elementColumnsHoldLetters(char a, char b)
{
    return (isAsciiLetter(a) || isAsciiLetter(b)) && (isAsciiLetter(a) || a == ' ') && (isAsciiLetter(b) || b == ' ');
}

// White space as the classic "C" locale has it.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Columns first..first+width-1 (1-based) of a line into out (width + 1 bytes), blanks past its end.
void field(const char* line, size_t length, size_t first, size_t width, char* out)
{
    for (size_t i = 0; i < width; ++i) {
        const size_t at = first - 1 + i;
        out[i] = at < length ? line[at] : ' ';
    }
    out[width] = '\0';
}

// The field without blanks, as GetTrimmedSubstring gives it, into a text.
void trimmedField(const char* line, size_t length, size_t first, size_t width, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < width; ++i) {
        const size_t at = first - 1 + i;
        if (at < length && line[at] != ' ')
            out.push_back(line[at]);
    }
    if (out.empty())
        out.assign(width, '\0');
}

bool contains(const char* text, size_t length, const char* what, size_t n)
{
    if (n > length)
        return false;
    for (size_t i = 0; i + n <= length; ++i)
        if (std::memcmp(text + i, what, n) == 0)
            return true;
    return false;
}

// A table key for an element text of at most two characters; 0 for a longer or empty one.
uint32_t elementKey(const std::string& e)
{
    if (e.empty() || e.size() > 2)
        return 0;
    return 1u + (uint32_t(uint8_t(e[0])) << 8 | (e.size() == 2 ? uint32_t(uint8_t(e[1])) : 0u)) +
           (e.size() == 2 ? 65536u : 0u);
}

} // namespace

FileHandle::FileHandle()
{
    auto tables = std::make_unique<DataTables>();
    colourList = tables->getColourList();
    vdwRadii = tables->getVDWRadii();
    // The maps as direct tables over element texts of one or two characters, for the reader's per-atom lookups.
    radiusIndex_.assign(2u * 65536u + 1u, 0);
    colourIndex_.assign(2u * 65536u + 1u, 0);
    for (const auto& [element, radius] : vdwRadii)
        if (uint32_t key = elementKey(element); key != 0 && radii_.size() < 255) {
            radii_.push_back(radius);
            radiusIndex_[key] = uint8_t(radii_.size());
        }
    for (const auto& [element, rgb] : colourList)
        if (uint32_t key = elementKey(element); key != 0 && rgb.size() == 3 && colours_.size() < 255) {
            colours_.push_back(Vector3d(rgb[0], rgb[1], rgb[2]));
            colourIndex_[key] = uint8_t(colours_.size());
        }
}

bool FileHandle::openFile(std::string strl, std::vector<Atom*>* myList, Backbone* myBackbone)
{
    // A path holding NUL would name a different file than the one given.
    if (strl.empty() || strl.find('\0') != std::string::npos) {
        refusal_ = strl.empty() ? FileRefusal::missing : FileRefusal::failed;
        refusalError_ = strl.empty() ? ENOENT : EINVAL;
        return false;
    }
    return processFile(strl.c_str(), myList, myBackbone);
}

bool FileHandle::processFile(const char* path, std::vector<Atom*>* myList, Backbone* myBackbone)
{
    atomCounter = 0;
    numberOfNonWaterAtoms = 0;
    numberOfHydrogens = 0;

    const RegularFile opened = openRegularFile(path);
    refusal_ = opened.refusal;
    refusalError_ = opened.error;
    refusalBytes_ = 0;
    if (opened.fd < 0)
        return false;
    FileSource source(opened.fd);
    const bool read = readFrom(source, myList, myBackbone);
    ::close(opened.fd);
    return read;
}

bool FileHandle::readFrom(ByteSource& source, std::vector<Atom*>* myList, Backbone* myBackbone)
{
    atomCounter = 0;
    numberOfNonWaterAtoms = 0;
    numberOfHydrogens = 0;
    refusal_ = FileRefusal::none;
    refusalError_ = 0;
    refusalBytes_ = 0;
    const size_t listBefore = myList->size();
    const size_t backboneBefore = myBackbone->entries.size();

    midPointOfStructure = Vector3d(0, 0, 0);
    minCoord = Vector3d(2147483648.0f, 2147483648.0f, 2147483648.0f);
    maxCoord = Vector3d(-2147483648.0f, -2147483648.0f, -2147483648.0f);

    // Whole blocks, cut into lines in place: no text is made for a line. A line ends at a line feed or a carriage
    // return, so CR LF, LF CR and a CR alone each end one; the empty lines between hold no record.
    std::vector<char> buffer(size_t(1) << 20);
    size_t kept = 0;
    unsigned long long total = 0;
    bool atEnd = false;
    while (!atEnd) {
        if (kept == buffer.size())
            buffer.resize(buffer.size() * 2); // a line longer than the buffer
        const ssize_t got = source.read(buffer.data() + kept, buffer.size() - kept);
        if (got < 0) {
            // Not the end of the file: what was read is only part of the model, so none of it is kept.
            refusal_ = FileRefusal::readError;
            refusalError_ = errno;
            refusalBytes_ = total;
            for (size_t i = listBefore; i < myList->size(); ++i)
                delete (*myList)[i];
            myList->resize(listBefore);
            myBackbone->entries.resize(backboneBefore);
            atomCounter = 0;
            numberOfNonWaterAtoms = 0;
            numberOfHydrogens = 0;
            return false;
        }
        total += (unsigned long long)got;
        atEnd = got == 0;
        const size_t filled = kept + size_t(got);
        // Where the next LF and the next CR are (filled when there is none), each searched for again only once
        // passed: a file with one kind of line end does not rescan the block for the other at every line.
        auto next = [&](char c, size_t from) {
            const void* at = std::memchr(buffer.data() + from, c, filled - from);
            return at ? size_t(static_cast<const char*>(at) - buffer.data()) : filled;
        };
        size_t start = 0, lf = next('\n', 0), cr = next('\r', 0);
        while (start < filled) {
            if (lf < start)
                lf = next('\n', start);
            if (cr < start)
                cr = next('\r', start);
            const size_t end = lf < cr ? lf : cr;
            if (end == filled && !atEnd)
                break; // the rest of the line is in the next block
            takeLine(buffer.data() + start, end - start, myList, myBackbone); // a last line without a line end too
            start = end + 1;
        }
        if (start > filled)
            start = filled;
        std::memmove(buffer.data(), buffer.data() + start, filled - start);
        kept = filled - start;
    }

    midPointOfStructure = midPointOfStructure / float(atomCounter);
    return true;
}

void FileHandle::takeLine(const char* line, size_t length, std::vector<Atom*>* myList, Backbone* myBackbone)
{
    // The record name: the first six characters without white space at either end.
    size_t lo = 0, hi = length < 6 ? length : 6;
    while (lo < hi && isSpace(line[lo]))
        ++lo;
    while (hi > lo && isSpace(line[hi - 1]))
        --hi;
    if (contains(line + lo, hi - lo, "ATOM", 4))
        addAtom(line, length, false, myList, myBackbone);
    else if (contains(line + lo, hi - lo, "HETATM", 6))
        addAtom(line, length, true, myList, myBackbone);
}

void FileHandle::add_ATOM_Information(std::string line, bool amIAnAtom, bool HETATM, std::vector<Atom*>* myList,
                                      Backbone* myBackbone)
{
    if (amIAnAtom)
        addAtom(line.data(), line.size(), HETATM, myList, myBackbone);
}

void FileHandle::addAtom(const char* line, size_t length, bool HETATM, std::vector<Atom*>* myList,
                         Backbone* myBackbone)
{
    char buf[16];
    field(line, length, 31, 8, buf);
    const float x = TurnStrToFloat(buf, 8) * 10.0f;
    field(line, length, 39, 8, buf);
    const float y = TurnStrToFloat(buf, 8) * 10.0f;
    field(line, length, 47, 8, buf);
    const float z = TurnStrToFloat(buf, 8) * 10.0f;
    const Vector3d centre(x, y, z);

    std::string residueName, chain, residueNumber, element;
    trimmedField(line, length, 18, 3, residueName);
    trimmedField(line, length, 22, 1, chain);
    trimmedField(line, length, 23, 4, residueNumber);

    field(line, length, 77, 2, buf);
    if (length >= 78 && elementColumnsHoldLetters(buf[0], buf[1])) {
        trimmedField(line, length, 77, 2, element);
    } else {
        std::string atomName;
        trimmedField(line, length, 13, 4, atomName);
        if (!HETATM) {
            element = GetAlphaCharOnlySubstrOfSizeN(atomName, 1);
        } else {
            element = GetAlphaCharOnlySubstrOfSizeN(atomName, 2);
            float known;
            if (!radiusOf(element, known))
                element = element.substr(0, 1);
        }
    }

    Vector3d colour(0.5f, 0.5f, 0.5f);
    colourOf(element, colour);
    float radius = SuperAtom::origHapticRadius + 18.0f;
    radiusOf(element, radius);

    // Columns 13-26 with white space removed at both ends.
    field(line, length, 13, 14, buf);
    size_t lo = 0, hi = 14;
    while (lo < hi && isSpace(buf[lo]))
        ++lo;
    while (hi > lo && isSpace(buf[hi - 1]))
        --hi;
    std::string label(buf + lo, hi - lo);

    field(line, length, 14, 2, buf);
    if (buf[0] == 'C' && buf[1] == 'A' && myBackbone)
        myBackbone->addCoord(centre, chain);

    const bool water = contains(line, length, " HOH ", 5) || contains(line, length, " WAT ", 5);
    const bool hydrogen = element == "H";
    Atom* atom = new Atom(centre, colour, std::move(label), radius, atomCounter, std::move(element),
                          std::move(residueNumber), std::move(residueName), std::move(chain));

    midPointOfStructure = midPointOfStructure + centre;

    float* minC[3] = {&minCoord.x, &minCoord.y, &minCoord.z};
    float* maxC[3] = {&maxCoord.x, &maxCoord.y, &maxCoord.z};
    for (unsigned axis = 0; axis < 3; ++axis) {
        double c = centre[axis];
        double low = c - radius, high = c + radius;
        if (low < *minC[axis])
            *minC[axis] = float(low);
        if (high > *maxC[axis])
            *maxC[axis] = float(high);
    }

    if (water) {
        atom->setImWater(true);
    } else {
        atom->setImWater(false);
        if (hydrogen)
            ++numberOfHydrogens;
        else
            ++numberOfNonWaterAtoms;
    }

    myList->push_back(atom);
    ++atomCounter;
}

bool FileHandle::radiusOf(const std::string& element, float& radius) const
{
    const uint32_t key = elementKey(element);
    if (key != 0 && key < radiusIndex_.size()) {
        const uint8_t at = radiusIndex_[key];
        if (at)
            radius = radii_[at - 1];
        return at != 0;
    }
    if (auto it = vdwRadii.find(element); it != vdwRadii.end()) {
        radius = it->second;
        return true;
    }
    return false;
}

bool FileHandle::colourOf(const std::string& element, Vector3d& colour) const
{
    const uint32_t key = elementKey(element);
    if (key != 0 && key < colourIndex_.size()) {
        const uint8_t at = colourIndex_[key];
        if (at)
            colour = colours_[at - 1];
        return at != 0;
    }
    if (auto it = colourList.find(element); it != colourList.end() && it->second.size() == 3) {
        colour = Vector3d(it->second[0], it->second[1], it->second[2]);
        return true;
    }
    return false;
}

float FileHandle::TurnStrToFloat(const char* stReadBuffer, int iCharsToRead)
{
    if (!stReadBuffer || iCharsToRead <= 0)
        return 0.0f;
    float value = 0.0f;
    bool negative = false, decimalPoint = false;
    int decimals = 0;
    for (int i = 0; i < iCharsToRead; ++i) {
        char c = stReadBuffer[i];
        if (c >= '0' && c <= '9') {
            value = value * 10.0f + float(c - '0');
            if (decimalPoint)
                ++decimals;
        } else if (c == '-') {
            negative = true;
        } else if (c == '.') {
            decimalPoint = true;
        } else if (c == ' ') {
            continue;
        } else {
            break;
        }
    }
    if (negative)
        value = -value;
    if (decimals > 0)
        value = float(double(value) / double(std::pow(10.0f, float(decimals))));
    return value;
}

std::string FileHandle::GetTrimmedSubstring(const char* stReadBuffer, int iCharsToRead)
{
    if (!stReadBuffer || iCharsToRead <= 0)
        return std::string();
    std::string out;
    for (int i = 0; i < iCharsToRead; ++i)
        if (stReadBuffer[i] != ' ')
            out.push_back(stReadBuffer[i]);
    if (out.empty())
        out.assign(size_t(iCharsToRead), '\0');
    return out;
}

std::string FileHandle::GetAlphaCharOnlySubstrOfSizeN(std::string stReadBuffer, int iSizeOfSubStr)
{
    if (stReadBuffer.empty() || iSizeOfSubStr <= 0)
        return std::string();
    size_t i = 0;
    while (i < stReadBuffer.size() && !isAsciiLetter(stReadBuffer[i]))
        ++i;
    if (i == stReadBuffer.size())
        return std::string(size_t(iSizeOfSubStr), '\0');
    std::string out;
    while (i < stReadBuffer.size() && isAsciiLetter(stReadBuffer[i]) && int(out.size()) < iSizeOfSubStr)
        out.push_back(stReadBuffer[i++]);
    return out;
}
