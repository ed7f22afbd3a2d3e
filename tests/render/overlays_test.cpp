// Workspace box colours and geometry and the stylus arrow's rotation, without a GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include "geometry/Quaternion.h"
#include "render/HapticOverlays.h"

namespace {

// Asymmetric on every axis, so each corner and each wall plane has its own coordinates and a
// swapped axis or a min/max mix-up shows.
const double kBox[6] = {-48, -30, -20, 48, 40, 25};
constexpr Colour3 kYellow{1, 1, 0}, kGrey{0.5f, 0.5f, 0.5f}, kGreen{0, 1, 0}, kRed{1, 0, 0};

// A state holding kBox, with every other field at its default; BaseColourFollowsFirstEntry expects
// those defaults to give yellow.
HapticOverlayState boxState()
{
    HapticOverlayState s;
    std::copy(kBox, kBox + 6, s.innerWorkspace);
    return s;
}

TEST(Workspace, TwentyElementsCoverEveryCornerAndEdgeOnce)
{
    // Eight corners plus twelve edges make the twenty elements. The sets drop duplicates, so the
    // counts below show the elements are distinct.
    const auto elements = workspaceElements(kBox);
    std::set<std::tuple<double, double, double>> corners;
    std::set<std::tuple<double, double, double, double, double, double>> edges;
    for (const WorkspaceElement& e : elements) {
        for (int a = 0; a < 3; ++a)
            EXPECT_TRUE(e.start[a] == kBox[a] || e.start[a] == kBox[a + 3]);
        if (e.axis < 0) {
            corners.insert({e.start[0], e.start[1], e.start[2]});
            continue;
        }
        // Each edge starts at the minimum of its axis and runs to the maximum.
        EXPECT_EQ(e.start[e.axis], kBox[e.axis]);
        EXPECT_EQ(e.length, kBox[e.axis + 3] - kBox[e.axis]);
        double end[3] = {e.start[0], e.start[1], e.start[2]};
        end[e.axis] += e.length;
        edges.insert({e.start[0], e.start[1], e.start[2], end[0], end[1], end[2]});
    }
    EXPECT_EQ(corners.size(), 8u);
    EXPECT_EQ(edges.size(), 12u);
    // The first corner and the first edge, in drawing order.
    EXPECT_EQ(elements[0].start[0], -48);
    EXPECT_EQ(elements[1].start[0], 48);
    EXPECT_EQ(elements[8].axis, 2);
    EXPECT_EQ(elements[9].axis, 1);
}

TEST(Workspace, BaseColourFollowsFirstEntry)
{
    HapticOverlayState s = boxState();
    for (const Colour3& c : workspaceColours(s))
        EXPECT_EQ(c, kYellow);
    s.firstEntry = true;
    for (const Colour3& c : workspaceColours(s))
        EXPECT_EQ(c, kGrey);
}

TEST(Workspace, PushedWallIsGreenAndTheRestRed)
{
    const struct {
        std::vector<int> pushed;
        int axis;
        double value; // the deciding wall's plane
    } cases[] = {
        {{kPushMinY}, 1, -30},
        {{kPushMaxY}, 1, 40},
        {{kPushMinX}, 0, -48},
        {{kPushMaxX}, 0, 48},
        {{kPushMinZ}, 2, -20},
        {{kPushMaxZ}, 2, 25},
        // Two walls at once: the first of min x, max x, min z, max z, max y, min y decides.
        {{kPushMinY, kPushMaxX}, 0, 48},
        {{kPushMaxZ, kPushMinZ}, 2, -20},
        {{kPushMinY, kPushMaxY}, 1, 40},
        {{kPushMaxX, kPushMinX, kPushMinZ}, 0, -48},
    };
    const auto elements = workspaceElements(kBox);
    for (const auto& c : cases) {
        HapticOverlayState s = boxState();
        s.firstEntry = true;
        for (int w : c.pushed)
            s.wallPushFlags[w] = true;
        const auto colours = workspaceColours(s);
        int corners = 0, edges = 0;
        for (size_t i = 0; i < elements.size(); ++i) {
            const WorkspaceElement& e = elements[i];
            // An element is green when it starts in the deciding wall's plane and does not run
            // across it. For the min y wall at y = −30, the four corners and the x and z edges at
            // y = −30 are green; the y edges also start there but run to 40, so they are red.
            const bool inPlane = e.start[c.axis] == c.value && e.axis != c.axis;
            EXPECT_EQ(colours[i], inPlane ? kGreen : kRed) << i;
            if (colours[i] == kGreen)
                (e.axis < 0 ? corners : edges)++;
        }
        // Each case must show exactly four green corners and four green edges, which is one wall's
        // worth.
        EXPECT_EQ(corners, 4);
        EXPECT_EQ(edges, 4);
    }
}

// The image of +z under the quaternion's rotation is the third column of its 4 × 4 matrix, entries
// 8 to 10.
Vector3d turnedZ(const ArrowRotation& r)
{
    Quaternion q;
    q.CreateFromAxisAngle(r.axis.x, r.axis.y, r.axis.z, r.degrees);
    const double* m = q.getMatrix();
    return Vector3d(float(m[8]), float(m[9]), float(m[10]));
}

TEST(StylusArrow, TurnsPlusZOntoTheThirdColumn)
{
    const double s = std::sqrt(0.5);
    const struct {
        double d[3];
    } cases[] = {{{0, 0, 1}},       {{1, 0, 0}},      {{0, 1, 0}},  {{0, -1, 0}},
                 {{s, s, 0}},       {{0.3, -0.4, 0.866}}, {{-0.6, 0, -0.8}}, {{0, 0, -1}},
                 {{1e-9, 0, -1}},   {{0, 0, 5}},      {{10, 0, 10}}};
    // The cases cover the axes, the opposite of +z, a direction a hair off it, and columns of
    // length 5 and about 14.1. The expected direction is d normalised, so the column's length must
    // not change the result.
    for (const auto& c : cases) {
        double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, c.d[0], c.d[1], c.d[2], 0, 0, 0, 0, 1};
        const auto rotation = stylusArrowRotation(m);
        ASSERT_TRUE(rotation);
        const double n = std::sqrt(c.d[0] * c.d[0] + c.d[1] * c.d[1] + c.d[2] * c.d[2]);
        const Vector3d z = turnedZ(*rotation);
        EXPECT_NEAR(z.x, c.d[0] / n, 1e-5) << c.d[0] << " " << c.d[1] << " " << c.d[2];
        EXPECT_NEAR(z.y, c.d[1] / n, 1e-5) << c.d[0] << " " << c.d[1] << " " << c.d[2];
        EXPECT_NEAR(z.z, c.d[2] / n, 1e-5) << c.d[0] << " " << c.d[1] << " " << c.d[2];
    }
}

TEST(StylusArrow, NoArrowWithoutADirection)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A zero third column and one holding NaN must both give no rotation.
    double zero[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    double bad[16] = {1, 0, 0, 0, 0, 1, 0, 0, nan, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_FALSE(stylusArrowRotation(zero));
    EXPECT_FALSE(stylusArrowRotation(bad));
}

TEST(Crosshair, HalfSizeIsFiveProbeRadii)
{
    EXPECT_FLOAT_EQ(crosshairHalfSize(15.2f), 76.0f);
    EXPECT_FLOAT_EQ(crosshairHalfSize(4.0f), 20.0f);
}

} // namespace
