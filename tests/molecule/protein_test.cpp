// The atom record and the protein's load: centring, bounds, refusal of files without atoms, chain list.
#include <gtest/gtest.h>

#include <cmath>

#include "molecule/Cone.h"
#include "molecule/IntersectionPoint.h"
#include "molecule/Protein.h"
#include "pdb_files.h"
#include "support/RestoreGuard.h"

using namespace testpdb;

namespace {

// A one-character string holding a NUL byte. The reader gives a blank one-column field, such as an
// empty chain, in this form, so the checks below compare against it.
const std::string NUL1(1, '\0');

// Builds an atom at local position (1, 2, 3) with radius 30.4, original list index 5 and element
// C. The caller owns the atom and must free it, through a unique_ptr or by deleting the
// neighbour-free copy.
Atom* makeAtom(std::string residue = "1", std::string resName = "ALA", std::string chain = "A")
{
    return new Atom(Vector3d(1, 2, 3), Vector3d(0.1f, 0.2f, 0.3f), "CA  ALA A   1", 30.4f, 5, "C", residue, resName,
                    chain);
}

TEST(AtomRecord, StartsWithEmptySurfaceSlots)
{
    // The residue text mixes spaces, a tab and a newline on both sides, so the trimming checked
    // below covers more than plain blanks.
    std::unique_ptr<Atom> a(makeAtom(" \t12 \n"));
    // Every grid index slot starts unused, marked -1, up to kMaxGridIndices.
    for (int i = 0; i < SuperAtom::kMaxGridIndices; ++i)
        EXPECT_EQ(a->indicesToGrid[i], -1);
    EXPECT_EQ(a->indicesToGridCount, 0);
    EXPECT_EQ(a->intersectingAtomCount, 0);
    EXPECT_EQ(a->intersectionPointCount, 0);
    EXPECT_EQ(a->amountOfCones, 0);
    EXPECT_TRUE(a->needsUpdate);
    EXPECT_FALSE(a->isWater());
    EXPECT_EQ(a->coneArray.load(), nullptr);
    EXPECT_EQ(a->coneNeighbourIDs, nullptr);
    EXPECT_EQ(a->getMyPositionInOriginalList(), 5);
    EXPECT_EQ(a->getMyLocalPosition(), Vector3d(1, 2, 3));
    EXPECT_EQ(a->getMyLocalPositionPtr(), &a->myLocalPosition);
    EXPECT_FLOAT_EQ(a->getRadius(), 30.4f);
    EXPECT_EQ(a->getResidue(), "12"); // white space of every kind trimmed from the residue text only
    EXPECT_EQ(a->getMyInfo(), "CA  ALA A   1");
    // Subtracting works per component: (1, 2, 3) - (1, 1, -1) = (0, 1, 4).
    a->subtractVectorFromLocalPosition(Vector3d(1, 1, -1));
    EXPECT_EQ(a->getMyLocalPosition(), Vector3d(0, 1, 4));
}

TEST(AtomRecord, EntireResidueJoinsNameNumberAndChain)
{
    std::unique_ptr<Atom> gly(makeAtom("7", "GLY", "B"));
    // The entire residue is the residue name, the trimmed residue number and the chain, joined
    // with nothing between them.
    EXPECT_EQ(gly->getEntireRes(), "GLY7B");
    std::unique_ptr<Atom> blank(makeAtom(" 7 ", "GLY", NUL1));
    // The residue " 7 " is trimmed to "7", but a NUL chain is still appended as one character, so
    // the result is five bytes long.
    EXPECT_EQ(blank->getEntireRes(), "GLY7" + NUL1);
}

// Run under the leak checker: the atom frees its cones, cone arrays, vertices and id array, and nothing of its
// neighbour.
TEST(AtomRecord, DeletingAnAtomFreesOnlyWhatItOwns)
{
    // The neighbour outlives the deleted atom. Its cones point at cones of the doomed atom, so the
    // test can see whether deletion reaches into another atom's storage.
    std::unique_ptr<Atom> neighbour(makeAtom());
    Atom* doomed = makeAtom();
    // More cones than the first array holds: the arrays grown out of stay with the atom until it goes.
    const int pairs = SuperAtom::kMaxIntersections + 3;
    // Each pass makes one cone per atom, and the two point at each other as neighbours. With
    // kMaxIntersections + 3 pairs, each atom's cone storage has to grow past its first array.
    for (int i = 0; i < pairs; ++i) {
        Cone* mine = new Cone();
        Cone* theirs = new Cone();
        mine->owner = doomed;
        mine->neighbour = theirs;
        theirs->owner = neighbour.get();
        theirs->neighbour = mine;
        doomed->addConeToEnd(mine);
        neighbour->addConeToEnd(theirs);
    }
    EXPECT_EQ(doomed->amountOfCones.load(), pairs);
    // A heap id array is given to the atom so that its destructor has one to free, as the comment
    // above the test says.
    doomed->coneNeighbourIDs = new int32_t[3]{0, 0, 0};
    // The two intersection points are appended to the doomed atom and are freed together with it.
    doomed->appendIntersectionPoint(new IntersectionPoint(Vector3d(), 0, 1, 2, Vector3d(), Vector3d(), Vector3d()));
    doomed->appendIntersectionPoint(new IntersectionPoint(Vector3d(), 0, 1, 3, Vector3d(), Vector3d(), Vector3d()));
    EXPECT_EQ(doomed->intersectionPointCount.load(), 2);
    delete doomed;

    // Walks the neighbour's published cones after the deletion. Each one must still name the
    // neighbour as owner, and the count must still equal pairs, so nothing of the neighbour's was
    // removed.
    int cones = 0;
    for (const Cone* cone : neighbour->publishedCones()) {
        EXPECT_EQ(cone->owner, neighbour.get());
        ++cones;
    }
    EXPECT_EQ(cones, pairs);
}

TEST(ProteinLoad, AFreshProteinIsEmpty)
{
    Protein p;
    EXPECT_FALSE(p.isInit());
    // Before any init the input name is a fixed default. After a failed init it is the path that
    // was tried, as the next test shows.
    EXPECT_EQ(p.getInputFilename(), "myPDB.pdb");
    EXPECT_EQ(p.getAmountOfAtoms(), 0);
    EXPECT_EQ(p.GetMyListSize(), 0);
    // With no atoms loaded, even index 0 is out of range and gives null.
    EXPECT_EQ(p.getAtom(0), nullptr);
    EXPECT_EQ(p.theListPtr, nullptr);
    EXPECT_EQ(*p.getMidPoint(), Vector3d(0, 0, 0));
    EXPECT_FALSE(p.GetVBO());
    EXPECT_TRUE(p.myBackbone.entries.empty());
}

TEST(ProteinLoad, FilesThatCannotBeOpenedOrHoldNoAtomsAreRefused)
{
    testsupport::ScratchDir dir("molecule");
    struct Case {
        const char* name;
        std::string path;
    };
    // The binary case gives its length, 12, explicitly. Without it the string would stop at the
    // first embedded NUL.
    const Case cases[] = {
        {"missing", (dir.path / "missing.pdb").string()},
        {"directory", dir.path.string()},
        {"empty", dir.write("empty.pdb", "")},
        {"no atom records", dir.write("header.pdb", "HEADER    X\nREMARK ATOM\nTER\nEND\n")},
        {"binary without records", dir.write("bin.pdb", std::string("\x7f" "ELF\0\0\xff\xfe\n\n\x01", 12))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh Protein, so no earlier load can mask a refusal.
        Protein p;
        p.init(c.path);
        EXPECT_FALSE(p.isInit());
        EXPECT_EQ(p.getAmountOfAtoms(), 0);
        EXPECT_EQ(p.getAtom(0), nullptr);
        // The path is remembered even when the load is refused.
        EXPECT_EQ(p.getInputFilename(), c.path);
    }
}

TEST(ProteinLoad, CentresTheAtomsAndTheBounds)
{
    testsupport::ScratchDir dir("molecule");
    // Coordinates are read times ten: (100, 10, -40), (300, 30, 40) and (200, 20, 0). Their mean,
    // (200, 20, 0), is the midpoint, and each atom is moved by minus that midpoint.
    std::string path = dir.write("two.pdb", lines({atomLine("ATOM", " O  ", "SER", 'A', 1, 10, 1, -4, "O"),
                                                   atomLine("ATOM", " H  ", "SER", 'A', 1, 30, 3, 4, "H"),
                                                   atomLine("HETATM", " O  ", "HOH", 'A', 2, 20, 2, 0, "O")}));
    Protein p;
    p.init(path);
    ASSERT_TRUE(p.isInit());
    EXPECT_EQ(p.getInputFilename(), path);
    ASSERT_EQ(p.getAmountOfAtoms(), 3);
    EXPECT_EQ(p.GetMyListSize(), 3);
    EXPECT_EQ(p.theListPtr, p.myList.data());
    // Only the serine oxygen counts as heavy. The hydrogen is counted apart, and the water oxygen
    // is in neither count.
    EXPECT_EQ(p.heavyAtomCount, 1);
    EXPECT_EQ(p.hydrogenCount, 1);
    EXPECT_EQ(*p.getMidPoint(), Vector3d(200, 20, 0));
    EXPECT_EQ(p.getAtom(0)->getMyLocalPosition(), Vector3d(-100, -10, -40));
    EXPECT_EQ(p.getAtom(1)->getMyLocalPosition(), Vector3d(100, 10, 40));
    EXPECT_EQ(p.getAtom(2)->getMyLocalPosition(), Vector3d(0, 0, 0));
    // Oxygen radius 30.4 and hydrogen 27.2; both corners move by +0.1 after centring.
    EXPECT_NEAR(p.getMinCoord().x, -100 - 30.4 + 0.1, 1e-4);
    EXPECT_NEAR(p.getMaxCoord().x, 100 + 27.2 + 0.1, 1e-4);
    EXPECT_NEAR(p.getMinCoord().z, -40 - 30.4 + 0.1, 1e-4);
    EXPECT_NEAR(p.getMaxCoord().z, 40 + 27.2 + 0.1, 1e-4);
}

TEST(ProteinLoad, TwoOxygensGiveTheDocumentedBounds)
{
    testsupport::ScratchDir dir("molecule");
    Protein p;
    // The x values 10 and 30 become 100 and 300, with a midpoint of 200. The minimum is -100 -
    // 30.4 + 0.1 = -130.3 and the maximum is 100 + 30.4 + 0.1 = 130.5.
    p.init(dir.write("oo.pdb", lines({atomLine("ATOM", " O  ", "HOX", 'A', 1, 10, 0, 0, "O"),
                                      atomLine("ATOM", " O  ", "HOX", 'A', 2, 30, 0, 0, "O")})));
    ASSERT_TRUE(p.isInit());
    EXPECT_FLOAT_EQ(p.getMidPoint()->x, 200.0f);
    EXPECT_FLOAT_EQ(p.getAtom(0)->getMyLocalPosition().x, -100.0f);
    EXPECT_FLOAT_EQ(p.getAtom(1)->getMyLocalPosition().x, 100.0f);
    EXPECT_NEAR(p.getMinCoord().x, -130.3, 1e-4);
    EXPECT_NEAR(p.getMaxCoord().x, 130.5, 1e-4);
}

TEST(ProteinLoad, GetAtomIsBoundedAndInFileOrder)
{
    testsupport::ScratchDir dir("molecule");
    Protein p;
    p.init(dir.write("three.pdb", lines({atomLine("ATOM", " N  ", "ALA", 'A', 1, 0, 0, 0, "N"),
                                         atomLine("ATOM", " CA ", "ALA", 'A', 1, 1, 0, 0, "C"),
                                         atomLine("ATOM", " C  ", "ALA", 'A', 1, 2, 0, 0, "C")})));
    ASSERT_EQ(p.getAmountOfAtoms(), 3);
    // Negative, past-the-end and the most negative int indices all give null. The last is written
    // as -2147483647 - 1 so that the literal stays an int.
    for (int i : {-1, 3, 1000, -2147483647 - 1})
        EXPECT_EQ(p.getAtom(i), nullptr) << i;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(p.getAtom(i), nullptr);
        EXPECT_EQ(p.getAtom(i)->getMyPositionInOriginalList(), i);
        // getAtom and the raw list pointer reach the same atom, in file order.
        EXPECT_EQ(p.getAtom(i), p.theListPtr[i]);
    }
}

TEST(ProteinLoad, BackboneKeepsTheUncentredTraceUntilTheSurfacePass)
{
    testsupport::ScratchDir dir("molecule");
    Protein p;
    p.init(dir.write("trace.pdb", lines({atomLine("ATOM", " CA ", "GLY", 'A', 1, 0, 0, 0, "C"),
                                         atomLine("ATOM", " CA ", "GLY", 'A', 2, 3.8f, 0, 0, "C"),
                                         atomLine("ATOM", " CA ", "GLY", 'B', 3, 3.8f, 3, 4, "C")})));
    ASSERT_TRUE(p.isInit());
    auto& entries = p.myBackbone.entries;
    ASSERT_EQ(entries.size(), 3u);
    // The reader hands the backbone uncentred, scaled positions: the second C-alpha's x of 3.8 is
    // stored as 38.
    EXPECT_EQ(entries[1].caCoord, Vector3d(38, 0, 0));
    EXPECT_EQ(entries[2].chainID, "B");

    // The backbone is centred only when the caller subtracts the midpoint. After that it lines up
    // with the atoms' local positions.
    p.myBackbone.subtractVectorFromLocalPosition(*p.getMidPoint());
    EXPECT_TRUE(Vector3d::isEqual(entries[1].caCoord, p.getAtom(1)->getMyLocalPosition(), 1e-4f));
    p.myBackbone.calcDistances();
    // Entry 0 to entry 1 is 38 units, reported as 3.8. Entry 1 to entry 2 is (0, 30, 40), 50
    // units, reported as 5.0 even though the chain changes. The last entry has no next and stays
    // 0.
    EXPECT_FLOAT_EQ(entries[0].distanceToNext, 3.8f); // in Å
    EXPECT_FLOAT_EQ(entries[1].distanceToNext, 5.0f);
    EXPECT_EQ(entries[2].distanceToNext, 0.0f);
}

TEST(ProteinLoad, ProbeRadiusIsTakenWhenAFileIsRead)
{
    testsupport::ScratchDir dir("molecule");
    std::string path = dir.write("o.pdb", atomLine("ATOM", " O  ", "SER", 'A', 1, 0, 0, 0, "O") + "\n" +
                                              atomLine("HETATM", "XX  ", "UNK", 'A', 2, 0, 0, 0, "XX") + "\n");
    // The guard puts the global probe radius back when the test ends, so other tests see their
    // usual value.
    testsupport::RestoreGuard<float> probe(SuperAtom::origHapticRadius);
    Protein first;
    first.hapticScale(20.0f);
    EXPECT_FLOAT_EQ(SuperAtom::origHapticRadius, 20.0f);
    first.init(path);
    SuperAtom::origHapticRadius = 5.0f; // a later change leaves loaded atoms alone
    Protein second;
    second.init(path);

    ASSERT_TRUE(first.isInit() && second.isInit());
    // Oxygen is 20 + 15.2. The unknown element XX takes the default 20 + 18.0. The second protein,
    // read with a probe of 5, gets 20.2 and 23.0, while the first keeps its radii.
    EXPECT_FLOAT_EQ(first.getAtom(0)->getRadius(), 35.2f);
    EXPECT_FLOAT_EQ(first.getAtom(1)->getRadius(), 38.0f);
    EXPECT_FLOAT_EQ(second.getAtom(0)->getRadius(), 20.2f);
    EXPECT_FLOAT_EQ(second.getAtom(1)->getRadius(), 23.0f);
}

TEST(ProteinChains, ChainListIsFirstSeenOrderWithNulForBlank)
{
    testsupport::ScratchDir dir("molecule");
    std::vector<std::string> atoms;
    // The chain column holds repeats, a blank, a lower-case letter and a non-ASCII byte, so the
    // list shows first-seen order and case-sensitive matching.
    for (char chain : {'A', 'A', 'B', 'A', ' ', 'a', '\xE9', 'B'})
        atoms.push_back(atomLine("ATOM", " N  ", "ALA", chain, 1, 0, 0, 0, "N"));
    Protein p;
    p.init(dir.write("chains.pdb", lines(atoms)));
    ASSERT_TRUE(p.isInit());

    std::vector<char> ids;
    p.constructChainList(&ids);
    // Chains appear once each, in first-seen order, with the blank chain as NUL. In chainNames a
    // NUL chain becomes an empty string.
    EXPECT_EQ(ids, (std::vector<char>{'A', 'B', '\0', 'a', '\xE9'}));
    EXPECT_EQ(p.chainNames, (std::vector<std::string>{"A", "B", "", "a", "\xE9"}));

    // Characters already in the list stay in front and are not appended again.
    Protein q;
    // The same file name is written again with the same bytes, for a second protein.
    q.init(dir.write("chains.pdb", lines(atoms)));
    std::vector<char> given = {'B', 'Z'};
    // Entries already in the given list keep their place, even Z, which no atom uses. B is not
    // added a second time.
    q.constructChainList(&given);
    EXPECT_EQ(given, (std::vector<char>{'B', 'Z', 'A', '\0', 'a', '\xE9'}));
    EXPECT_EQ(q.chainNames, (std::vector<std::string>{"B", "Z", "A", "", "a", "\xE9"}));
}

// A test data file and the chain list its load is expected to give.
struct RealProtein {
    const char* name;
    std::vector<char> chains;
};

// For each real file, every atom's sphere must lie inside the bounds, and the mean local position
// must be within 0.05 of the origin.
TEST(ProteinRealFiles, LoadCentredWithEverySphereInsideTheBounds)
{
    const RealProtein files[] = {
        {"1ubq.pdb", {'A'}},
        {"pept.pdb", {'E'}},
        {"phe-no-elements.pdb", {'\0'}},
        {"disorder-and-models.pdb", {'A', 'B', 'C', '\0'}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        Protein p;
        p.init(dataFile(f.name));
        ASSERT_TRUE(p.isInit());
        double sum[3] = {0, 0, 0};
        for (int i = 0; i < p.getAmountOfAtoms(); ++i) {
            const Atom* a = p.getAtom(i);
            Vector3d c = a->getMyLocalPosition();
            for (unsigned k = 0; k < 3; ++k) {
                sum[k] += c[k];
                // The bounds were moved by +0.1 after centring, so 0.1 is taken off before
                // comparing, with 1e-3 of slack for rounding.
                EXPECT_GE(c[k] - a->getRadius(), p.getMinCoord()[k] - 0.1f - 1e-3f);
                EXPECT_LE(c[k] + a->getRadius(), p.getMaxCoord()[k] - 0.1f + 1e-3f);
            }
        }
        for (double s : sum)
            EXPECT_NEAR(s / p.getAmountOfAtoms(), 0.0, 0.05);
        std::vector<char> ids;
        p.constructChainList(&ids);
        EXPECT_EQ(ids, f.chains);
    }
}

} // namespace
