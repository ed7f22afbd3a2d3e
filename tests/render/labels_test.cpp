// Label selection, depth order, box geometry and font failures, without a GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "LabelFixtures.h"
#include "render/Fonts.h"
#include "render/Labels.h"

using labeltest::addAtom;
using labeltest::buildGrid;

namespace {

// Quiet NaN fed into percentages, positions and probe points to check that each routine below
// rejects it instead of producing a label or a cell.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Turns a plan into each labelled atom's index in the original list, kept in draw order, so a
// whole plan can be compared with one int vector.
std::vector<int> indicesOf(const std::vector<PlannedLabel>& labels)
{
    std::vector<int> out;
    for (const PlannedLabel& l : labels)
        out.push_back(l.atom->getMyPositionInOriginalList());
    return out;
}

TEST(Fonts, NextPowerOfTwo)
{
    // Expected results are the smallest power of two not below the input, with zero and negatives
    // giving 1: 64 stays 64, 65 becomes 128, 1000 becomes 1024.
    const struct {
        int in, out;
    } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {65, 128}, {1000, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(freetype::next_p2(c.in), c.out) << c.in;
}

TEST(Fonts, BytesWithoutAGlyphBecomeQuestionMarks)
{
    // Bytes 0 to 127 pass through unchanged and every byte from 128 up is drawn as '?', so Latin-1
    // letters such as 0xC5 show as question marks.
    const struct {
        unsigned char in, out;
    } cases[] = {{0, 0}, {'A', 'A'}, {' ', ' '}, {127, 127}, {128, '?'}, {0xC5, '?'}, {255, '?'}};
    for (const auto& c : cases)
        EXPECT_EQ(freetype::glyphFor(c.in), c.out) << int(c.in);
}

TEST(Fonts, MissingFileRaisesTheFaceTextAndLeavesTheFontEmpty)
{
    freetype::font_data font;
    try {
        font.init("/nonexistent/arial.ttf", 22);
        FAIL() << "no error raised";
    } catch (const freetype::font_error& e) {
        // The exception text is the face-creation message, so callers can show it as it stands.
        EXPECT_STREQ(e.what(), "FT_New_Face failed (there is probably a problem with your font file)");
    }
    EXPECT_FALSE(font.loaded());
    EXPECT_EQ(font.textures, nullptr);
    EXPECT_EQ(font.listBase, 0u);
    // Drawing with it must do nothing (no GL context exists here, so any GL call would crash).
    freetype::printString(font, 0, 0, "abc", 3);
    // The formatted printer, even with a newline that splits the text into lines, must also return
    // early on an unloaded font.
    printFormatted(font, 0, 0, "%d\n%s", 7, "x");
}

TEST(Fonts, UnloadableFontsLeaveTheProgramRunningWithoutLabels)
{
    ProteinLabels labels;
    // Three failure texts come back, one for each font size, all carrying the same face-creation
    // message.
    const auto failures = labels.initFonts("/nonexistent");
    ASSERT_EQ(failures.size(), 3u);
    for (const std::string& text : failures)
        EXPECT_EQ(text, "FT_New_Face failed (there is probably a problem with your font file)");
    EXPECT_FALSE(labels.fontsLoaded());
    // After the failure the size number and the font pointer are still the medium defaults.
    EXPECT_EQ(labels.FontSize, 1);
    EXPECT_EQ(labels.our_font, &labels.our_fontMedium);

    Protein protein;
    addAtom(protein, {0, 0, 0});
    labels.setShowResidueLabels(true);
    labels.setShowResidueBeingTouched(true);
    // Identity model and projection matrices with a 100 by 100 viewport, given so that the call
    // gets as far as its font check.
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int viewport[4] = {0, 0, 100, 100};
    const float camera[3] = {0, 0, 100}, scp[3] = {0, 0, 0};
    // No context is current: reaching any GL call would crash, so returning proves nothing is drawn.
    labels.renderProteinLabels(&protein, LabelDeviceState{}, {identity, identity, viewport, 100, 100, 100}, camera,
                               scp);
}

TEST(Labels, BoxGeometryOfEachSize)
{
    const struct {
        int size;
        float left, bottom, width, height, outline, textDy;
    } cases[] = {
        {0, -4, -6, 50, 18, 0.3f, 14},
        {1, -10, -22, 85, 35, 1, 20},
        {2, -15, -36, 150, 46.5f, 1, 30},
    };
    for (const auto& c : cases) {
        // The expected table gives each of sizes 0 to 2 its own offsets, width, height and text
        // drop. The outline alpha is the passed 0.3 at size 0 and 1 at sizes 1 and 2, and the text
        // x offset is 2 at every size.
        const auto box = labelBoxGeometry(c.size, 5, 0.3f);
        ASSERT_TRUE(box) << c.size;
        EXPECT_FLOAT_EQ(box->left, c.left);
        EXPECT_FLOAT_EQ(box->bottom, c.bottom);
        EXPECT_FLOAT_EQ(box->width, c.width);
        EXPECT_FLOAT_EQ(box->height, c.height);
        EXPECT_FLOAT_EQ(box->outlineAlpha, c.outline);
        EXPECT_FLOAT_EQ(box->textDx, 2);
        EXPECT_FLOAT_EQ(box->textDy, c.textDy);
    }
    // Sizes outside 0 to 2 give no geometry rather than a clamped box.
    EXPECT_FALSE(labelBoxGeometry(-1, 5, 1));
    EXPECT_FALSE(labelBoxGeometry(3, 5, 1));
}

TEST(Labels, CameraSideShare)
{
    const struct {
        int atoms;
        float percent;
        int last;
    } cases[] = {
        {0, 20, -1},    {1, 100, 0},   {1000, 20, 199}, {1000, 100, 999}, {10, 50, 4},
        {10, 0, -1},    {10, -5, -1},  {10, kNaN, -1},  {10, 150, 9},     {10, 1, 0},
    };
    // The result is the last list index of the camera-side share. 1000 atoms at 20% give 199, so
    // the first 200 are used, and 10 at 50% give 4. Zero atoms, a zero, negative or NaN share give
    // -1, which means none. Over 100% clamps to the last atom, and 10 atoms at 1% still reach
    // index 0.
    for (const auto& c : cases)
        EXPECT_EQ(cameraSideLastIndex(c.atoms, c.percent), c.last) << c.atoms << " " << c.percent;
}

TEST(Labels, CameraSideLabelsFadeOutFarthestFirst)
{
    Protein protein;
    for (int i = 0; i < 1000; ++i)
        addAtom(protein, {0, 0, float(-i)});
    const float scp[3] = {0, 0, 0}, camera[3] = {0, 0, 100};

    // With 20% of 1000, indices 199 down to 0 are visited and atom i gets alpha 0.8 - 0.8 * i /
    // 200. At i = 187 that is 0.052, which is kept. At i = 188 it is 0.048, under the 0.05 floor.
    const auto labels = planAllAtomLabels(protein, false, 20, scp, true, camera, kNoContact);
    // Indices 199 down to 0 are visited; above 187 the alpha is below the 0.05 floor.
    ASSERT_EQ(labels.size(), 188u);
    EXPECT_EQ(labels.front().atom, protein.heavyAtomList[187]);
    EXPECT_EQ(labels.back().atom, protein.heavyAtomList[0]);
    EXPECT_FLOAT_EQ(labels.back().boxAlpha, 0.8f);
    EXPECT_FLOAT_EQ(labels.back().textAlpha, 0.8f);
    EXPECT_NEAR(labels.front().boxAlpha, 0.8f - 0.8f * 187 / 200, 1e-6);
    // Alpha rises along the plan, because the list is walked from the highest visited index down
    // and lower indices fade less.
    for (size_t i = 1; i < labels.size(); ++i)
        EXPECT_GT(labels[i].boxAlpha, labels[i - 1].boxAlpha);

    // Without fading the floor still decides which are drawn; all get 0.8.
    const auto flat = planAllAtomLabels(protein, false, 20, scp, false, camera, kNoContact);
    // The floor is checked against the faded alpha even when fading is off, so the count stays
    // 188.
    ASSERT_EQ(flat.size(), 188u);
    for (const PlannedLabel& l : flat) {
        EXPECT_FLOAT_EQ(l.boxAlpha, 0.8f);
        EXPECT_FLOAT_EQ(l.textAlpha, 0.8f);
    }

    // A protein with no atoms plans nothing, with no index arithmetic on an empty list.
    EXPECT_TRUE(planAllAtomLabels(Protein{}, false, 20, scp, false, camera, kNoContact).empty());
}

TEST(Labels, CameraSideSkipsContactAtomsAndInsetHidesTheCameraSide)
{
    Protein protein;
    for (int i = 0; i < 6; ++i)
        addAtom(protein, {0, 0, float(i) * 10 - 25}); // z -25 .. 25
    const float scp[3] = {0, 0, 0}, camera[3] = {0, 0, 100};

    // The list is walked by descending index and the contact atoms 1 and 4 are skipped, giving 5,
    // 3, 2, 0.
    EXPECT_EQ(indicesOf(planAllAtomLabels(protein, false, 100, scp, false, camera, {1, 4, -1})),
              (std::vector<int>{5, 3, 2, 0}));
    // In the inset, atoms on the main camera's side of the contact point (z >= 0 here) are left out.
    EXPECT_EQ(indicesOf(planAllAtomLabels(protein, true, 100, scp, false, camera, kNoContact)),
              (std::vector<int>{2, 1, 0}));
}

TEST(Labels, DepthKeys)
{
    const float camera[3] = {0, 0, 100};
    const struct {
        Vector3d p;
        float key;
    } cases[] = {
        {{0, 0, 0}, 10000},
        {{0, 0, 50}, 5000},
        {{30, -40, 50}, 5000},      // only the depth along the line of sight counts
        {{0, 0, 100}, 0},           // at the camera
        {{0, 0, 100.005f}, 0.0f},   // just behind it, above the -1 cut
        {{0, 0, 150}, 2147483648.0f},
        {{0, 0, kNaN}, 2147483648.0f},
    };
    // The expected keys scale with depth in front of the camera and ignore sideways offset: 100
    // units gives 10000 and 50 gives 5000. Points behind the camera past the cut, and NaN, get
    // 2147483648, so they sort as the farthest.
    for (const auto& c : cases)
        EXPECT_NEAR(depthKey(c.p, camera), c.key, 1.0f) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(Labels, DepthOrderIsAStrictWeakOrderingEvenWithNaNAndNull)
{
    Protein protein;
    const Vector3d positions[] = {{0, 0, 10}, {0, 0, kNaN}, {0, 0, -20}, {0, 0, 150}, {kNaN, 0, 0},
                                  {0, 0, 50}, {0, 0, 200},  {0, 0, 10}};
    for (const Vector3d& p : positions)
        addAtom(protein, p);
    std::vector<const Atom*> all(protein.myList.begin(), protein.myList.end());
    all.push_back(nullptr);

    const float camera[3] = {0, 0, 100};
    // The comparators take the camera from C, so C is filled before they are called.
    // sortAtomsToCamera and planClosestAtomLabels do the same themselves.
    std::copy(camera, camera + 3, C);
    // Both comparators are checked for irreflexivity, asymmetry, transitivity and transitive
    // incomparability. The atoms include NaN coordinates, two at the same depth, points behind the
    // camera and a null pointer, so std::sort stays well defined on them.
    for (auto cmp : {myCompareFunctionDot, myCompareFunction}) {
        for (const Atom* a : all) {
            EXPECT_FALSE(cmp(a, a));
            for (const Atom* b : all) {
                EXPECT_FALSE(cmp(a, b) && cmp(b, a));
                const bool ab = !cmp(a, b) && !cmp(b, a);
                for (const Atom* c : all) {
                    EXPECT_FALSE(cmp(a, b) && cmp(b, c) && !cmp(a, c));
                    // Incomparability is transitive too.
                    const bool bc = !cmp(b, c) && !cmp(c, b), ac = !cmp(a, c) && !cmp(c, a);
                    EXPECT_FALSE(ab && bc && !ac);
                }
            }
        }
    }
}

TEST(Labels, SortAtomsToCameraPutsNearestFirstAndBehindLast)
{
    Protein protein;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> z(-300, 300);
    for (int i = 0; i < 500; ++i)
        addAtom(protein, {0, 0, i % 50 == 0 ? kNaN : z(rng)});
    const float camera[3] = {0, 0, 100};
    protein.sortAtomsToCamera(camera);
    // The sort leaves its camera in C for the comparators and label planners that read it later.
    EXPECT_EQ(C[2], 100.0f);

    bool reachedBack = false;
    float last = std::numeric_limits<float>::infinity();
    for (const Atom* atom : protein.heavyAtomList) {
        const float az = atom->getMyLocalPosition().z;
        // NaN and points just past the camera fall in the behind group, which must come after
        // every atom in front. The 0.01 margin spares points at the camera itself.
        const bool back = std::isnan(az) || az > 100.01f;
        if (back) {
            reachedBack = true;
            continue;
        }
        EXPECT_FALSE(reachedBack) << "an atom in front of the camera after one behind it";
        EXPECT_LE(az, last); // nearer (larger z) first
        last = az;
    }
    EXPECT_TRUE(reachedBack);
}

TEST(Labels, GridCellOfThePoint)
{
    Protein protein;
    addAtom(protein, {0, 0, 0});
    // Origin -50, edge 20 and 5 cells per axis. The flat index is x * 25 + y * 5 + z, so the
    // centre point lands in cell (2, 2, 2), which is 62.
    buildGrid(protein, -50, 20, 5); // cells from -50 to 50
    const float huge = 1e30f;
    const struct {
        float p[3];
        int cell; // -1 outside
    } cases[] = {
        {{0, 0, 0}, 2 * 25 + 2 * 5 + 2},
        {{-50, -50, -50}, 0},                 // on the lower face of the first cell
        {{-59, -50, -30}, 1},                 // less than one edge below the origin truncates to 0
        {{-70.5f, 0, 0}, -1},                 // more than one edge below
        {{49.9f, 49.9f, 49.9f}, 124},
        {{50, 0, 0}, -1},                     // past the last cell
        {{kNaN, 0, 0}, -1},
        {{huge, 0, 0}, -1},
        {{-huge, 0, 0}, -1},
    };
    for (const auto& c : cases) {
        const auto cell = gridCellOf(protein, c.p);
        // Points more than one edge below the origin, at or past the far face, NaN or huge all
        // give no cell rather than a clamped index.
        EXPECT_EQ(cell ? *cell : -1, c.cell) << c.p[0] << " " << c.p[1] << " " << c.p[2];
    }
    const float origin[3] = {0, 0, 0};
    // A protein whose grid was never built also gives no cell.
    EXPECT_FALSE(gridCellOf(Protein{}, origin)) << "no grid built";
}

TEST(Labels, NearProbeRadius)
{
    const float scp[3] = {10, 20, 30};
    const struct {
        Vector3d p;
        bool near;
    } cases[] = {
        {{10, 20, 30}, true},
        {{10, 20, 30 + 77.4596f}, true}, // 5999.98
        {{10, 20, 30 - 77.46f}, false},  // 6000.05
        {{10 + 60, 20 + 40, 30}, true},  // 5200
        {{10 + 60, 20 + 40, 30 + 30}, false}, // 6100
        {{10, 20, kNaN}, false},
    };
    // A point is near when its squared distance is strictly under 6000. A z offset of 77.4596
    // squares to 5999.98 and is near, while 77.46 squares to 6000.05 and is not. NaN is never
    // near.
    for (const auto& c : cases)
        EXPECT_EQ(nearProbe(c.p, scp), c.near) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(Labels, NearProbeLabelsComeFromTheContactCellSortedByDepth)
{
    Protein protein;
    addAtom(protein, {50, 50, 90});   // 0: d^2 1600, nearest the camera
    addAtom(protein, {50, 50, 10});   // 1: d^2 1600
    addAtom(protein, {50, 50, 50});   // 2: contact atom
    addAtom(protein, {105, 50, 50});  // 3: d^2 3025 but in the neighbouring cell
    addAtom(protein, {50, 50, -19});  // 4: d^2 4761, farthest
    addAtom(protein, {50, 50, -40});  // 5: d^2 8100, too far
    addAtom(protein, {50, 50, 60});   // 6: d^2 100
    buildGrid(protein, -200, 300, 2); // the contact cell spans -200 .. 100
    const float scp[3] = {50, 50, 50}, camera[3] = {50, 50, 1000};

    // The contact atom 2, atom 3 in the other cell and atom 5 at 8100 drop out. The rest are
    // ordered by distance from the camera at z 1000: atom 4 at z -19, then 1 at 10, 6 at 60 and 0
    // at 90.
    const auto labels = planClosestAtomLabels(protein, false, false, camera, scp, {2, -1, -1});
    // Farthest drawn first, nearest last.
    EXPECT_EQ(indicesOf(labels), (std::vector<int>{4, 1, 6, 0}));
    for (const PlannedLabel& l : labels) {
        EXPECT_FLOAT_EQ(l.boxAlpha, 0.6f);
        EXPECT_FLOAT_EQ(l.textAlpha, 0.8f);
    }
    // Planning leaves the camera in C.
    EXPECT_EQ(C[2], 1000.0f);

    const auto faded = planClosestAtomLabels(protein, false, true, camera, scp, {2, -1, -1});
    ASSERT_EQ(faded.size(), 4u);
    EXPECT_FLOAT_EQ(faded.back().boxAlpha, 0.8f);
    // Faded alpha is 0.8 - 0.8 * rank / count, with rank counted from the nearest. The farthest of
    // four, at rank 3, gets 0.2, and its text alpha follows the box alpha.
    EXPECT_FLOAT_EQ(faded.front().boxAlpha, 0.8f - 0.8f * 3 / 4);
    EXPECT_FLOAT_EQ(faded.front().textAlpha, faded.front().boxAlpha);

    // The inset keeps only the far side of the contact point.
    EXPECT_EQ(indicesOf(planClosestAtomLabels(protein, true, false, camera, scp, {2, -1, -1})),
              (std::vector<int>{4, 1}));

    const float outside[3] = {-500, 0, 0};
    // A probe point outside the grid finds no cell and so plans no labels.
    EXPECT_TRUE(planClosestAtomLabels(protein, false, false, camera, outside, kNoContact).empty());
}

TEST(Labels, NearProbeFadingDropsTheFarthestOfTwenty)
{
    Protein protein;
    for (int i = 0; i < 20; ++i)
        addAtom(protein, {50, 50, 50 + float(i)});
    buildGrid(protein, 0, 100, 1);
    const float scp[3] = {50, 50, 50}, camera[3] = {50, 50, 1000};
    // The twenty atoms sit 0 to 19 units above the probe in a single cell, and no contact is set,
    // so atom 0 takes part. Atom 0 is farthest from the camera and has rank 19.
    const auto labels = planClosestAtomLabels(protein, false, true, camera, scp, kNoContact);
    // a(19) = 0.8 - 0.8 * 19 / 20 = 0.04 is under the floor.
    ASSERT_EQ(labels.size(), 19u);
    EXPECT_EQ(labels.front().atom->getMyPositionInOriginalList(), 1);
    EXPECT_EQ(labels.back().atom->getMyPositionInOriginalList(), 19);
}

TEST(Labels, TouchedAtomsOneLabelPerFeatureAtom)
{
    Protein protein;
    for (int i = 0; i < 4; ++i)
        addAtom(protein, {0, 0, float(i) * 10 - 15}); // z -15, -5, 5, 15
    const float scp[3] = {0, 0, 0}, camera[3] = {0, 0, 100};
    const struct {
        ContactIds ids;
        bool inset;
        std::vector<int> labelled;
    } cases[] = {
        {kNoContact, false, {}},
        {{1, -1, -1}, false, {1}},           // face
        {{1, 2, -1}, false, {1, 2}},         // edge
        {{1, 2, 3}, false, {1, 2, 3}},       // vertex
        {{1, 7, -5}, false, {1}},            // indices outside the molecule are ignored
        {{1, 2, 0}, true, {1}},              // atom 2 is on the camera side: it and those after it are dropped
        {{2, 0, 1}, true, {}},
    };
    for (const auto& c : cases) {
        // Each valid contact id gives one label with box alpha 0.5 and text alpha 1, in id order.
        // In the inset the walk stops at the first atom on the camera side (z >= 0): with ids 1,
        // 2, 0, atom 2 at z 5 ends it, so atom 0 is never reached.
        const auto labels = planCurrentAtomLabel(protein, c.inset, camera, scp, c.ids);
        EXPECT_EQ(indicesOf(labels), c.labelled);
        for (const PlannedLabel& l : labels) {
            EXPECT_FLOAT_EQ(l.boxAlpha, 0.5f);
            EXPECT_FLOAT_EQ(l.textAlpha, 1.0f);
        }
    }
}

TEST(Labels, ContactIdsAreCheckedAgainstTheMolecule)
{
    Protein protein;
    addAtom(protein, {0, 0, 0});
    addAtom(protein, {1, 0, 0});
    // -1 passes through as an empty slot. Ids that all lie outside the molecule, or any ids
    // against an empty molecule, become kNoContact.
    EXPECT_EQ(checkedContactIds(protein, {0, 1, -1}), (ContactIds{0, 1, -1}));
    EXPECT_EQ(checkedContactIds(protein, {2, -7, 1 << 30}), kNoContact);
    EXPECT_EQ(checkedContactIds(Protein{}, {0, 0, 0}), kNoContact);
}

TEST(Labels, RoutinesChosenFromTheOptions)
{
    using R = LabelRoutine;
    const struct {
        bool touched, all, close, current;
        std::vector<R> routines;
    } cases[] = {
        {false, false, false, true, {}},
        {false, true, false, true, {R::All}},
        {false, false, true, true, {R::Closest}},
        {false, true, true, true, {R::All}},
        {true, false, false, false, {}},
        {true, false, false, true, {R::Current}},
        {true, true, true, true, {R::Closest, R::All, R::Current}},
        {true, true, false, false, {R::All}},
        {true, false, true, true, {R::Closest, R::Current}},
    };
    // Without touched, All overrides Closest and Current is never chosen. With touched, Closest
    // and All can both run, before Current, and Current also needs its own option.
    for (const auto& c : cases)
        EXPECT_EQ(chooseLabelRoutines(c.touched, c.all, c.close, c.current), c.routines)
            << c.touched << c.all << c.close << c.current;
}

TEST(Labels, SettersSwitchTheFontAndItsSizeTogether)
{
    ProteinLabels labels;
    // Defaults are the medium font, size number 1, and a 20% camera-side share.
    EXPECT_EQ(labels.FontSize, 1);
    EXPECT_FLOAT_EQ(labels.percentageResiduesToLabel, 20);
    // Each setter changes the size number and the font pointer together, so box geometry and
    // glyphs stay matched.
    labels.setFontSizeSmall();
    EXPECT_EQ(labels.FontSize, 0);
    EXPECT_EQ(labels.our_font, &labels.our_fontSmall);
    labels.setFontSizeLarge();
    EXPECT_EQ(labels.FontSize, 2);
    EXPECT_EQ(labels.our_font, &labels.our_fontLarge);
    labels.setFontSizeMedium();
    EXPECT_EQ(labels.our_font, &labels.our_fontMedium);
}

} // namespace
