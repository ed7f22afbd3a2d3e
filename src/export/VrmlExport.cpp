// The molecule as a VRML97 scene of atom spheres, and the snapshot PDB copy with a marker atom.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <locale>

#include "export/SnapShot.h"
#include "molecule/FileHandle.h"
#include "molecule/Protein.h"
#include "molecule/Text.h"

namespace {

bool usablePath(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

} // namespace

bool Protein::writeVRMLFile(const std::string& filename) const
{
    if (!usablePath(filename))
        return false;
    std::ofstream out(filename, std::ios::out | std::ios::trunc);
    if (!out)
        return false;
    // Whatever the process locale, a decimal comma would break every reader of the file.
    out.imbue(std::locale::classic());

    // The drawn radius is the van der Waals radius: take off the probe these radii were inflated with.
    double probe = double(float(loadedProbeRadius / 10.0f));

    out << "#VRML V2.0 utf8\n";
    out << "#Produced using Pelvora VRML97 Exporter\n";
    for (size_t i = 0; i < myList.size(); ++i) {
        const Atom* atom = myList[i];
        Vector3d p = atom->getMyLocalPosition();
        int chain = atom->getChainIDInt();
        int residue = atom->getResidueInt();
        Vector3d colour = AtomHasBeenColoured(chain, residue) ? residueColourTable[size_t(chain)][size_t(residue)]
                                                               : atom->getMyColour();
        float radius = float(atom->getRadius() / 10.0 - probe);
        out << "DEF Sphere" << i << " Transform {\n";
        out << "  translation " << p.x / 10.0f << ' ' << p.y / 10.0f << ' ' << p.z / 10.0f << '\n';
        out << "  children [\n";
        out << "    Shape {\n";
        out << "      appearance Appearance {\n";
        out << "        material Material {\n";
        out << "          diffuseColor " << colour.x << ' ' << colour.y << ' ' << colour.z << '\n';
        out << "          ambientIntensity 0.7497\n";
        out << "          specularColor 0 0 0\n";
        out << "          shininess 0.145\n";
        out << "          transparency 0\n";
        out << "        }\n";
        out << "      }\n";
        out << "      geometry Sphere { radius " << radius << " }\n";
        out << "    }\n";
        out << "  ]\n";
        out << "}\n";
    }
    out.close();
    return !out.fail();
}

bool Protein::writePDBFile(const std::string& filename, float probeX, float probeY, float probeZ) const
{
    FileHandle reader;
    return reader.readFileAndAppendAtom(inputFilename, filename, probeX, probeY, probeZ);
}

bool FileHandle::readFileAndAppendAtom(const std::string& inputFilename, const std::string& outputFilename, float x,
                                       float y, float z)
{
    if (!usablePath(inputFilename) || !usablePath(outputFilename))
        return false;
    std::ifstream in(inputFilename);
    if (!in)
        return false;
    // The loaded file itself is never overwritten by its marked copy.
    std::error_code ec;
    if (std::filesystem::equivalent(inputFilename, outputFilename, ec))
        return false;

    x /= 10.0f;
    y /= 10.0f;
    z /= 10.0f;

    std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return false;
    in.close();

    // Every line-end starts one more line, so a final line end leaves an empty last line in the copy. A file
    // without a single LF has CR line ends (the reader takes those too); lines of other files keep their CRs.
    const char lineEnd = content.find('\n') == std::string::npos && content.find('\r') != std::string::npos ? '\r'
                                                                                                        : '\n';
    std::vector<std::string> kept;
    size_t begin = 0;
    for (;;) {
        size_t end = content.find(lineEnd, begin);
        std::string line = content.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (trimWhiteSpace(line.substr(0, 6)).find("END") == std::string::npos)
            kept.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        begin = end + 1;
    }

    std::ofstream out(outputFilename, std::ios::out | std::ios::trunc);
    if (!out)
        return false;
    out.imbue(std::locale::classic());
    for (const std::string& line : kept)
        out << line << '\n';
    out << "ATOM   9999  O   ALA B 393    " << std::fixed << std::setprecision(3) << std::setw(8) << x << std::setw(8)
        << y << std::setw(8) << z << "  1.00 67.53           O  \n";
    out << "END\n";
    out.close();
    return !out.fail();
}

std::string snapShotFileName(const std::string& directoryName, const std::string& inputFilename, int index)
{
    char number[16];
    std::snprintf(number, sizeof number, "%04d", index);
    return directoryName + "/" + std::filesystem::path(inputFilename).stem().string() + number + ".pdb";
}
