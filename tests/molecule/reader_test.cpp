// The PDB reader: field parsers, element tables, record and column rules, damaged input and real files.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>

#include "molecule/DataTables.h"
#include "platform/files/ByteSource.h"
#include "pdb_files.h"
#include "support/DropFileOverride.h"
#include "support/RestoreGuard.h"

using namespace testpdb;

namespace {

// One NUL byte: the form a one-column field takes when it is blank or lies past the end of a short
// line.
const std::string NUL1(1, '\0');

struct FloatCase {
    const char* field;
    int width;
    float expected;
};

TEST(ReaderFields, TurnStrToFloatScansAFixedField)
{
    // As the cases show, blanks are skipped anywhere, a minus anywhere makes the value negative,
    // dots after the first are dropped, and a plus, a letter, a tab or a NUL ends the scan. Only
    // width characters are read. In "12\0" "34" the literal is split so that \0 and 34 do not
    // merge into one octal escape.
    const FloatCase cases[] = {
        {"  -1.500", 8, -1.5f},  {"1-2", 3, -12.0f},      {"+1.5", 4, 0.0f},      {"12a4", 4, 12.0f},
        {"   3.250", 8, 3.25f},  {"1.2.3", 5, 1.23f},     {"  12.5  ", 8, 12.5f}, {"7 8", 3, 78.0f},
        {"12345", 3, 123.0f},    {"        ", 8, 0.0f},   {"1\t2", 3, 1.0f},      {"-0.001", 6, -0.001f},
        {"12\0" "34", 5, 12.0f}, {"99999999", 8, 99999999.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FileHandle::TurnStrToFloat(c.field, c.width), c.expected) << '"' << c.field << '"';
    // A null field, or a zero or negative width, reads as 0.
    EXPECT_EQ(FileHandle::TurnStrToFloat(nullptr, 8), 0.0f);
    EXPECT_EQ(FileHandle::TurnStrToFloat("12", 0), 0.0f);
    EXPECT_EQ(FileHandle::TurnStrToFloat("12", -3), 0.0f);
}

TEST(ReaderFields, GetTrimmedSubstringDropsBlanksAndKeepsTheWidthOfAnEmptyField)
{
    struct Case {
        const char* field;
        int width;
        std::string expected;
    };
    // Spaces anywhere in the field are removed ("A B" becomes "AB"). A field that is all blanks
    // gives as many NULs as its width. Only width characters are looked at.
    const Case cases[] = {
        {" A ", 3, "A"},
        {"A B", 3, "AB"},
        {"1001", 4, "1001"},
        {"  -5", 4, "-5"},
        {"   ", 3, std::string(3, '\0')},
        {" ", 1, NUL1},
        {"\tX", 2, "\tX"}, // only the space counts as blank
        {"ABCDEF", 2, "AB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileHandle::GetTrimmedSubstring(c.field, c.width), c.expected) << '"' << c.field << '"';
    // A null field, or a zero or negative width, gives an empty string rather than NULs.
    EXPECT_EQ(FileHandle::GetTrimmedSubstring(nullptr, 3), "");
    EXPECT_EQ(FileHandle::GetTrimmedSubstring("ABC", 0), "");
    EXPECT_EQ(FileHandle::GetTrimmedSubstring("ABC", -1), "");
}

TEST(ReaderFields, GetAlphaCharOnlySubstrOfSizeNTakesTheFirstRunOfLetters)
{
    struct Case {
        std::string text;
        int size;
        std::string expected;
    };
    // Takes up to size letters from the first run of letters, so "C12" with size 2 gives "C".
    // Non-letter bytes, including multi-byte characters, are skipped before the run. With no
    // letters, the result is size NULs. An empty text, or a zero or negative size, gives an empty
    // string.
    const Case cases[] = {
        {"1HB2", 1, "H"}, {"OXT", 1, "O"},  {"OXT", 2, "OX"},   {"CL1", 2, "CL"},
        {"C12", 2, "C"},  {"FE", 2, "FE"},  {"2fe", 2, "fe"},   {"\xC3\xA9" "FE", 2, "FE"},
        {"123", 2, std::string(2, '\0')},   {std::string(4, '\0'), 1, NUL1},
        {"", 2, ""},      {"ABC", 0, ""},   {"ABC", -2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileHandle::GetAlphaCharOnlySubstrOfSizeN(c.text, c.size), c.expected) << c.text;
}

TEST(ElementTables, HoldTheColourAndRadiusEntries)
{
    DataTables tables;
    auto colours = tables.getColourList();
    auto radii = tables.getVDWRadii();
    // The two tables differ in size and in their keys, so a lookup in one says nothing about the
    // other.
    EXPECT_EQ(colours.size(), 14u);
    EXPECT_EQ(radii.size(), 41u);

    struct Colour {
        const char* element;
        int r, g, b;
    };
    for (const Colour& c : {Colour{"C", 200, 200, 200}, Colour{"O", 240, 0, 0}, Colour{"N", 143, 143, 255},
                            Colour{"S", 255, 200, 50}, Colour{"CA", 128, 128, 128}, Colour{"MG", 42, 128, 42}}) {
        ASSERT_EQ(colours.count(c.element), 1u) << c.element;
        // Colours are stored as three components scaled from 0-255 to 0-1.
        EXPECT_EQ(colours[c.element], (std::vector<float>{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f})) << c.element;
    }
    struct Radius {
        const char* element;
        float added;
    };
    for (const Radius& r : {Radius{"C", 17.0f}, Radius{"O", 15.2f}, Radius{"H", 12.0f}, Radius{"K", 27.5f},
                            Radius{"ZN", 13.9f}, Radius{"PD", 16.3f}, Radius{"XE", 21.6f}}) {
        ASSERT_EQ(radii.count(r.element), 1u) << r.element;
        // Each radius is the probe radius in force when the tables were built, 15.2 here, plus the
        // element's own amount.
        EXPECT_FLOAT_EQ(radii[r.element], 15.2f + r.added) << r.element;
    }
    // The maps are independent: calcium has a colour and no radius.
    EXPECT_EQ(radii.count("CA"), 0u);
    EXPECT_EQ(colours.count("AG"), 0u);
}

TEST(ElementTables, RadiiTakeTheProbeRadiusAtConstruction)
{
    // The guard sits in an optional so that it can be reset, restoring the old probe radius,
    // before the check. The 25.2 it expects shows that the radius of 10 was taken when the tables
    // were built.
    std::optional<testsupport::RestoreGuard<float>> probe(std::in_place, SuperAtom::origHapticRadius, 10.0f);
    DataTables tables;
    probe.reset();
    EXPECT_FLOAT_EQ(tables.getVDWRadii()["O"], 25.2f);
}

TEST(ReaderRecords, TakesAtomAndHetatmOfEveryModelAndNothingElse)
{
    testsupport::ScratchDir dir("molecule");
    // Only lines starting with ATOM or HETATM in column 1, in upper case, are records. A leading
    // blank, lower case, ANISOU, TER and a REMARK naming ATOM are all passed over. Atoms from both
    // models are kept.
    std::string path = dir.write("records.pdb", lines({
        "HEADER    TEST",
        "REMARK ATOM HETATM in a remark",
        "HELIX    1   1 ALA A    1  ALA A    2  1",
        "MODEL        1",
        atomLine("ATOM", " N  ", "ALA", 'A', 1, 1, 0, 0, "N"),
        "ANISOU    1  N   ALA A   1     2406   1892   1614    198    519   -328       N",
        atomLine("HETATM", "ZN  ", " ZN", 'A', 2, 2, 0, 0, "ZN"),
        "TER       3      ALA A   1",
        "ENDMDL",
        "MODEL        2",
        atomLine(" ATOM", " N  ", "ALA", 'A', 1, 3, 0, 0, "N"),
        atomLine("atom", " N  ", "ALA", 'A', 1, 9, 0, 0, "N"),
        "ENDMDL",
        "END",
    }));
    Read r(path);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.atoms.size(), 3u);
    EXPECT_EQ(r.reader.getAtomCounter(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.atoms[i]->getMyPositionInOriginalList(), i);
        // The x values 1, 2 and 3 are read as 10, 20 and 30, which shows both the order and that
        // the scale is ten.
        EXPECT_FLOAT_EQ(r.atoms[i]->getMyLocalPosition().x, 10.0f * (i + 1));
    }
    EXPECT_EQ(r.atoms[1]->getEle(), "ZN");
}

// The same three atoms however the lines end.
TEST(ReaderRecords, LineEndsDoNotChangeWhatIsRead)
{
    const std::vector<std::string> three = {
        "REMARK",
        atomLine("ATOM", " CA ", "GLY", 'A', 1, 1.5f, -2.25f, 3, "C"),
        atomLine("HETATM", "FE  ", "HEM", 'B', 2, 4, 5, 6),
        atomLine("ATOM", " O  ", "HOH", 'W', 3, 7, 8, 9, "O"),
    };
    // Each line end style is built from the same four lines: line feed, carriage return with line
    // feed, carriage return alone, and line feed with carriage return.
    std::string lf = lines(three), crlf = lines(three, "\r\n"), cr = lines(three, "\r"), lfcr = lines(three, "\n\r");
    // Doubled and mixed ends put blank lines between records, and they must not change the result.
    std::string mixed = three[0] + "\r\n\n" + three[1] + "\r\r" + three[2] + "\n\r\n\r" + three[3];
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"lf", lf},
        {"crlf", crlf},
        {"no final line end", lf.substr(0, lf.size() - 1)},
        {"crlf without final line feed", crlf.substr(0, crlf.size() - 1)},
        {"crlf without final line end", crlf.substr(0, crlf.size() - 2)},
        {"cr alone", cr},
        {"cr alone without final line end", cr.substr(0, cr.size() - 1)},
        {"lf cr", lfcr},
        {"lf cr without final cr", lfcr.substr(0, lfcr.size() - 1)},
        {"mixed, with blank lines between", mixed},
        {"blank lines first", "\r\n\n\r\r" + lf},
    };
    testsupport::ScratchDir dir("molecule");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Read r(dir.write("ends.pdb", c.bytes));
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.atoms.size(), 3u);
        // The coordinates 1.5, -2.25 and 3 are read as 15, -22.5 and 30.
        EXPECT_EQ(r.atoms[0]->getMyLocalPosition(), Vector3d(15.0f, -22.5f, 30.0f));
        EXPECT_EQ(r.atoms[0]->getEle(), "C");
        // The HETATM line has no element columns, so FE is taken from its name.
        EXPECT_EQ(r.atoms[1]->getEle(), "FE");
        EXPECT_EQ(r.atoms[2]->getEle(), "O");
        EXPECT_EQ(r.atoms[2]->getMyLocalPosition(), Vector3d(70, 80, 90));
        EXPECT_TRUE(r.atoms[2]->isWater());
        // Only the HOH atom is water, which leaves two non-water atoms. The backbone gets a single
        // entry, from the one " CA " line.
        EXPECT_EQ(r.reader.getNumberOfNonWaterAtoms(), 2);
        EXPECT_EQ(r.backbone.entries.size(), 1u);
    }
}

TEST(ReaderRecords, CarriageReturnDoesNotCountTowardsTheElementColumns)
{
    // 77 columns before CR LF: with the CR counted the line would be 78 long and column 78 a CR.
    std::string line = atomLine("ATOM", " CA ", "GLY", 'A', 1, 0, 0, 0, "FE").substr(0, 77);
    testsupport::ScratchDir dir("molecule");
    // Without columns 77-78 the element is inferred from " CA ": one letter for ATOM, giving C.
    Read r(dir.write("cr.pdb", line + "\r\n"));
    ASSERT_EQ(r.atoms.size(), 1u);
    EXPECT_EQ(r.atoms[0]->getEle(), "C");
}

// Files larger than one read block, every line end kind, with a line end pair straddling the 1 MiB mark: the
// same atoms as with line feeds, none lost or split at a block's edge.
TEST(ReaderRecords, LineEndsAcrossReadBlocksDoNotChangeWhatIsRead)
{
    std::vector<std::string> body;
    // Records alternate between ATOM and HETATM. Residue numbers stay within four digits. Every
    // other line has blank element columns, so half the elements are inferred from " CA " and half
    // are read.
    for (int i = 0; i < 14000; ++i)
        body.push_back(atomLine(i % 3 ? "ATOM" : "HETATM", " CA ", "GLY", 'A', i % 9999, float(i % 997), float(i / 997),
                                -float(i % 13), i % 2 ? "C" : "  "));
    testsupport::ScratchDir dir("molecule");
    for (const char* end : {"\n", "\r", "\r\n", "\n\r"}) {
        const std::string tail = lines(body, end);
        // pair is the length of one atom line with its end, the period at which line ends repeat
        // through the file.
        const size_t pair = body[0].size() + std::strlen(end);
        // A REMARK line long enough that one line's end begins on the last byte before 1 MiB.
        const size_t target = (size_t(1) << 20) - 1, firstEnd = body[0].size();
        std::string remark = "REMARK";
        // The REMARK line is padded until the first atom line's end, at remark.size() + 1 +
        // firstEnd, is congruent to 2^20 - 1 modulo the line period. Some later line's end then
        // starts on the byte just before the 1 MiB mark.
        while ((remark.size() + 1 + firstEnd) % pair != target % pair)
            remark += ' ';
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        Read r(dir.write("blocks.pdb", remark + "\n" + tail));
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.atoms.size(), body.size());
        for (size_t i = 0; i < body.size(); ++i) {
            // The expected position repeats the generator's values times ten, so any lost or split
            // line shifts every index after it.
            ASSERT_EQ(r.atoms[i]->getMyLocalPosition(),
                      Vector3d(10.0f * float(i % 997), 10.0f * float(i / 997), -10.0f * float(i % 13)))
                << i;
            ASSERT_EQ(r.atoms[i]->getEle(), "C") << i;
        }
        // Both ATOM and HETATM " CA " lines go onto the backbone, so there is one entry per line.
        EXPECT_EQ(r.backbone.entries.size(), body.size());
    }
}

TEST(ReaderRecords, DamagedFilesReadWithoutHarm)
{
    // A fixed seed makes the garbage the same on every run.
    std::mt19937 random(20240607);
    std::string garbage(64 * 1024, '\0');
    for (char& c : garbage)
        c = char(random() & 0xff);
    std::string garbageRecords;
    for (int i = 0; i < 50; ++i) {
        // Each record starts with a valid record name followed by 150 random bytes. Line feeds are
        // replaced, so each stays one line and counts as one atom.
        garbageRecords += i % 2 ? "HETATM" : "ATOM  ";
        for (int j = 0; j < 150; ++j) {
            char c = char(random() & 0xff);
            garbageRecords += c == '\n' ? 'x' : c;
        }
        garbageRecords += '\n';
    }
    std::string withNuls = atomLine("ATOM", " CA ", "GLY", 'A', 1, 1, 2, 3, "C");
    // This line also sets a NUL at index 21, column 22, the chain column.
    withNuls[44] = '\0'; // column 45, inside the y field after "2.0"
    withNuls[21] = '\0';
    // Two MiB of filler after a record, so one line is far longer than a read block.
    std::string longLine = atomLine("ATOM", " N  ", "ALA", 'A', 7, 1, 2, 3, "N") + std::string(2 << 20, 'x');
    // The name, residue name and chain hold multi-byte or high bytes, and columns 67-68 get two
    // more. No element is given, so it must be inferred past the non-letter bytes.
    std::string nonAscii = put(atomLine("HETATM", "\xC3\xA9" "FE", "\xE2\x82\xAC", '\xE9', 1, 1, 1, 1), 67, "\xFF\xFE");

    struct Case {
        const char* name;
        std::string bytes;
        size_t atoms;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"no atom records", lines({"HEADER    X", "REMARK  1", "TER", "END"}), 0},
        {"only line ends", std::string(1000, '\n') + "\r\n\r\n", 0},
        {"binary garbage", garbage, 0},
        {"record name alone", "ATOM\nHETATM", 2},
        {"atom records full of garbage", garbageRecords, 50},
        {"NUL bytes in a line", withNuls + "\n", 1},
        {"two-megabyte line then an atom", longLine + "\n" + atomLine("ATOM", " O  ", "ALA", 'A', 7, 0, 0, 0), 2},
        {"non-ASCII bytes", nonAscii + "\n", 1},
    };
    testsupport::ScratchDir dir("molecule");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Read r(dir.write("damaged.pdb", c.bytes));
        // Reading succeeds even when no atom is found. The refusal of empty files happens in
        // Protein, not in the reader.
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.atoms.size(), c.atoms);
        EXPECT_EQ(size_t(r.reader.getAtomCounter()), r.atoms.size());
    }

    // Lines holding only a record name give atoms whose fields all lie past the line end. These
    // read as zero coordinates, NUL-filled text fields of their widths and an empty info.
    Read shortLines(dir.write("short.pdb", "ATOM\nHETATM"));
    ASSERT_EQ(shortLines.atoms.size(), 2u);
    for (Atom* a : shortLines.atoms) {
        EXPECT_EQ(a->getMyLocalPosition(), Vector3d(0, 0, 0));
        EXPECT_EQ(a->getChainID(), NUL1);
        EXPECT_EQ(a->getResidueName(), std::string(3, '\0'));
        EXPECT_EQ(a->getEle(), NUL1);
        EXPECT_EQ(a->getMyInfo(), "");
    }

    Read nuls(dir.write("nul.pdb", withNuls + "\n"));
    ASSERT_EQ(nuls.atoms.size(), 1u);
    EXPECT_EQ(nuls.atoms[0]->getChainID(), NUL1);
    EXPECT_FLOAT_EQ(nuls.atoms[0]->getMyLocalPosition().y, 20.0f); // the NUL ends the field's scan after "2.0"

    Read foreign(dir.write("foreign.pdb", nonAscii + "\n"));
    ASSERT_EQ(foreign.atoms.size(), 1u);
    // The element comes from the first letters of the name after the high bytes. The chain and
    // residue name keep their raw bytes.
    EXPECT_EQ(foreign.atoms[0]->getEle(), "FE");
    EXPECT_EQ(foreign.atoms[0]->getChainID(), "\xE9");
    EXPECT_EQ(foreign.atoms[0]->getResidueName(), "\xE2\x82\xAC");
}

TEST(ReaderPaths, RefusesWhatIsNotAReadableFileAndSaysWhy)
{
    testsupport::ScratchDir dir("molecule");
    std::string fifo = (dir.path / "fifo.pdb").string();
    // A FIFO with no writer on it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = dir.write("a.pdb", "ATOM\n");
    const std::string loop = (dir.path / "loop.pdb").string();
    // A link that points at itself, so resolving it fails with ELOOP.
    ASSERT_EQ(symlink("loop.pdb", loop.c_str()), 0);
    const std::string socketPath = (dir.path / "socket.pdb").string();
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path has a fixed size, so the length is checked before strcpy copies into it.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    struct Case {
        const char* name;
        std::string path;
        FileRefusal refusal;
        int error;
    };
    // Each case gives the refusal kind and the errno the reader must report, or 0 where the kind
    // alone says why.
    const Case cases[] = {
        {"missing", (dir.path / "missing.pdb").string(), FileRefusal::missing, ENOENT},
        {"missing folder", (dir.path / "no" / "x.pdb").string(), FileRefusal::missing, ENOENT},
        {"a file used as a folder", file + "/x.pdb", FileRefusal::missing, ENOTDIR},
        {"directory", dir.path.string(), FileRefusal::directory, 0},
        {"empty path", "", FileRefusal::missing, ENOENT},
        {"fifo without a writer", fifo, FileRefusal::fifo, 0},
        {"character device", "/dev/zero", FileRefusal::device, 0},
        {"socket", socketPath, FileRefusal::notRegular, ENXIO},
        {"symbolic link loop", loop, FileRefusal::failed, ELOOP},
        {"NUL inside the path", file + std::string(1, '\0') + "x", FileRefusal::failed, EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Read r(c.path);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.atoms.empty());
        EXPECT_EQ(r.reader.getAtomCounter(), 0);
        EXPECT_EQ(r.reader.getRefusal(), c.refusal);
        EXPECT_EQ(r.reader.getRefusalError(), c.error);
        // Every refusal kind, with or without an errno, has readable text.
        EXPECT_FALSE(refusalText(c.refusal, c.error).empty());
    }
    close(listener);
    // The text for an errno refusal includes the system's message for that errno.
    EXPECT_NE(refusalText(FileRefusal::failed, ELOOP).find(std::strerror(ELOOP)), std::string::npos);
}

TEST(ReaderPaths, RefusesAFileWithoutReadPermission)
{
    testsupport::ScratchDir dir("molecule");
    std::string path = dir.write("locked.pdb", atomLine("ATOM", " N  ", "ALA", 'A', 1, 0, 0, 0) + "\n");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // In a child of its own, where even root is held to the file's mode.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (testsupport::dropFileOverride() != 0)
            _exit(3);
        Read r(path);
        // The child exits through _exit so that it runs no exit handlers or test framework
        // teardown of its own. Its code tells the parent which check failed, using the key in the
        // message below.
        _exit(r.ok ? 1 : !r.atoms.empty() ? 2 : r.reader.getRefusal() != FileRefusal::noPermission ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: read anyway, 2: atoms kept, 3: could not drop the permission override, 4: refused for another reason";
}

namespace {

// The bytes of a file, handed out in small pieces, with every read failing once `failAfter` bytes are out: a
// disk or a network mount that stops answering partway.
class FailingSource : public ByteSource {
public:
    // bytes is the whole content. failAfter is how many bytes are handed out before reads start
    // failing with error.
    FailingSource(std::string bytes, size_t failAfter, int error = EIO)
        : bytes_(std::move(bytes)), failAfter_(failAfter), error_(error)
    {
    }
    ssize_t read(char* to, size_t n) override
    {
        // Once failAfter bytes are out, every further read fails with errno set, unless failing is
        // switched off by kNever.
        if (at_ >= failAfter_ && failAfter_ != kNever) {
            errno = error_;
            return -1;
        }
        // At most 4096 bytes a call, never past the end, and never past failAfter. This places the
        // failure exactly at that byte count. With kNever, failAfter - at is so large that it
        // never limits the read. At the end of bytes the read returns 0.
        n = std::min({n, size_t(4096), bytes_.size() - at_, failAfter_ - at_});
        std::memcpy(to, bytes_.data() + at_, n);
        at_ += n;
        return ssize_t(n);
    }
    // The largest size_t, used to mean that no read ever fails.
    static constexpr size_t kNever = size_t(-1);

private:
    std::string bytes_;
    size_t failAfter_, at_ = 0;
    int error_;
};

} // namespace

TEST(ReaderReadErrors, AFailedReadPartwayRefusesTheWholeFile)
{
    const std::string ubq = testsupport::readWholeFile(dataFile("1ubq.pdb"));
    ASSERT_GT(ubq.size(), 79000u);
    {
        FileHandle reader;
        std::vector<Atom*> atoms;
        Backbone backbone;
        // A first read with no failure gives the count that the failing reads are measured
        // against.
        FailingSource whole(ubq, FailingSource::kNever);
        ASSERT_TRUE(reader.readFrom(whole, &atoms, &backbone));
        EXPECT_EQ(atoms.size(), 660u); // as from the file itself
        for (Atom* a : atoms)
            delete a;
    }
    struct Case {
        size_t failAfter;
        int error;
    };
    // Before anything, inside the header, among the atoms and on the last block, and errors other than EIO.
    const Case cases[] = {{0, EIO}, {20000, EIO}, {60000, EIO}, {79000, EIO}, {ubq.size() - 1, EIO},
                          {60000, ENOTCONN}, {30001, ESTALE}};
    for (const Case& c : cases) {
        SCOPED_TRACE("fails after " + std::to_string(c.failAfter) + " bytes: " + std::strerror(c.error));
        FileHandle reader;
        // What an earlier read added stays: the lists belong to the caller.
        std::vector<Atom*> atoms;
        Backbone backbone;
        // The earlier good read puts one atom and one backbone entry into the caller's lists.
        FailingSource earlier(atomLine("ATOM", " CA ", "GLY", 'A', 1, 0, 0, 0, "C") + "\n", FailingSource::kNever);
        ASSERT_TRUE(reader.readFrom(earlier, &atoms, &backbone));
        ASSERT_EQ(atoms.size(), 1u);
        ASSERT_EQ(backbone.entries.size(), 1u);
        FailingSource source(ubq, c.failAfter, c.error);
        // A failed read adds nothing: the lists keep only the earlier atom and entry, the counters
        // go to 0, and the refusal records the errno and the bytes read before it.
        EXPECT_FALSE(reader.readFrom(source, &atoms, &backbone));
        EXPECT_EQ(reader.getRefusal(), FileRefusal::readError);
        EXPECT_EQ(reader.getRefusalError(), c.error);
        EXPECT_EQ(reader.getRefusalBytes(), c.failAfter);
        EXPECT_EQ(atoms.size(), 1u);
        EXPECT_EQ(backbone.entries.size(), 1u);
        EXPECT_EQ(reader.getAtomCounter(), 0);
        EXPECT_EQ(reader.getNumberOfNonWaterAtoms(), 0);
        EXPECT_EQ(refusalText(reader.getRefusal(), reader.getRefusalError(), reader.getRefusalBytes()),
                  "a read error after " + std::to_string(c.failAfter) + " bytes: " + std::strerror(c.error));
        // The lists belong to the caller, so the earlier atom is freed here.
        for (Atom* a : atoms)
            delete a;
    }
}

TEST(ReaderPaths, AFailedOpenResetsTheCounters)
{
    testsupport::ScratchDir dir("molecule");
    std::string good = dir.write("good.pdb", atomLine("ATOM", " N  ", "ALA", 'A', 1, 0, 0, 0, "N") + "\n");
    FileHandle reader;
    std::vector<Atom*> atoms;
    Backbone backbone;
    // The first good read leaves one atom in the caller's list and a count of 1.
    ASSERT_TRUE(reader.openFile(good, &atoms, &backbone));
    ASSERT_EQ(reader.getAtomCounter(), 1);
    EXPECT_FALSE(reader.openFile((dir.path / "missing.pdb").string(), &atoms, &backbone));
    EXPECT_EQ(reader.getRefusal(), FileRefusal::missing);
    EXPECT_EQ(reader.getAtomCounter(), 0);
    EXPECT_EQ(reader.getNumberOfNonWaterAtoms(), 0);
    // The failed open clears the reader's counters but leaves the caller's list as it was.
    EXPECT_EQ(atoms.size(), 1u);
    // A later good read forgets the refusal.
    EXPECT_TRUE(reader.openFile(good, &atoms, &backbone));
    EXPECT_EQ(reader.getRefusal(), FileRefusal::none);
    // Two atoms are freed here, one from each good read.
    for (Atom* a : atoms)
        delete a;
}

struct ElementCase {
    const char* what;
    std::string line;
    std::string element;
};

// ATOM names give one inferred letter and HETATM names up to two. Columns 77-78 are used only when
// the line reaches column 78 and they hold letters, either one letter with a blank beside it or
// two letters, kept in the case read. Digits, signs, tabs or blanks there fall back to the name.
TEST(ReaderElements, ComeFromColumns77To78OrAreInferredFromTheAtomName)
{
    const std::string fe = atomLine("ATOM", " CA ", "GLY", 'A', 1, 0, 0, 0, "FE");
    const ElementCase cases[] = {
        {"ATOM CA", atomLine("ATOM", " CA ", "GLY", 'A', 1, 0, 0, 0), "C"},
        {"ATOM 1HB2", atomLine("ATOM", "1HB2", "ALA", 'A', 1, 0, 0, 0), "H"},
        {"ATOM OXT", atomLine("ATOM", " OXT", "ALA", 'A', 1, 0, 0, 0), "O"},
        {"ATOM FE takes one letter", atomLine("ATOM", "FE  ", "HEM", 'A', 1, 0, 0, 0), "F"},
        {"HETATM FE", atomLine("HETATM", "FE  ", "HEM", 'A', 1, 0, 0, 0), "FE"},
        {"HETATM CL1", atomLine("HETATM", "CL1 ", "LIG", 'A', 1, 0, 0, 0), "CL"},
        {"HETATM C12", atomLine("HETATM", "C12 ", "LIG", 'A', 1, 0, 0, 0), "C"},
        {"HETATM OXT", atomLine("HETATM", " OXT", "LIG", 'A', 1, 0, 0, 0), "O"},
        {"HETATM calcium without element", atomLine("HETATM", "CA  ", " CA", 'A', 1, 0, 0, 0), "C"},
        {"HETATM calcium with element", atomLine("HETATM", "CA  ", " CA", 'A', 1, 0, 0, 0, "CA"), "CA"},
        {"name without letters", atomLine("ATOM", "1234", "ALA", 'A', 1, 0, 0, 0), NUL1},
        {"HETATM name without letters", atomLine("HETATM", " 12 ", "ALA", 'A', 1, 0, 0, 0), NUL1},
        {"blank name", atomLine("HETATM", "    ", "ALA", 'A', 1, 0, 0, 0), NUL1},
        {"lower-case element column", atomLine("ATOM", " CA ", "GLY", 'A', 1, 0, 0, 0, "fe"), "fe"},
        {"lower-case HETATM name", atomLine("HETATM", "fe  ", "HEM", 'A', 1, 0, 0, 0), "f"},
        {"one-letter element right-aligned", atomLine("ATOM", " CA ", "GLY", 'A', 1, 0, 0, 0, "N"), "N"},
        {"one-letter element left-aligned", put(fe, 77, "S "), "S"},
        {"78 columns use the element", fe, "FE"},
        {"77 columns infer", fe.substr(0, 77), "C"},
        {"blank element columns infer", put(fe, 77, "  ") + "1+", "C"},
        // Older files keep an identifier and a line number in columns 73-80: no element there, so it is inferred.
        {"line number in 77-78", put(fe.substr(0, 72), 73, "1CIH   2"), "C"},
        {"four-digit line number", put(fe.substr(0, 72), 73, "1CIH1205"), "C"},
        {"HETATM with a line number", put(atomLine("HETATM", "FE  ", "HEM", 'A', 1, 0, 0, 0), 73, "1CIH 205"), "FE"},
        {"ATOM with a line number", put(atomLine("ATOM", "1HB2", "ALA", 'A', 1, 0, 0, 0), 73, "1CIH  12"), "H"},
        {"digit then letter", put(fe, 77, "1N"), "C"},
        {"letter then digit", put(fe, 77, "N1"), "C"},
        {"letter and a sign", put(fe, 77, "N+"), "C"},
        {"tab and a letter", put(fe, 77, "\tN"), "C"},
        {"two letters, mixed case, as read", put(fe, 77, "Fe"), "Fe"},
    };
    testsupport::ScratchDir dir("molecule");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Read r(dir.write("element.pdb", c.line + "\n"));
        ASSERT_EQ(r.atoms.size(), 1u);
        // Names with no letters, and blank names, give NUL1 for both ATOM and HETATM.
        EXPECT_EQ(r.atoms[0]->getEle(), c.element);
    }
}

TEST(ReaderElements, ColourAndRadiusFollowTheElementWithDefaults)
{
    struct Case {
        std::string line;
        Vector3d colour;
        float radius;
    };
    const Vector3d grey(0.5f, 0.5f, 0.5f);
    // Unknown elements, including lower-case ones the tables do not match, get grey and the
    // default amount of 18.0 on top of the probe radius. Calcium has a colour but the default
    // radius, and silver has its own radius but the grey colour.
    const Case cases[] = {
        {atomLine("ATOM", " C  ", "GLY", 'A', 1, 0, 0, 0, "C"), Vector3d(200 / 255.0f, 200 / 255.0f, 200 / 255.0f),
         15.2f + 17.0f},
        {atomLine("ATOM", " O  ", "GLY", 'A', 1, 0, 0, 0, "O"), Vector3d(240 / 255.0f, 0, 0), 15.2f + 15.2f},
        // Calcium has a colour but no radius; silver a radius but no colour.
        {atomLine("HETATM", "CA  ", " CA", 'A', 1, 0, 0, 0, "CA"), Vector3d(128 / 255.0f, 128 / 255.0f, 128 / 255.0f),
         15.2f + 18.0f},
        {atomLine("HETATM", "AG  ", " AG", 'A', 1, 0, 0, 0, "AG"), grey, 15.2f + 17.2f},
        {atomLine("HETATM", "XX  ", " XX", 'A', 1, 0, 0, 0, "XX"), grey, 15.2f + 18.0f},
        {atomLine("ATOM", "1234", "ALA", 'A', 1, 0, 0, 0), grey, 15.2f + 18.0f},
        {atomLine("ATOM", " CA ", "GLY", 'A', 1, 0, 0, 0, "fe"), grey, 15.2f + 18.0f},
        // A line of an older domain file: " 2" in the element columns, nitrogen by its name.
        {"ATOM      1  N   THR    -5       5.488  12.163  -8.750  1.00 59.19      1CIH 205",
         Vector3d(143 / 255.0f, 143 / 255.0f, 1.0f), 15.2f + 15.5f},
    };
    testsupport::ScratchDir dir("molecule");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Read r(dir.write("colour.pdb", c.line + "\n"));
        ASSERT_EQ(r.atoms.size(), 1u);
        EXPECT_EQ(r.atoms[0]->getMyColour(), c.colour);
        EXPECT_FLOAT_EQ(r.atoms[0]->getRadius(), c.radius);
    }
}

TEST(ReaderColumns, FieldsComeFromTheirColumns)
{
    std::string base = atomLine("ATOM", " CA ", "ALA", 'A', 1001, 0, 0, 0, "C");
    testsupport::ScratchDir dir("molecule");
    // Each line changes one field of the same base line, so each expectation below tests one
    // column rule.
    Read r(dir.write("columns.pdb", lines({
        put(base, 31, "  -1.500" "     1-2" "    +1.5"),
        put(put(base, 23, "  -5"), 22, " "),
        put(base, 18, "   "),
        put(base, 31, "    12a4"),
        atomLine("ATOM", " N  ", "GLY", 'B', 7, 0, 0, 0, "N").substr(0, 30),
    })));
    ASSERT_EQ(r.atoms.size(), 5u);
    // x "  -1.500" reads as -15, y "     1-2" as -12 and so -120, and z "    +1.5" stops at the
    // plus and gives 0.
    EXPECT_EQ(r.atoms[0]->getMyLocalPosition(), Vector3d(-15.0f, -120.0f, 0.0f));
    EXPECT_EQ(r.atoms[0]->getResidue(), "1001");
    EXPECT_EQ(r.atoms[0]->getResidueName(), "ALA");
    EXPECT_EQ(r.atoms[0]->getChainID(), "A");
    // The info is columns 14 to 26 as they stand, from the name through the residue number, blanks
    // included.
    EXPECT_EQ(r.atoms[0]->getMyInfo(), "CA  ALA A1001");
    EXPECT_EQ(r.atoms[1]->getResidue(), "-5");
    EXPECT_EQ(r.atoms[1]->getChainID(), NUL1);
    // A blank chain reads as NUL but stays a blank inside the info.
    EXPECT_EQ(r.atoms[1]->getMyInfo(), "CA  ALA    -5");
    EXPECT_EQ(r.atoms[2]->getResidueName(), std::string(3, '\0'));
    // The x field stops at the letter, so 12 is read and scaled to 120.
    EXPECT_FLOAT_EQ(r.atoms[3]->getMyLocalPosition().x, 120.0f);
    // A line that stops before the coordinates reads them as 0.
    EXPECT_EQ(r.atoms[4]->getMyLocalPosition(), Vector3d(0, 0, 0));
    EXPECT_EQ(r.atoms[4]->getResidue(), "7");
    EXPECT_EQ(r.atoms[4]->getChainID(), "B");
    EXPECT_EQ(r.atoms[4]->getEle(), "N");
}

TEST(ReaderCounts, WaterAndHydrogensAreCountedApart)
{
    testsupport::ScratchDir dir("molecule");
    // The TER line, built the same way as the others, is not a record, so nine atoms are read.
    Read r(dir.write("counts.pdb", lines({
        atomLine("ATOM", " N  ", "ALA", 'A', 1, 0, 0, 0, "N"),
        atomLine("ATOM", " H  ", "ALA", 'A', 1, 0, 0, 0, "H"),
        atomLine("ATOM", "1HB ", "ALA", 'A', 1, 0, 0, 0),           // inferred H
        atomLine("HETATM", " O  ", "HOH", 'W', 2, 0, 0, 0, "O"),    // water
        atomLine("HETATM", " H1 ", "HOH", 'W', 2, 0, 0, 0, "H"),    // water hydrogen: in neither count
        atomLine("HETATM", " O  ", "WAT", 'W', 3, 0, 0, 0, "O"),    // water
        atomLine("HETATM", " O  ", "HOHX", 'W', 4, 0, 0, 0, "O"),   // no blank after HOH
        atomLine("HETATM", " O  ", "hoh", 'W', 5, 0, 0, 0, "O"),    // case-sensitive
        atomLine("ATOM", " HG ", "CYS", 'A', 6, 0, 0, 0, "HG"),     // mercury, not hydrogen
        atomLine("TER", "", "", ' ', 0, 0, 0, 0),
    })));
    ASSERT_EQ(r.atoms.size(), 9u);
    const bool water[] = {false, false, false, true, true, true, false, false, false};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(r.atoms[i]->isWater(), water[i]) << i;
    // The hydrogen count covers the two non-water hydrogens, one read and one inferred from "1HB".
    // HG is mercury, not hydrogen.
    EXPECT_EQ(r.reader.getNumberOfHydrogens(), 2);
    // Non-water atoms that are not hydrogens: N, the HOHX and hoh oxygens, and HG.
    EXPECT_EQ(r.reader.getNumberOfNonWaterAtoms(), 4);
}

TEST(ReaderGeometry, CentroidAndBoundsOfTheInflatedSpheres)
{
    testsupport::ScratchDir dir("molecule");
    Read two(dir.write("two.pdb", lines({atomLine("ATOM", " C  ", "GLY", 'A', 1, 1.0f, 0, -2, "C"),
                                         atomLine("ATOM", " O  ", "GLY", 'A', 1, 3.0f, 4, 2, "O")})));
    ASSERT_TRUE(two.ok);
    // The midpoint is the plain mean of the scaled centres: ((10 + 30) / 2, (0 + 40) / 2, (-20 +
    // 20) / 2) = (20, 20, 0).
    EXPECT_EQ(two.reader.getMidPointOfStructure(), Vector3d(20.0f, 20.0f, 0.0f));
    // C radius 32.2 at (10, 0, -20); O radius 30.4 at (30, 40, 20).
    Vector3d lo = two.reader.getMinCoord(), hi = two.reader.getMaxCoord();
    // Each bound is taken per axis over every sphere. Carbon gives the lows, for example 10 - 32.2
    // < 30 - 30.4, and oxygen gives the highs.
    EXPECT_FLOAT_EQ(lo.x, 10.0f - 32.2f);
    EXPECT_FLOAT_EQ(lo.y, 0.0f - 32.2f);
    EXPECT_FLOAT_EQ(lo.z, -20.0f - 32.2f);
    EXPECT_FLOAT_EQ(hi.x, 30.0f + 30.4f);
    EXPECT_FLOAT_EQ(hi.y, 40.0f + 30.4f);
    EXPECT_FLOAT_EQ(hi.z, 20.0f + 30.4f);

    Read alone(dir.write("alone.pdb", atomLine("HETATM", " O  ", "OXY", 'A', 1, 0, 0, 0, "O") + "\n"));
    EXPECT_EQ(alone.reader.getMinCoord(), Vector3d(-30.4f, -30.4f, -30.4f));
    EXPECT_EQ(alone.reader.getMaxCoord(), Vector3d(30.4f, 30.4f, 30.4f));

    // Water and hydrogens count towards the centroid too.
    Read mixed(dir.write("mixed.pdb", lines({atomLine("ATOM", " H  ", "ALA", 'A', 1, 3, 0, 0, "H"),
                                           atomLine("HETATM", " O  ", "HOH", 'A', 2, 6, 0, 0, "O")})));
    // The mean of 30 and 60 is unweighted, with no regard to element or water.
    EXPECT_FLOAT_EQ(mixed.reader.getMidPointOfStructure().x, 45.0f);

    Read none(dir.write("none.pdb", "REMARK\n"));
    EXPECT_TRUE(none.ok);
    // With no atoms the bounds keep their starting extremes, with the minimum above the maximum,
    // and the caller must not treat them as a box.
    EXPECT_EQ(none.reader.getMinCoord(), Vector3d(2147483648.0f, 2147483648.0f, 2147483648.0f));
    EXPECT_EQ(none.reader.getMaxCoord(), Vector3d(-2147483648.0f, -2147483648.0f, -2147483648.0f));
}

TEST(ReaderBackbone, EveryCAlphaInColumns14To15IsHandedOverUncentred)
{
    testsupport::ScratchDir dir("molecule");
    // Only the name columns 14-15 holding "CA" matter, in ATOM or HETATM lines. Calcium's "CA  "
    // has "A " there and is left out. CB and N are left out too.
    Read r(dir.write("trace.pdb", lines({
        atomLine("ATOM", " N  ", "GLY", 'A', 1, 9, 9, 9, "N"),
        atomLine("ATOM", " CA ", "GLY", 'A', 1, 1, 2, 3, "C"),
        atomLine("HETATM", "CA  ", " CA", 'A', 2, 7, 7, 7, "CA"), // calcium: columns 14-15 hold "A "
        atomLine("ATOM", " CA ", "GLY", ' ', 3, 4, 5, 6),
        atomLine("HETATM", " CA ", "MSE", 'B', 4, -1, -2, -3, "C"),
        atomLine("ATOM", " CB ", "ALA", 'B', 5, 0, 0, 0, "C"),
    })));
    ASSERT_EQ(r.atoms.size(), 6u);
    ASSERT_EQ(r.backbone.entries.size(), 3u);
    EXPECT_EQ(r.backbone.entries[0].caCoord, Vector3d(10, 20, 30));
    EXPECT_EQ(r.backbone.entries[0].chainID, "A");
    EXPECT_EQ(r.backbone.entries[1].caCoord, Vector3d(40, 50, 60));
    // A blank chain on the trace is NUL, as on the atom.
    EXPECT_EQ(r.backbone.entries[1].chainID, NUL1);
    EXPECT_EQ(r.backbone.entries[2].caCoord, Vector3d(-10, -20, -30));
    EXPECT_EQ(r.backbone.entries[2].chainID, "B");
    // The reader never fills the distances: they stay 0 until calcDistances runs.
    for (const auto& e : r.backbone.entries)
        EXPECT_EQ(e.distanceToNext, 0.0f);
    EXPECT_EQ(r.atoms[2]->getEle(), "CA");
}

// Expected totals for a test data file. heavy is non-water atoms that are not hydrogens, and
// cAlphas is the number of backbone entries.
struct RealFile {
    const char* name;
    size_t atoms;
    int heavy;
    int hydrogens;
    int waters;
    size_t cAlphas;
};

TEST(ReaderRealFiles, CountsMatchTheFiles)
{
    const RealFile files[] = {
        {"1ubq.pdb", 660, 602, 0, 58, 76},
        {"pept.pdb", 107, 107, 0, 0, 13},
        {"phe-no-elements.pdb", 23, 12, 11, 0, 0},
        {"five-digit-residues.pdb", 5, 5, 0, 0, 0},
        {"disorder-and-models.pdb", 901, 822, 0, 79, 102},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        Read r(dataFile(f.name));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.atoms.size(), f.atoms);
        EXPECT_EQ(r.reader.getNumberOfNonWaterAtoms(), f.heavy);
        EXPECT_EQ(r.reader.getNumberOfHydrogens(), f.hydrogens);
        int waters = 0;
        for (Atom* a : r.atoms)
            waters += a->isWater();
        EXPECT_EQ(waters, f.waters);
        EXPECT_EQ(r.backbone.entries.size(), f.cAlphas);
    }
}

// Every field of every atom, the counts and the trace of two reads are the same.
void expectSameRead(const Read& got, const Read& want)
{
    ASSERT_EQ(got.atoms.size(), want.atoms.size());
    for (size_t i = 0; i < got.atoms.size(); ++i) {
        const Atom& a = *got.atoms[i];
        const Atom& b = *want.atoms[i];
        SCOPED_TRACE(testing::Message() << "atom " << i << " " << b.getMyInfo());
        ASSERT_EQ(a.getMyInfo(), b.getMyInfo());
        ASSERT_EQ(a.getEle(), b.getEle());
        ASSERT_EQ(a.getMyColour(), b.getMyColour());
        ASSERT_EQ(a.getRadius(), b.getRadius());
        ASSERT_EQ(a.getMyLocalPosition(), b.getMyLocalPosition());
        ASSERT_EQ(a.getResidue(), b.getResidue());
        ASSERT_EQ(a.getResidueName(), b.getResidueName());
        ASSERT_EQ(a.getChainID(), b.getChainID());
        ASSERT_EQ(a.isWater(), b.isWater());
    }
    EXPECT_EQ(got.reader.getNumberOfNonWaterAtoms(), want.reader.getNumberOfNonWaterAtoms());
    EXPECT_EQ(got.reader.getNumberOfHydrogens(), want.reader.getNumberOfHydrogens());
    EXPECT_EQ(got.reader.getMidPointOfStructure(), want.reader.getMidPointOfStructure());
    EXPECT_EQ(got.reader.getMinCoord(), want.reader.getMinCoord());
    EXPECT_EQ(got.reader.getMaxCoord(), want.reader.getMaxCoord());
    EXPECT_EQ(got.backbone.entries.size(), want.backbone.entries.size());
}

// Splits on line feeds only, dropping them. Any carriage returns stay in the lines. A final line
// feed adds no empty line, because the loop stops when begin reaches the end.
std::vector<std::string> fileLines(const std::string& bytes)
{
    std::vector<std::string> out;
    size_t begin = 0;
    while (begin < bytes.size()) {
        size_t end = bytes.find('\n', begin);
        if (end == std::string::npos)
            end = bytes.size();
        out.push_back(bytes.substr(begin, end - begin));
        begin = end + 1;
    }
    return out;
}

// Columns 73-80 as older domain files have them: an identifier and the line number, no element.
std::string withIdentifierColumns(const std::vector<std::string>& all)
{
    std::vector<std::string> out;
    int number = 0;
    for (const std::string& l : all) {
        // Only record lines are rewritten. They are cut to 72 columns, or padded by put, and "XID"
        // plus a four-digit number goes into 73-80. Columns 77-78 then hold blanks or digits,
        // never letters, so every element must be inferred.
        if (l.compare(0, 4, "ATOM") == 0 || l.compare(0, 6, "HETATM") == 0) {
            char tail[16];
            std::snprintf(tail, sizeof tail, "XID %4d", ++number);
            out.push_back(put(l.substr(0, 72), 73, tail));
        } else {
            out.push_back(l);
        }
    }
    return lines(out);
}

// Real files with other line ends, and with their element columns replaced by line numbers, read as the files do.
TEST(ReaderRealFiles, RewrittenFilesReadAsTheOriginals)
{
    struct Case {
        const char* file;
        const char* what;
        // Each case splits a real file into lines, rewrites them and compares the read with one of
        // the unmodified file. Captureless lambdas convert to this function pointer.
        std::string (*rewrite)(const std::vector<std::string>&);
    };
    const Case cases[] = {
        {"pept.pdb", "cr", [](const std::vector<std::string>& l) { return lines(l, "\r"); }},
        {"pept.pdb", "lf cr", [](const std::vector<std::string>& l) { return lines(l, "\n\r"); }},
        {"1ubq.pdb", "cr lf", [](const std::vector<std::string>& l) { return lines(l, "\r\n"); }},
        {"1ubq.pdb", "cr", [](const std::vector<std::string>& l) { return lines(l, "\r"); }},
        {"1ubq.pdb", "line numbers in 73-80", withIdentifierColumns},
        {"disorder-and-models.pdb", "line numbers in 73-80", withIdentifierColumns},
        {"phe-no-elements.pdb", "line numbers in 73-80", withIdentifierColumns},
    };
    testsupport::ScratchDir dir("molecule");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", " + c.what);
        Read original(dataFile(c.file));
        ASSERT_TRUE(original.ok);
        Read rewritten(dir.write("rewritten.pdb", c.rewrite(fileLines(testsupport::readWholeFile(dataFile(c.file))))));
        ASSERT_TRUE(rewritten.ok);
        expectSameRead(rewritten, original);
    }
}

TEST(ReaderRealFiles, FieldsOfKnownAtoms)
{
    Read ubq(dataFile("1ubq.pdb"));
    ASSERT_EQ(ubq.atoms.size(), 660u);
    // ATOM      2  CA  MET A   1      26.266  25.413   2.842  1.00 10.38           C
    const Atom* ca = ubq.atoms[1];
    EXPECT_EQ(ca->getMyInfo(), "CA  MET A   1");
    EXPECT_EQ(ca->getEntireRes(), "MET1A");
    EXPECT_EQ(ca->getEle(), "C");
    EXPECT_TRUE(Vector3d::isEqual(ca->getMyLocalPosition(), Vector3d(262.66f, 254.13f, 28.42f), 1e-3f));
    // The reader's backbone is uncentred, so its first entry sits exactly on this atom.
    EXPECT_TRUE(Vector3d::isEqual(ubq.backbone.entries[0].caCoord, ca->getMyLocalPosition(), 1e-6f));
    EXPECT_TRUE(ubq.atoms.back()->isWater());

    // Residue numbers running into the insertion-code column are cut at column 26.
    Read five(dataFile("five-digit-residues.pdb"));
    ASSERT_EQ(five.atoms.size(), 5u);
    // The last two atoms both read as "1000", the number cut where the field ends.
    const char* residues[] = {"1", "10", "100", "1000", "1000"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(five.atoms[i]->getResidue(), residues[i]);
        EXPECT_EQ(five.atoms[i]->getEle(), "O"); // OH2 inferred
        EXPECT_EQ(five.atoms[i]->getChainID(), NUL1);
        EXPECT_EQ(five.atoms[i]->getResidueName(), "TIP");
    }

    // A HETATM named "CA  " with no element column is carbon and not on the trace.
    Read odd(dataFile("disorder-and-models.pdb"));
    ASSERT_GT(odd.atoms.size(), 8u);
    // In this file the ninth atom is a HETATM whose info starts with "CA".
    EXPECT_EQ(odd.atoms[8]->getMyInfo().substr(0, 7), "CA   PC");
    EXPECT_EQ(odd.atoms[8]->getEle(), "C");
}

} // namespace
