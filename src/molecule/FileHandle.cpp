#include "molecule/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "molecule/Atom.h"
#include "molecule/Backbone.h"
#include "molecule/DataTables.h"
#include "molecule/Text.h"

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Columns first..first+width-1 (1-based); columns past the end of the line read as blanks.
std::string columns(const std::string& line, size_t first, size_t width)
{
    std::string out(width, ' ');
    for (size_t i = 0; i < width; ++i) {
        size_t at = first - 1 + i;
        if (at < line.size())
            out[i] = line[at];
    }
    return out;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads one line ending at '\n' (not included); false at the end of the file with nothing read.
bool readLine(std::FILE* f, std::string& line)
{
    line.clear();
    int c;
    bool any = false;
    while ((c = getc_unlocked(f)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line.push_back(char(c));
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

} // namespace

FileHandle::FileHandle()
{
    auto tables = std::make_unique<DataTables>();
    colourList = tables->getColourList();
    vdwRadii = tables->getVDWRadii();
}

bool FileHandle::openFile(std::string strl, std::vector<Atom*>* myList, Backbone* myBackbone)
{
    // A path holding NUL would name a different file than the one given.
    if (strl.empty() || strl.find('\0') != std::string::npos)
        return false;
    return processFile(strl.c_str(), myList, myBackbone);
}

bool FileHandle::processFile(const char* path, std::vector<Atom*>* myList, Backbone* myBackbone)
{
    atomCounter = 0;
    numberOfNonWaterAtoms = 0;
    numberOfHydrogens = 0;

    // Only a regular file: a directory reads as nothing, and a FIFO or a device could block or never end.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(fdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
        return false;
    }

    midPointOfStructure = Vector3d(0, 0, 0);
    minCoord = Vector3d(2147483648.0f, 2147483648.0f, 2147483648.0f);
    maxCoord = Vector3d(-2147483648.0f, -2147483648.0f, -2147483648.0f);

    std::string line;
    while (readLine(file.get(), line)) {
        std::string record = trimWhiteSpace(line.substr(0, 6));
        if (record.find("ATOM") != std::string::npos)
            add_ATOM_Information(line, true, false, myList, myBackbone);
        else if (record.find("HETATM") != std::string::npos)
            add_ATOM_Information(line, true, true, myList, myBackbone);
    }

    midPointOfStructure = midPointOfStructure / float(atomCounter);
    return true;
}

void FileHandle::add_ATOM_Information(std::string line, bool amIAnAtom, bool HETATM, std::vector<Atom*>* myList,
                                      Backbone* myBackbone)
{
    if (!amIAnAtom)
        return;

    Vector3d centre(TurnStrToFloat(columns(line, 31, 8).c_str(), 8) * 10.0f,
                    TurnStrToFloat(columns(line, 39, 8).c_str(), 8) * 10.0f,
                    TurnStrToFloat(columns(line, 47, 8).c_str(), 8) * 10.0f);

    std::string residueName = GetTrimmedSubstring(columns(line, 18, 3).c_str(), 3);
    std::string chain = GetTrimmedSubstring(columns(line, 22, 1).c_str(), 1);
    std::string residueNumber = GetTrimmedSubstring(columns(line, 23, 4).c_str(), 4);

    std::string element;
    std::string elementColumns = columns(line, 77, 2);
    if (line.size() >= 78 && elementColumns != "  ") {
        element = GetTrimmedSubstring(elementColumns.c_str(), 2);
    } else {
        std::string atomName = GetTrimmedSubstring(columns(line, 13, 4).c_str(), 4);
        if (!HETATM) {
            element = GetAlphaCharOnlySubstrOfSizeN(atomName, 1);
        } else {
            element = GetAlphaCharOnlySubstrOfSizeN(atomName, 2);
            if (vdwRadii.find(element) == vdwRadii.end())
                element = element.substr(0, 1);
        }
    }

    Vector3d colour(0.5f, 0.5f, 0.5f);
    if (auto it = colourList.find(element); it != colourList.end() && it->second.size() == 3)
        colour = Vector3d(it->second[0], it->second[1], it->second[2]);
    float radius = SuperAtom::origHapticRadius + 18.0f;
    if (auto it = vdwRadii.find(element); it != vdwRadii.end())
        radius = it->second;

    std::string label = trimWhiteSpace(columns(line, 13, 14));

    if (columns(line, 14, 2) == "CA" && myBackbone)
        myBackbone->addCoord(centre, chain);

    Atom* atom = new Atom(centre, colour, label, radius, atomCounter, element, residueNumber, residueName, chain);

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

    if (line.find(" HOH ") != std::string::npos || line.find(" WAT ") != std::string::npos) {
        atom->setImWater(true);
    } else {
        atom->setImWater(false);
        if (element == "H")
            ++numberOfHydrogens;
        else
            ++numberOfNonWaterAtoms;
    }

    myList->push_back(atom);
    ++atomCounter;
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
