// The C-alpha trace's segment plan: which entries draw, their colours, lengths and orientation.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "render/BackboneDrawing.h"

namespace {

// C-alpha atoms along x, each `gaps[i]` Å after the previous one, read into a Backbone as the reader does.
void buildTrace(Backbone& b, const std::vector<float>& gaps, const std::vector<std::string>& chains)
{
    // Positions are ten times the Å value, so a 3.8 Å gap puts consecutive atoms 38 units apart.
    float x = 12.0f;
    // One atom per chain entry; gaps beyond the last atom are never read, and with fewer gaps the
    // remaining atoms sit on top of the last one.
    for (size_t i = 0; i < chains.size(); ++i) {
        b.addCoord(Vector3d(x * 10.0f, 50.0f, -30.0f), chains[i]);
        if (i < gaps.size())
            x += gaps[i];
    }
    // Moves the first atom from (120, 50, -30) to (20, 0, 0).
    b.subtractVectorFromLocalPosition(Vector3d(100.0f, 50.0f, -30.0f));
    b.calcDistances();
}

// The first column of the column-major 4×4 matrix, m[0..2], is where the matrix sends the x axis.
Vector3d applyToX(const double* m) { return {float(m[0]), float(m[1]), float(m[2])}; }

TEST(BackbonePlan, OnlyGapsStrictlyBetweenThreeAndFourAngstromDraw)
{
    // Both bounds are excluded: 3.0 and 4.0 draw nothing, while 3.01 and 3.99 draw.
    const struct {
        float gap;
        bool drawn;
    } cases[] = {{3.8f, true}, {3.0f, false}, {4.0f, false}, {3.01f, true}, {3.99f, true}, {2.9f, false},
                 {4.1f, false}, {0.0f, false}, {12.0f, false}};
    for (const auto& c : cases) {
        Backbone b;
        buildTrace(b, {c.gap}, {"A", "A"});
        // Without chain colours, so each segment is grey.
        const auto plan = planBackboneSegments(b.entries, false);
        ASSERT_EQ(plan.size(), c.drawn ? 1u : 0u) << c.gap;
        if (c.drawn) {
            EXPECT_EQ(plan[0].entry, 0u);
            // The length is in drawing units, ten times the Å gap.
            EXPECT_NEAR(plan[0].length, c.gap * 10.0f, 1e-3) << c.gap;
            EXPECT_EQ(plan[0].start, b.entries[0].caCoord);
        }
    }
}

TEST(BackbonePlan, ChainColoursAdvanceAtEachNewDrawnChain)
{
    Backbone b;
    // A A | B B | C C (never 3-4 Å apart) | A A
    buildTrace(b, {3.8f, 9.0f, 3.8f, 9.0f, 5.0f, 9.0f, 3.8f}, {"A", "A", "B", "B", "C", "C", "A", "A"});
    const auto coloured = planBackboneSegments(b.entries, true);
    ASSERT_EQ(coloured.size(), 3u);
    EXPECT_EQ(coloured[0].colour, Vector3d(0, 0, 1));
    EXPECT_EQ(coloured[1].colour, Vector3d(1, 0, 0));
    // C drew nothing and did not take a colour; A again counts as a new chain.
    EXPECT_EQ(coloured[2].colour, Vector3d(0, 1, 1));
    // The segment is identified by the entry it starts from, here the seventh atom.
    EXPECT_EQ(coloured[2].entry, 6u);

    for (const auto& s : planBackboneSegments(b.entries, false))
        EXPECT_EQ(s.colour, Vector3d(0.5f, 0.5f, 0.5f));
}

TEST(BackbonePlan, PaletteStartsOverAfterNineChains)
{
    Backbone b;
    std::vector<float> gaps;
    std::vector<std::string> chains;
    // Eleven chains of two atoms each, 3.8 Å apart within a chain and 9 Å between chains, so each
    // chain draws exactly one segment.
    for (int c = 0; c < 11; ++c) {
        chains.push_back(std::string(1, char('A' + c)));
        chains.push_back(std::string(1, char('A' + c)));
        gaps.push_back(3.8f);
        gaps.push_back(9.0f);
    }
    buildTrace(b, gaps, chains);
    const auto plan = planBackboneSegments(b.entries, true);
    ASSERT_EQ(plan.size(), 11u);
    for (size_t i = 0; i < plan.size(); ++i)
        EXPECT_EQ(plan[i].colour, chainPalette[i % 9]) << i;
    // The last of the nine palette entries.
    EXPECT_EQ(chainPalette[8], Vector3d(0.6f, 0.7f, 1.0f));
}

TEST(BackbonePlan, LoneOrNoCAlphaDrawsNothing)
{
    Backbone none;
    EXPECT_TRUE(planBackboneSegments(none.entries, true).empty());
    Backbone one;
    buildTrace(one, {}, {"A"});
    ASSERT_EQ(one.entries.size(), 1u);
    // The last atom has no successor, so its distance stays 0, which lies outside the drawn range.
    EXPECT_EQ(one.entries[0].distanceToNext, 0.0f);
    EXPECT_TRUE(planBackboneSegments(one.entries, true).empty());
}

TEST(BackboneOrientation, TurnsXOntoEveryDirection)
{
    // The axes, directions within 1e-7 of ±x (where a cross product with x nearly vanishes) and
    // one in-plane direction.
    std::vector<Vector3d> directions = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
                                        {1, 1e-7f, 0}, {-1, 1e-7f, -1e-7f}, {0.6f, 0.8f, 0}};
    // A fixed seed makes the 200 random directions the same on every run; normalised Gaussian
    // samples spread evenly over the sphere.
    std::mt19937 rng(7);
    std::normal_distribution<float> g;
    for (int i = 0; i < 200; ++i)
        directions.push_back({g(rng), g(rng), g(rng)});
    for (Vector3d d : directions) {
        d.normalize();
        double m[16];
        backboneOrientation(d, m);
        const Vector3d x = applyToX(m);
        EXPECT_NEAR(x.x, d.x, 1e-5) << d.x << " " << d.y << " " << d.z;
        EXPECT_NEAR(x.y, d.y, 1e-5);
        EXPECT_NEAR(x.z, d.z, 1e-5);
        for (int k = 0; k < 16; ++k)
            ASSERT_TRUE(std::isfinite(m[k]));
        // A rotation: orthonormal columns, right-handed.
        const Vector3d c0 = applyToX(m);
        const Vector3d c1{float(m[4]), float(m[5]), float(m[6])};
        const Vector3d c2{float(m[8]), float(m[9]), float(m[10])};
        EXPECT_NEAR(Vector3d::dotProduct(c0, c1), 0.0, 1e-5);
        EXPECT_NEAR(Vector3d::dotProduct(c1, c2), 0.0, 1e-5);
        // The test uses c0 * c1 as the cross product; a triple product of 1 means the third column
        // completes a right-handed frame.
        EXPECT_NEAR(Vector3d::dotProduct(c0 * c1, c2), 1.0, 1e-5);
    }
}

TEST(BackboneOrientation, AlongPlusXIsNoRotation)
{
    double m[16];
    backboneOrientation(Vector3d(1, 0, 0), m);
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(m[k], k % 5 == 0 ? 1.0 : 0.0, 1e-12) << k;
}

TEST(BackbonePlan, SegmentPointsAtTheNextCAlpha)
{
    Backbone b;
    b.addCoord(Vector3d(0, 0, 0), "A");
    // The offset's length is √(400 + 900 + 100) ≈ 37.42 units.
    b.addCoord(Vector3d(-20, 30, 10), "A");  // 3.74 Å
    b.calcDistances();
    const auto plan = planBackboneSegments(b.entries, false);
    ASSERT_EQ(plan.size(), 1u);
    // The rotated x axis scaled by the segment length must land on the second atom.
    const Vector3d x = applyToX(plan[0].rotation) * plan[0].length;
    EXPECT_NEAR(x.x, -20.0f, 1e-3);
    EXPECT_NEAR(x.y, 30.0f, 1e-3);
    EXPECT_NEAR(x.z, 10.0f, 1e-3);
}

} // namespace
