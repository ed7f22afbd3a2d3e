// Reads the ATOM and HETATM records of a PDB file into atom records, by fixed columns.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "geometry/Vector3d.h"
#include "platform/files/RegularFile.h"

class Atom;
class Backbone;
class ByteSource;

class FileHandle {
public:
    FileHandle();
    ~FileHandle() = default;

    bool openFile(std::string strl, std::vector<Atom*>* myList, Backbone* myBackbone);
    bool processFile(const char* path, std::vector<Atom*>* myList, Backbone* myBackbone);
    // Reads the records from any source; a failed read refuses the whole input (readError) and takes back
    // the atoms and the trace entries it had added.
    bool readFrom(ByteSource& source, std::vector<Atom*>* myList, Backbone* myBackbone);
    void add_ATOM_Information(std::string line, bool amIAnAtom, bool HETATM, std::vector<Atom*>* myList,
                              Backbone* myBackbone);

    static float TurnStrToFloat(const char* stReadBuffer, int iCharsToRead);
    static std::string GetTrimmedSubstring(const char* stReadBuffer, int iCharsToRead);
    static std::string GetAlphaCharOnlySubstrOfSizeN(std::string stReadBuffer, int iSizeOfSubStr);

    Vector3d getMidPointOfStructure() const { return midPointOfStructure; }
    Vector3d getMinCoord() const { return minCoord; }
    Vector3d getMaxCoord() const { return maxCoord; }
    int getNumberOfNonWaterAtoms() const { return numberOfNonWaterAtoms; }
    int getNumberOfHydrogens() const { return numberOfHydrogens; }
    int getAtomCounter() const { return atomCounter; }
    // Why the last openFile returned false (none after a file was read), and the errno behind it.
    FileRefusal getRefusal() const { return refusal_; }
    int getRefusalError() const { return refusalError_; }
    // For a read error: how many bytes were read before it.
    unsigned long long getRefusalBytes() const { return refusalBytes_; }

    // --- export (defined by the export library) ---
    // Copies the input without its END and ENDMDL records, adds an oxygen at (x, y, z) / 10 and ends the file;
    // false when nothing or not everything could be written.
    bool readFileAndAppendAtom(const std::string& inputFilename, const std::string& outputFilename, float x, float y,
                               float z);

private:
    std::map<std::string, std::vector<float>> colourList;
    std::map<std::string, float> vdwRadii;
    int atomCounter = 0;
    Vector3d midPointOfStructure;
    Vector3d minCoord;
    Vector3d maxCoord;
    int numberOfNonWaterAtoms = 0;
    int numberOfHydrogens = 0;
    FileRefusal refusal_ = FileRefusal::none;
    int refusalError_ = 0;
    unsigned long long refusalBytes_ = 0;

    void takeLine(const char* line, size_t length, std::vector<Atom*>* myList, Backbone* myBackbone);
    void addAtom(const char* line, size_t length, bool HETATM, std::vector<Atom*>* myList, Backbone* myBackbone);
    // The radius and the colour of an element from the tables; false (and nothing written) when it has none.
    bool radiusOf(const std::string& element, float& radius) const;
    bool colourOf(const std::string& element, Vector3d& colour) const;
    std::vector<uint8_t> radiusIndex_, colourIndex_;
    std::vector<float> radii_;
    std::vector<Vector3d> colours_;
};
