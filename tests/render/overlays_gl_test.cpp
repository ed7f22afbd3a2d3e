// The haptic overlays drawn into an offscreen frame buffer: box colours, arrow, crosshair, probe and its light.
#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GlHarness.h"
#include "molecule/Atom.h"
#include "render/HapticOverlays.h"

using glharness::Framebuffer;
using glharness::Image;

namespace {

// Side in pixels of the square offscreen buffer that every fixture test draws into. With the ±64
// mm orthographic camera, one millimetre covers two pixels.
constexpr int kSize = 256;

// Coarse colour classes that a pixel is sorted into. Other catches anything that matches none of
// the reference proportions, so a wrong colour fails a comparison instead of landing in a nearby
// class.
enum class Hue { Background, Yellow, Grey, Green, Red, Magenta, Other };

// Printable name for failure messages. The array is indexed by the enumerator's value, so its
// entries must stay in the enum's declaration order and grow with it.
const char* hueName(Hue h)
{
    static const char* names[] = {"background", "yellow", "grey", "green", "red", "magenta", "other"};
    return names[int(h)];
}

// Lit colours keep their proportions: colour x (ambient + diffuse).
Hue hueOf(const float* p)
{
    // The brightest channel m normalises the pixel so that shading cancels out: a dimly lit yellow
    // (0.4, 0.4, 0) becomes (1, 1, 0). Anything with m below 0.05 counts as background, which also
    // keeps the division away from zero.
    const float m = std::fmax(p[0], std::fmax(p[1], p[2]));
    if (m < 0.05f)
        return Hue::Background;
    const float r = p[0] / m, g = p[1] / m, b = p[2] / m;
    // Each normalised channel must lie within 0.15 of its target. A mid grey (0.5, 0.5, 0.5)
    // normalises to (1, 1, 1), so grey and white both read as Grey.
    auto near = [](float v, float t) { return std::fabs(v - t) < 0.15f; };
    if (near(r, 1) && near(g, 1) && near(b, 0))
        return Hue::Yellow;
    if (near(r, 1) && near(g, 1) && near(b, 1))
        return Hue::Grey;
    if (near(r, 0) && near(g, 1) && near(b, 0))
        return Hue::Green;
    if (near(r, 1) && near(g, 0) && near(b, 0))
        return Hue::Red;
    if (near(r, 1) && near(g, 0) && near(b, 1))
        return Hue::Magenta;
    return Hue::Other;
}

// Classifies an expected colour by the same rules as a pixel, so colours that differ only in
// brightness compare equal.
Hue hueOfColour(const Colour3& c)
{
    const float p[3] = {c.r, c.g, c.b};
    return hueOf(p);
}

struct Projected {
    int x, y;
};

// Maps an object-space point to the window pixel that contains it, using the model-view,
// projection and viewport read back from GL at call time. It must therefore run while the matrices
// used for drawing are still current; floor picks the pixel whose square holds the point.
Projected project(double x, double y, double z)
{
    double mv[16], pr[16];
    int vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    double wx, wy, wz;
    gluProject(x, y, z, mv, pr, vp, &wx, &wy, &wz);
    return {int(std::floor(wx)), int(std::floor(wy))};
}

// Each test gets a fresh kSize framebuffer, the haptic display lists and an inner workspace box of
// ±40 by ±30 by ±20 mm in state. That state persists across the loop iterations inside a test.
class OverlayGl : public glharness::GlTest {
protected:
    void SetUp() override
    {
        glharness::GlTest::SetUp();
        // When the base SetUp skipped the test or failed, no GL object is made and fb stays null,
        // so TearDown then deletes nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        fb = std::make_unique<Framebuffer>(kSize, kSize);
        ASSERT_TRUE(fb->complete());
        // The display lists are made only after the framebuffer check has passed, while the
        // harness context is current.
        state.lists = makeHapticDisplayLists();
        const double box[6] = {-40, -30, -20, 40, 30, 20};
        std::copy(box, box + 6, state.innerWorkspace);
    }
    void TearDown() override
    {
        // fb is set only when SetUp got past the skip check, so it also signals that the lists
        // exist. Both are released before the base TearDown runs.
        if (fb) {
            deleteHapticDisplayLists(state.lists);
            fb.reset();
        }
        glharness::GlTest::TearDown();
    }

    // Orthographic device space of +-64 mm, turned so that every corner of the box is seen apart.
    void camera(double turnX = 25, double turnY = -35)
    {
        // Clears colour and depth, so each call starts an empty image. The box's farthest corner
        // is √(40²+30²+20²) ≈ 53.9 mm from the centre, so it stays inside ±64 at any turn.
        // Rotating about x and then y makes vertices turn about y first.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-64, 64, -64, 64, -200, 200);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(turnX, 1, 0, 0);
        glRotated(turnY, 0, 1, 0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_NORMALIZE);
    }

    std::unique_ptr<Framebuffer> fb;
    HapticOverlayState state;
};

TEST_F(OverlayGl, WorkspaceBoxColoursYellowThenGreyThenThePushedWallGreen)
{
    // Each case sets the entry flag and at most one pushed wall; pushed is an index into
    // wallPushFlags.
    const struct {
        const char* name;
        bool firstEntry;
        int pushed; // -1 none
    } cases[] = {
        {"overlays_workspace_before_entry", false, -1},
        {"overlays_workspace_after_entry", true, -1},
        {"overlays_workspace_push_min_y", true, kPushMinY},
        {"overlays_workspace_push_max_x", true, kPushMaxX},
    };
    for (const auto& c : cases) {
        state.firstEntry = c.firstEntry;
        // All flags are cleared first because state carries over from the previous case; otherwise
        // the max-x case would still have min y pushed.
        for (bool& f : state.wallPushFlags)
            f = false;
        if (c.pushed >= 0)
            state.wallPushFlags[c.pushed] = true;
        camera();
        renderWorkspace(state, true);
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << "lighting stays on";
        const Image image = fb->read();
        glharness::savePng(image, c.name);

        // Each element's expected colour is checked at one pixel: a corner at its start, an edge
        // at its midpoint (start plus half the length along its axis). For example, an x edge
        // starting at −40 with length 80 is sampled at x = 0.
        const auto elements = workspaceElements(state.innerWorkspace);
        const auto colours = workspaceColours(state);
        int green = 0;
        for (size_t i = 0; i < elements.size(); ++i) {
            const WorkspaceElement& e = elements[i];
            double at[3] = {e.start[0], e.start[1], e.start[2]};
            if (e.axis >= 0)
                at[e.axis] += e.length / 2;
            const Projected p = project(at[0], at[1], at[2]);
            // Both sides go through hue classification, so lighting only has to keep the
            // proportions of the expected colour.
            const Hue seen = hueOf(image.pixel(p.x, p.y));
            EXPECT_EQ(seen, hueOfColour(colours[i])) << c.name << " element " << i << ": " << hueName(seen);
            green += seen == Hue::Green;
        }
        // A pushed wall shows eight green samples: its four corners and the four edges lying in
        // it. The unpushed cases show none.
        EXPECT_EQ(green, c.pushed >= 0 ? 8 : 0) << c.name;
    }
    // GL errors are checked once, after all four cases.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(OverlayGl, HiddenWorkspaceDrawsNothingAndLeavesTheLightsAlone)
{
    // Lighting is off and light 0's diffuse is set to a recognisable value, so the test can see
    // whether a hidden workspace changes either.
    camera();
    glDisable(GL_LIGHTING);
    const float diffuse[4] = {0.25f, 0.5f, 0.75f, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    renderWorkspace(state, false);
    float after[4];
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, after);
    EXPECT_EQ(std::vector<float>(after, after + 4), std::vector<float>(diffuse, diffuse + 4));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    const Image image = fb->read();
    // camera cleared to black, so any drawn pixel gives a non-zero RGB sum.
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        ASSERT_EQ(image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2], 0.0f);
}

TEST_F(OverlayGl, ArrowRunsFromTheProxyAlongTheStylus)
{
    const double pi = 3.141592653589793;
    for (double degrees : {30.0, 135.0, -100.0}) {
        // d is the unit direction in the view plane; 30° gives (0.866, 0.5, 0). Together the three
        // angles cover both signs of x and of y.
        const double d[3] = {std::cos(degrees * pi / 180), std::sin(degrees * pi / 180), 0};
        const double n[3] = {-d[1], d[0], 0}; // across the arrow, in the view plane
        state.hasDeviceTransform = true;
        // A stylus pose whose third column is d (the other columns complete a rotation).
        const double pose[16] = {0, 0, 1, 0, n[0], n[1], 0, 0, d[0], d[1], d[2], 0, 5, 5, 5, 1};
        // The pose is column-major: columns (0, 0, 1), n, d and the translation (5, 5, 5). The
        // probes below are measured from SCP, so that translation plays no part in where the test
        // looks.
        std::copy(pose, pose + 16, state.deviceTransform);
        state.SCP = Vector3d(-6, 4, 0);
        // Looking straight down −z, an arrow lying in the z = 0 plane is seen at full length; with
        // lighting off, its colour arrives as drawn.
        camera(0, 0);
        glDisable(GL_LIGHTING);
        renderDeviceDirection(state);
        const Image image = fb->read();
        glharness::savePng(image, "overlays_arrow_" + std::to_string(int(degrees)));

        // Projects a point given by offsets along and across the arrow from SCP, so one probe
        // table serves every angle. At 30°, 20 along lands at (11.3, 14, 0).
        auto at = [&](double along, double across) {
            const Projected p = project(state.SCP.x + along * d[0] + across * n[0],
                                        state.SCP.y + along * d[1] + across * n[1], 0);
            return hueOf(image.pixel(p.x, p.y));
        };
        // Offsets are in mm. At two pixels per mm, a probe 1 mm inside an edge lies about two
        // pixels from it.
        const struct {
            double along, across;
            bool magenta;
        } probes[] = {
            {2, 0, true},    {20, 0, true},  {33, 0, true},   // shaft
            {20, 2, true},   {20, -2, true}, {20, 4, false},  // shaft radius 3
            {39, 4.5, true}, {39, -4.5, true},                // the head widens to 6
            {36, 4.5, false},                                 // but starts at 3
            {43, 0, false},  {-3, 0, false},                  // nothing beyond either end
        };
        for (const auto& p : probes)
            EXPECT_EQ(at(p.along, p.across) == Hue::Magenta, p.magenta)
                << degrees << " degrees, at " << p.along << ", " << p.across;
    }

    // Without a device pose nothing may be drawn: every red channel must stay at the clear value
    // 0.
    state.hasDeviceTransform = false;
    camera(0, 0);
    renderDeviceDirection(state);
    const Image none = fb->read();
    for (size_t i = 0; i < none.rgba.size(); i += 4)
        ASSERT_EQ(none.rgba[i], 0.0f) << "an arrow without a stylus pose";
}

// A 32 x 32 crosshair of our own: opaque white on the two middle rows and columns, transparent elsewhere.
GLuint plusTexture()
{
    // The test |x − 16| ≤ 1 makes each band three texels wide, from 15 to 17; every other texel
    // keeps alpha 0.
    std::vector<unsigned char> texels(32 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (std::abs(x - 16) <= 1 || std::abs(y - 16) <= 1) {
                unsigned char* t = &texels[4 * (y * 32 + x)];
                t[0] = t[1] = t[2] = t[3] = 255;
            }
    GLuint tex;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Nearest filtering keeps the band edges sharp. With only level 0 uploaded, it also leaves the
    // texture complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The texture is left bound; the caller owns it and deletes it.
    return tex;
}

TEST_F(OverlayGl, CrosshairInvertsWhatLiesBehindIt)
{
    state.crosshairTexture = plusTexture();
    state.hapticsMarker = true;
    // Projected at (100, 130) in a window 30 pixels taller than the canvas: drawn about (100, 100).
    state.SCPWindow[0] = 100;
    state.SCPWindow[1] = 130;
    // Five radii give a half size of 20 pixels, so the quad spans about 80 to 120 in x and y. That
    // puts 32 texels over 40 pixels, 1.25 pixels each, so the bands fall near pixels 99 to 102.
    const float radius = 4; // half size 20
    // Replace mode passes the texture's colour and alpha on unmodulated; it is set here, before
    // the call draws.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    // White on the left half, black on the right half of the quad.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A pixel-exact 2D projection, so the rectangle below is given in pixels.
    gluOrtho2D(0, kSize, 0, kSize);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0, 0, 0);
    // Black from x = 100 rightwards. The quad's centre column sits on that edge, so the bars are
    // seen over both backgrounds.
    glRectf(100, 0, kSize, kSize);

    renderHaptics2D(state, kSize, kSize, kSize + 30, radius);
    const Image image = fb->read();
    glharness::savePng(image, "overlays_crosshair");

    // Expected red channel at each pixel, within 0.01. The horizontal bar is sampled at y = 100,
    // and the vertical bar at y = 115, away from the other bar.
    const struct {
        int x, y;
        float grey;
    } cases[] = {
        {90, 100, 0},   // horizontal bar over white: inverted to black
        {100, 85, 1},   // vertical bar's column sits on the white/black edge: the black side
        {110, 100, 1},  // horizontal bar over black: inverted to white
        {90, 90, 1},    // transparent texels over white are left alone
        {110, 90, 0},   // and over black
        {70, 100, 1},   // outside the quad
        {99, 115, 0},   // vertical bar over white
        {101, 115, 1},  // vertical bar over black
    };
    for (const auto& c : cases)
        EXPECT_NEAR(image.pixel(c.x, c.y)[0], c.grey, 0.01f) << c.x << ", " << c.y;

    // The state it changed is put back.
    GLint depthFunc = 0, src = 0, dst = 0;
    // After the call these must hold the listed values, so later drawing starts from them.
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    // Without the marker nothing is drawn.
    state.hapticsMarker = false;
    // The background is reset to white; with the marker off, a pixel on the bar must stay white.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderHaptics2D(state, kSize, kSize, kSize + 30, radius);
    EXPECT_NEAR(fb->read().pixel(90, 100)[0], 1.0f, 0.01f);
    // Deleted here, because the fixture's TearDown frees only the display lists.
    glDeleteTextures(1, &state.crosshairTexture);
}

TEST_F(OverlayGl, TheProgramsCrosshairTextureInvertsAWhiteBackground)
{
    // Loads the crosshair image from the build's bin directory. A result of 0 means it could not
    // be loaded, and the test stops there.
    state.crosshairTexture = loadCrosshairTexture(std::string(TESSOMAR_BINARY_DIR) + "/bin");
    ASSERT_NE(state.crosshairTexture, 0u) << "Textures/Crosshairsnew2.tga beside the executables";
    state.hapticsMarker = true;
    state.SCPWindow[0] = 128;
    state.SCPWindow[1] = 128;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // A radius of 15.2 gives a half size of 76, so the quad covers about 52 to 204 around (128,
    // 128).
    renderHaptics2D(state, kSize, kSize, kSize, 15.2f);
    const Image image = fb->read();
    glharness::savePng(image, "overlays_crosshair_texture");

    int black = 0, white = 0, other = 0, outsideChanged = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float v = image.pixel(x, y)[0];
            // Inside is the open square within 76 pixels of the centre; outside it, no pixel may
            // change from white.
            const bool inside = std::abs(x - 128) < 76 && std::abs(y - 128) < 76;
            if (!inside) {
                outsideChanged += v < 0.99f;
                continue;
            }
            (v < 0.01f ? black : v > 0.99f ? white : other)++;
        }
    EXPECT_GT(black, 200) << "the marks show inverted";
    EXPECT_GT(white, black) << "only the marks are drawn";
    EXPECT_EQ(outsideChanged, 0) << "the quad is 152 pixels wide at the default probe radius";
    glDeleteTextures(1, &state.crosshairTexture);
}

TEST_F(OverlayGl, ProbeSphereAndTheHapticLightAtIt)
{
    // Builds the sphere display list that renderProxy is given.
    SuperAtom::makeList();
    camera(0, 0);
    glDisable(GL_LIGHTING);
    // Moves the scene 50 mm away, so eye-space positions gain −50 in z.
    glTranslated(0, 0, -50);
    const float elsewhere[4] = {1, 2, 3, 1};
    // Light 7 gets a known position under an identity model-view, so its stored eye position is
    // exactly (1, 2, 3, 1). The push and pop put the translation back.
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT7, GL_POSITION, elsewhere);
    glPopMatrix();

    state.SCP = Vector3d(10, 5, -3);
    const float radius = 15.2f;
    state.hapticLight = false;
    renderProxy(state, SuperAtom::HR_sphereDisplayList, radius);
    float light[4];
    glGetLightfv(GL_LIGHT7, GL_POSITION, light);
    EXPECT_EQ(std::vector<float>(light, light + 4), std::vector<float>(elsewhere, elsewhere + 4))
        << "light 7 moved with the haptic light off";

    // With the haptic light on, light 7 is expected at the probe centre under the model-view: (10,
    // 5, −3) plus the −50 shift gives (10, 5, −53), and w = 1 makes it positional.
    state.hapticLight = true;
    renderProxy(state, SuperAtom::HR_sphereDisplayList, radius);
    glGetLightfv(GL_LIGHT7, GL_POSITION, light); // eye coordinates
    EXPECT_NEAR(light[0], 10, 1e-4);
    EXPECT_NEAR(light[1], 5, 1e-4);
    EXPECT_NEAR(light[2], -53, 1e-4);
    EXPECT_NEAR(light[3], 1, 1e-6);

    const Image image = fb->read();
    glharness::savePng(image, "overlays_probe");
    // Samples in the probe centre's plane, though the orthographic view makes z irrelevant to the
    // pixel. A point 1 mm inside the radius (about two pixels) must read magenta; 1.5 mm outside
    // must read background.
    auto hueAt = [&](double x, double y) {
        const Projected p = project(x, y, -3);
        return hueOf(image.pixel(p.x, p.y));
    };
    EXPECT_EQ(hueAt(10, 5), Hue::Magenta);
    EXPECT_EQ(hueAt(10 + radius - 1, 5), Hue::Magenta);
    EXPECT_EQ(hueAt(10, 5 - radius + 1), Hue::Magenta);
    EXPECT_EQ(hueAt(10 + radius + 1.5, 5), Hue::Background);
    EXPECT_EQ(hueAt(10, 5 + radius + 1.5), Hue::Background);
}

// Everything together in perspective for a person to look at: box pushed at the bottom, probe, arrow, crosshair.
TEST_F(OverlayGl, SceneForALook)
{
    SuperAtom::makeList();
    const int W = 640, H = 480;
    // A 640 by 480 buffer of the test's own, which is the one read back below.
    Framebuffer big(W, H);
    ASSERT_TRUE(big.complete());
    glClearColor(0.1f, 0.1f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40, double(W) / H, 10, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(60, 70, 170, 0, 0, 0, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // w = 0 makes light 0 directional.
    const float headLight[4] = {0.3f, 1, 0.6f, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, headLight);

    state.firstEntry = true;
    state.wallPushFlags[kPushMinY] = true;
    state.SCP = Vector3d(-10, -5, 5);
    state.hasDeviceTransform = true;
    const double s = std::sqrt(0.5);
    // A column-major pose turning 45° about x; its third column, (0, 0.707, 0.707), is the stylus
    // direction.
    const double pose[16] = {1, 0, 0, 0, 0, s, -s, 0, 0, s, s, 0, 0, 0, 0, 1};
    std::copy(pose, pose + 16, state.deviceTransform);
    renderDeviceDirection(state);
    renderProxy(state, SuperAtom::HR_sphereDisplayList, 6.0f);
    renderWorkspace(state, true);

    double mv[16], pr[16];
    int vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    // The probe's window position is projected with the matrices current after the three 3D
    // passes. The crosshair is then drawn at it, with H passed both times instead of the +30 of
    // the crosshair test.
    gluProject(state.SCP.x, state.SCP.y, state.SCP.z, mv, pr, vp, &state.SCPWindow[0], &state.SCPWindow[1],
               &state.SCPWindow[2]);
    state.hapticsMarker = true;
    state.crosshairTexture = loadCrosshairTexture(std::string(TESSOMAR_BINARY_DIR) + "/bin");
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    renderHaptics2D(state, W, H, H, 6.0f);

    const Image image = big.read();
    const std::string path = glharness::savePng(image, "overlays_scene");
    std::printf("wrote %s\n", path.c_str());
    // Only minimum pixel counts are checked: magenta from the probe and arrow, green from the
    // pushed bottom wall, red from the other walls.
    int magenta = 0, green = 0, red = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Hue h = hueOf(image.pixel(x, y));
            magenta += h == Hue::Magenta, green += h == Hue::Green, red += h == Hue::Red;
        }
    EXPECT_GT(magenta, 500);
    EXPECT_GT(green, 200);
    EXPECT_GT(red, 200);
    glDeleteTextures(1, &state.crosshairTexture);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
