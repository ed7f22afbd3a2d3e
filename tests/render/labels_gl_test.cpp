// Glyph textures, text and label drawing checked in an offscreen frame buffer.
#include <GL/glew.h>
#include <GL/glu.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string>

#include "GlHarness.h"
#include "LabelFixtures.h"
#include "molecule/Protein.h"
#include "render/Fonts.h"
#include "render/Labels.h"

using glharness::Framebuffer;
using glharness::Image;

namespace {

// Fonts are read from bin/fonts under the build directory, not from the source tree.
std::string fontPath(const char* name) { return std::string(TESSOMAR_BINARY_DIR) + "/bin/fonts/" + name; }

struct Rect {
    // The start values make any first hit set all four bounds; if no pixel matches, x1 stays at -1
    // below x0, which empty() reports.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1; // inclusive pixel bounds
    bool empty() const { return x1 < x0; }
};

// Scans every pixel in row order and grows the rectangle around each one that matches pred. The
// result is inclusive, so its width is x1 - x0 + 1.
template <class Pred>
Rect boundsOf(const Image& image, Pred pred)
{
    Rect r;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (pred(image.pixel(x, y))) {
                r.x0 = std::min(r.x0, x), r.y0 = std::min(r.y0, y);
                r.x1 = std::max(r.x1, x), r.y1 = std::max(r.y1, y);
            }
    return r;
}

// One unit equals one pixel, with the origin at the bottom left and y pointing up, matching the
// rows returned by fb.read().
void windowProjection(int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, width, 0, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The state text is drawn with by the label routines: black, modulated by glyph coverage.
void textState()
{
    // In modulate mode the glyph texture's alpha scales the vertex colour's alpha, so the black
    // text shows in proportion to coverage and darkens the white background. The checks below
    // count pixels with red under 0.5 as ink.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(0, 0, 0, 1);
}

// v & (v - 1) clears the lowest set bit, so it is zero only when one bit is set: 8 & 7 = 0, but 12
// & 11 = 8. The v > 0 test rejects 0.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Bitmap metrics of one character straight from FreeType, for comparison.
struct GlyphMetrics {
    int left, top, width, rows;
};
// Opens its own FreeType library and face for each call, so it shares nothing with the font under
// test. It renders one character and returns its bitmap offset and size.
GlyphMetrics metricsOf(const std::string& path, unsigned h, char ch)
{
    FT_Library lib;
    FT_Init_FreeType(&lib);
    FT_Face face;
    FT_New_Face(lib, path.c_str(), 0, &face);
    // Char sizes are 26.6 fixed point, hence h * 64. At 96 dpi on both axes, these are the metrics
    // the texture sizes and ink positions are compared against.
    FT_Set_Char_Size(face, h * 64, h * 64, 96, 96);
    FT_Load_Char(face, FT_ULong(ch), FT_LOAD_RENDER);
    GlyphMetrics m{face->glyph->bitmap_left, face->glyph->bitmap_top, int(face->glyph->bitmap.width),
                   int(face->glyph->bitmap.rows)};
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return m;
}

class FontGl : public glharness::GlTest {};

TEST_F(FontGl, EveryCodeHasATextureAndListPaddedToPowersOfTwo)
{
    // Two faces at three heights, so both small and large glyph bitmaps get checked.
    for (auto [file, height] : {std::pair{"arial.ttf", 11u}, {"arialbd.ttf", 22u}, {"arialbd.ttf", 40u}}) {
        freetype::font_data font;
        ASSERT_NO_THROW(font.init(fontPath(file).c_str(), height)) << file;
        ASSERT_TRUE(font.loaded());
        EXPECT_FLOAT_EQ(font.height, float(height));
        // For each code below kGlyphCount there must be a display list at listBase + c and a live
        // texture whose sides are powers of two.
        for (int c = 0; c < freetype::kGlyphCount; ++c) {
            EXPECT_TRUE(glIsList(font.listBase + GLuint(c))) << c;
            ASSERT_TRUE(glIsTexture(font.textures[c])) << c;
            glBindTexture(GL_TEXTURE_2D, font.textures[c]);
            GLint w = 0, h = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
            EXPECT_TRUE(isPowerOfTwo(w) && isPowerOfTwo(h)) << c << ": " << w << "x" << h;
        }
        const GlyphMetrics H = metricsOf(fontPath(file), height, 'H');
        GLint w = 0, h = 0;
        glBindTexture(GL_TEXTURE_2D, font.textures['H']);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        // The 'H' texture is the FreeType bitmap padded up to the next power of two on each side,
        // with no extra border.
        EXPECT_EQ(w, freetype::next_p2(H.width));
        EXPECT_EQ(h, freetype::next_p2(H.rows));
        // A space has no bitmap: a 1 x 1 texture.
        glBindTexture(GL_TEXTURE_2D, font.textures[' ']);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        EXPECT_EQ(w, 1);
        EXPECT_EQ(h, 1);
        // After clean() the font reports that it is no longer loaded, so each pass of the loop
        // starts from nothing.
        font.clean();
        EXPECT_FALSE(font.loaded());
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FontGl, GlyphInkLandsInItsBitmapBox)
{
    Framebuffer fb(128, 128);
    ASSERT_TRUE(fb.complete());
    freetype::font_data font;
    font.init(fontPath("arialbd.ttf").c_str(), 40);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    windowProjection(128, 128);
    textState();
    const float x = 30, y = 110;
    freetype::printString(font, x, y, "H", 1);
    const Image image = fb.read();
    glharness::savePng(image, "labels_glyph_H");

    const GlyphMetrics m = metricsOf(fontPath("arialbd.ttf"), 40, 'H');
    // The test expects the first baseline at height / 0.63 below the given y. For height 40 that
    // is 63.49 pixels, so the pen sits at about 46.5.
    const double penY = y - 40 / 0.63;
    // The background is white and the text black, so ink is any pixel whose red is under 0.5.
    const Rect ink = boundsOf(image, [](const float* p) { return p[0] < 0.5f; });
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR(ink.x0, x + m.left, 1.0);
    // The bounds are inclusive, so x1 + 1 is the exclusive right edge to compare with left +
    // width. The same holds for y1 + 1 against the bitmap top.
    EXPECT_NEAR(ink.x1 + 1, x + m.left + m.width, 1.0);
    EXPECT_NEAR(ink.y0, penY + m.top - m.rows, 1.0);
    EXPECT_NEAR(ink.y1 + 1, penY + m.top, 1.0);
    font.clean();
}

TEST_F(FontGl, BytesOutsideTheFontDrawAsQuestionMarksAndCallNoForeignList)
{
    Framebuffer fb(160, 64);
    ASSERT_TRUE(fb.complete());
    freetype::font_data font;
    font.init(fontPath("arialbd.ttf").c_str(), 22);
    // A list that a byte of 128 or more would reach from the font's list base.
    const GLuint foreign = glGenLists(128);
    for (GLuint i = 0; i < 128; ++i) {
        glNewList(foreign + i, GL_COMPILE);
        glDisable(GL_TEXTURE_2D);
        glColor3f(1, 0, 0);
        glRectf(0, 0, 160, 64);
        glEndList();
    }
    // Each draw clears the frame and resets projection and text state, so two calls give
    // comparable images.
    auto draw = [&](const char* text, size_t n) {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        windowProjection(160, 64);
        textState();
        freetype::printString(font, 10, 60, text, n);
        return fb.read();
    };
    // The three bytes are all 128 or above. Each should render exactly like '?', and the two float
    // buffers are compared element by element.
    const Image odd = draw("A\xC5\x80\xFF", 4);
    const Image plain = draw("A???", 4);
    glharness::savePng(odd, "labels_question_marks");
    EXPECT_EQ(odd.rgba, plain.rgba);
    // Any pixel that is near pure red could only come from one of the foreign lists.
    EXPECT_TRUE(boundsOf(odd, [](const float* p) { return p[0] > 0.9f && p[1] < 0.1f; }).empty())
        << "a list outside the font was called";
    glDeleteLists(foreign, 128);
    font.clean();
}

TEST_F(FontGl, FormattedTextSplitsIntoLines)
{
    Framebuffer fb(128, 128);
    ASSERT_TRUE(fb.complete());
    freetype::font_data font;
    font.init(fontPath("arialbd.ttf").c_str(), 22);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    windowProjection(128, 128);
    textState();
    // The newline splits the formatted "I\n1" into two lines drawn one step apart.
    printFormatted(font, 10, 120, "%s\n%d", "I", 1);
    const Image image = fb.read();
    // One line step for height 22 is about 34.9 pixels.
    const double step = 22 / 0.63;
    auto inked = [](const float* p) { return p[0] < 0.5f; };
    // Each line's ink sits in its own band of one line step.
    int rowsInked[2] = {0, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (inked(image.pixel(x, y))) {
                // below is the distance of row y under the first baseline, which is at about 85.1.
                // Rows from 85.1 to 120 hold the first line and rows from 50.2 to 85.1 the second.
                // Despite the array's name, the count is of inked pixels in each band.
                const double below = 120 - step - y;
                if (below > -step && below < 0)
                    ++rowsInked[0];
                else if (below >= 0 && below < step)
                    ++rowsInked[1];
            }
    EXPECT_GT(rowsInked[0], 20);
    EXPECT_GT(rowsInked[1], 20);
    font.clean();
}

class LabelGl : public glharness::GlTest {};

TEST_F(LabelGl, BoxesOfEachSizeWithTheirOutlines)
{
    Framebuffer fb(400, 200);
    ASSERT_TRUE(fb.complete());
    const struct {
        int size;
        void (*box)(float, float, int, float);
        // An outline made up to 0.4 can only come from a partly transparent black stroke. A value
        // near 0 means an opaque one.
        float outlineMin, outlineMax; // black outline at the size's alpha, over the fill or the grey around it
    } cases[] = {
        {0, renderBackgroundToLabelSmall, 0.2f, 0.4f},
        {1, renderBackgroundToLabelMedium, 0.0f, 0.02f},
        {2, renderBackgroundToLabelLarge, 0.0f, 0.02f},
    };
    for (const auto& c : cases) {
        // Mid grey lets both the white fill and the black outline stand out from the background.
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        windowProjection(400, 200);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const float winx = 100, winy = 100, alpha = 0.5f;
        // labelBoxGeometry below gets the same 6 and alpha, so the geometry it expects matches the
        // box that was drawn.
        c.box(winx, winy, 6, alpha);
        const Image image = fb.read();
        glharness::savePng(image, "labels_box_size" + std::to_string(c.size));

        // The dereference needs labelBoxGeometry to return a value for sizes 0 to 2.
        const auto g = *labelBoxGeometry(c.size, 6, alpha);
        // A pixel counts as drawn if its red differs from the grey by more than 0.02.
        const Rect drawn = boundsOf(image, [](const float* p) { return std::fabs(p[0] - 0.5f) > 0.02f; });
        ASSERT_FALSE(drawn.empty()) << c.size;
        EXPECT_NEAR(drawn.x0, winx + g.left, 1.0) << c.size;
        EXPECT_NEAR(drawn.x1, winx + g.left + g.width, 1.0) << c.size;
        EXPECT_NEAR(drawn.y0, winy + g.bottom, 1.0) << c.size;
        EXPECT_NEAR(drawn.y1, winy + g.bottom + g.height, 1.0) << c.size;
        const float* inside = image.pixel(int(winx + g.left + g.width / 2), int(winy + g.bottom + g.height / 2));
        // A white fill at alpha 0.5 over grey 0.5 gives 0.5 * 1 + 0.5 * 0.5 = 0.75.
        EXPECT_NEAR(inside[0], 0.75f, 0.01f) << c.size;
        // This samples the leftmost drawn column at the box's vertical centre, where the outline
        // is.
        const float* edge = image.pixel(drawn.x0, int(winy + g.bottom + g.height / 2));
        EXPECT_GE(edge[0], c.outlineMin) << c.size;
        EXPECT_LE(edge[0], c.outlineMax) << c.size;
    }
}

// A canvas of 200 x 200 whose window is 30 pixels taller, seen through an orthographic camera of +-100.
struct SmallScene {
    // The modelview is the identity. The projection scales x and y by 0.01, so -100 to 100 maps to
    // the clip range; over the 200-pixel viewport, window x = x + 100 and window y = y + 100.
    double modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double projection[16] = {0.01, 0, 0, 0, 0, 0.01, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    int viewport[4] = {0, 0, 200, 200};
    LabelViewGlobals view() const { return {modelView, projection, viewport, 200, 200, 230}; }
};

TEST_F(LabelGl, NoOptionLeavesEveryStateAlone)
{
    Framebuffer fb(200, 200);
    ASSERT_TRUE(fb.complete());
    ProteinLabels labels;
    labels.initFonts(std::string(TESSOMAR_BINARY_DIR) + "/bin/fonts");
    Protein protein;
    labeltest::addAtom(protein, {0, 0, 0});
    SmallScene scene;
    // Non-default states are set here, so the snapshot also catches code that resets state to the
    // defaults instead of restoring what it found.
    glMatrixMode(GL_TEXTURE);
    glEnable(GL_LIGHTING);
    glDepthFunc(GL_GREATER);
    auto snapshot = [] {
        // Slots 0 to 5 hold scalar states and slots 8 to 23 the projection matrix. The remaining
        // slots stay zero, and comparing the whole vector checks all of them.
        std::vector<double> s(40);
        GLint i[4];
        glGetIntegerv(GL_MATRIX_MODE, i);
        s[0] = i[0];
        glGetIntegerv(GL_DEPTH_FUNC, i);
        s[1] = i[0];
        s[2] = glIsEnabled(GL_LIGHTING);
        s[3] = glIsEnabled(GL_BLEND);
        s[4] = glIsEnabled(GL_TEXTURE_2D);
        glGetDoublev(GL_PROJECTION_MATRIX, &s[8]);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, i);
        s[5] = i[0];
        return s;
    };
    const auto before = snapshot();
    const float camera[3] = {0, 0, 100}, scp[3] = {0, 0, 0};
    LabelDeviceState device;
    // There is a current atom, but no show option is turned on, so rendering must leave every
    // snapshotted state as it was.
    device.hasCurrentAtom = true;
    device.ids = {0, -1, -1};
    labels.renderProteinLabels(&protein, device, scene.view(), camera, scp);
    EXPECT_EQ(snapshot(), before);
    labels.cleanFonts();
    EXPECT_FALSE(labels.our_fontMedium.loaded());
}

TEST_F(LabelGl, TouchedLabelSitsOnTheAtomThroughTheHapticTransform)
{
    Framebuffer fb(200, 200);
    ASSERT_TRUE(fb.complete());
    ProteinLabels labels;
    ASSERT_TRUE(labels.initFonts(std::string(TESSOMAR_BINARY_DIR) + "/bin/fonts").empty());
    labels.setShowResidueBeingTouched(true);
    Protein protein;
    labeltest::addAtom(protein, {-50, 0, 0}, "N");
    labeltest::addAtom(protein, {10, 0, 0}, "CA");
    SmallScene scene;
    LabelDeviceState device;
    // Index 13 of a column-major 4 x 4 matrix is the y translation.
    device.hapticTransform[13] = 20; // molecule 20 units up in device space
    device.hasCurrentAtom = true;
    device.ids = {1, 99, -1};        // the second id names no atom
    const float camera[3] = {0, 0, 100}, scp[3] = {0, 0, 0};

    const struct {
        int size;
        void (*choose)(ProteinLabels&);
    } sizes[] = {{0, [](ProteinLabels& l) { l.setFontSizeSmall(); }},
                 {1, [](ProteinLabels& l) { l.setFontSizeMedium(); }},
                 {2, [](ProteinLabels& l) { l.setFontSizeLarge(); }}};
    for (const auto& s : sizes) {
        s.choose(labels);
        glClearColor(0.25f, 0.25f, 0.25f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        labels.renderProteinLabels(&protein, device, scene.view(), camera, scp);
        const Image image = fb.read();
        glharness::savePng(image, "labels_touched_size" + std::to_string(s.size));

        // Atom 1 projects to (110, 120); the box origin is 30 pixels lower for the taller window.
        const auto g = *labelBoxGeometry(s.size, 2, 0.5f);
        const Rect drawn = boundsOf(image, [](const float* p) { return std::fabs(p[0] - 0.25f) > 0.02f; });
        ASSERT_FALSE(drawn.empty());
        EXPECT_NEAR(drawn.x0, 110 + g.left, 1.0) << s.size;
        EXPECT_NEAR(drawn.y0, 90 + g.bottom, 1.0) << s.size;
        EXPECT_NEAR(drawn.y1, 90 + g.bottom + g.height, 1.0) << s.size;
        // The fill is white at alpha 0.5 over the grey; the outline and the text are black.
        const float* fill = image.pixel(int(110 + g.left + 2.5f), int(90 + g.bottom + 2.5f));
        // A white fill at alpha 0.5 over grey 0.25 gives 0.5 * 1 + 0.5 * 0.25 = 0.625.
        EXPECT_NEAR(fill[0], 0.625f, 0.02f) << s.size;
        int inkInside = 0;
        // The scan stays 2 pixels inside the box so the black outline is not counted. Pixels
        // darker than 0.4 inside the fill are taken as text ink.
        for (int y = int(90 + g.bottom + 2); y < int(90 + g.bottom + g.height - 2); ++y)
            for (int x = int(110 + g.left + 2); x < int(110 + g.left + g.width - 2); ++x)
                inkInside += image.pixel(x, y)[0] < 0.4f;
        EXPECT_GT(inkInside, 10) << s.size;
        // Nothing at atom 0: it is not a contact atom.
        EXPECT_NEAR(image.pixel(60, 90)[0], 0.25f, 0.01f);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    labels.cleanFonts();
    EXPECT_FALSE(labels.our_fontMedium.loaded());
}

// 1ubq as plain lit spheres under a perspective camera at (0, 0, camZ); leaves the matrices in place.
void drawStructure(const Protein& protein, int W, int H, float camZ)
{
    glClearColor(0.15f, 0.15f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With the camera at z = 900 and near and far planes of 10 and 5000, the whole structure
    // around the origin falls inside the frustum.
    gluPerspective(40, double(W) / H, 10, 5000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, camZ, 0, 0, 0, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const float lightPos[4] = {0.3f, 0.5f, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPos);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_NORMALIZE);
    GLUquadric* quadric = gluNewQuadric();
    for (const Atom* atom : protein.heavyAtomList) {
        const Vector3d p = atom->getMyLocalPosition(), c = atom->getMyColour();
        glColor3f(c.x, c.y, c.z);
        glPushMatrix();
        glTranslatef(p.x, p.y, p.z);
        gluSphere(quadric, atom->getRadius() - SuperAtom::hapticRadius, 16, 12);
        glPopMatrix();
    }
    gluDeleteQuadric(quadric);
    // Lighting, the light and depth testing stay on for whatever is drawn next. The matrices are
    // left in place so the caller can read them back.
    glDisable(GL_COLOR_MATERIAL);
}

// A real structure drawn as plain spheres with the camera-side labels of each size, for a person to look at.
TEST_F(LabelGl, CameraSideLabelsOverARealStructure)
{
    const int W = 800, H = 600;
    Framebuffer fb(W, H);
    ASSERT_TRUE(fb.complete());
    Protein protein;
    protein.init(std::string(TESSOMAR_TEST_DATA) + "/pdb/1ubq.pdb");
    ASSERT_TRUE(protein.isInit());
    // The test fills heavyAtomList itself from myList, leaving out water and hydrogen atoms,
    // before anything is drawn or labelled.
    for (Atom* atom : protein.myList)
        if (!atom->isWater() && atom->getEle() != "H")
            protein.heavyAtomList.push_back(atom);
    ASSERT_GT(protein.heavyAtomList.size(), 500u);

    ProteinLabels labels;
    ASSERT_TRUE(labels.initFonts(std::string(TESSOMAR_BINARY_DIR) + "/bin/fonts").empty());
    labels.setShowResidueLabels(true);
    labels.setPercentageOfResiduesToLabel(8);

    const float camZ = 900;
    const float camera[3] = {0, 0, camZ}, scp[3] = {0, 0, 0};
    // The sort is done once, before the passes, because neither the atoms nor the camera move
    // between them.
    sortAtomsToCamera(protein, camera);

    const struct {
        int size;
        bool vary;
        const char* name;
    } passes[] = {{0, false, "labels_1ubq_small"}, {1, false, "labels_1ubq_medium"}, {2, false, "labels_1ubq_large"},
                  {1, true, "labels_1ubq_medium_faded"}};
    for (const auto& pass : passes) {
        if (pass.size == 0)
            labels.setFontSizeSmall();
        else if (pass.size == 1)
            labels.setFontSizeMedium();
        else
            labels.setFontSizeLarge();
        // Only the last pass turns on varying transparency, at medium size.
        labels.setVaryTransparency(pass.vary);

        drawStructure(protein, W, H, camZ);
        double modelView[16], projection[16];
        int viewport[4];
        // Reading the matrices back after drawStructure gives the labels the same camera the
        // spheres were drawn with.
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);

        // A default device state and a window height equal to the canvas height mean there is no
        // haptic transform and no window offset, unlike SmallScene.
        labels.renderProteinLabels(&protein, LabelDeviceState{}, {modelView, projection, viewport, W, H, H}, camera,
                                   scp);
        const Image image = fb.read();
        const std::string path = glharness::savePng(image, pass.name);
        std::printf("wrote %s\n", path.c_str());
        // The clear colour is dark, so more than 2000 pixels above 0.6 in every channel must come
        // from what was drawn over the background.
        int white = 0;
        for (int i = 0; i < W * H; ++i)
            white += image.rgba[4 * i] > 0.6f && image.rgba[4 * i + 1] > 0.6f && image.rgba[4 * i + 2] > 0.6f;
        EXPECT_GT(white, 2000) << pass.name;
    }
    labels.cleanFonts();
    EXPECT_FALSE(labels.our_fontMedium.loaded());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The near-probe and touched labels at a contact point on the real grid, for a person to look at.
TEST_F(LabelGl, NearProbeAndTouchedLabelsOverARealStructure)
{
    const int W = 800, H = 600;
    Framebuffer fb(W, H);
    ASSERT_TRUE(fb.complete());
    Protein protein;
    protein.init(std::string(TESSOMAR_TEST_DATA) + "/pdb/1ubq.pdb");
    ASSERT_TRUE(protein.isInit());
    for (Atom* atom : protein.myList)
        if (!atom->isWater() && atom->getEle() != "H")
            protein.heavyAtomList.push_back(atom);
    // The regular grid must build over the protein's full coordinate range before the near-probe
    // labels are rendered.
    ASSERT_TRUE(protein.constructRegularGridOfAtoms(protein.minCoord, protein.maxCoord));

    // The atom nearest the camera is touched on its camera side.
    const float camZ = 900;
    const float camera[3] = {0, 0, camZ};
    sortAtomsToCamera(protein, camera);
    const Atom* touched = protein.heavyAtomList.front();
    const Vector3d c = touched->getMyLocalPosition();
    // The camera lies on the +z axis, so adding the radius to z puts the contact point on the side
    // of the atom facing the camera.
    const float scp[3] = {c.x, c.y, c.z + touched->getRadius()};

    ProteinLabels labels;
    ASSERT_TRUE(labels.initFonts(std::string(TESSOMAR_BINARY_DIR) + "/bin/fonts").empty());
    labels.setShowResidueBeingTouched(true);
    labels.setShowCloseResidueLabels(true);
    labels.setFontSizeSmall();
    labels.setVaryTransparency(true);
    LabelDeviceState device;
    device.hasCurrentAtom = true;
    // The touched atom is named by its index in the original list.
    device.ids = {touched->getMyPositionInOriginalList(), -1, -1};

    drawStructure(protein, W, H, camZ);
    // An unlit magenta sphere of radius 3 marks the contact point in the saved image.
    glDisable(GL_LIGHTING);
    glColor3f(1, 0, 1);
    glPushMatrix();
    glTranslatef(scp[0], scp[1], scp[2]);
    GLUquadric* quadric = gluNewQuadric();
    gluSphere(quadric, 3, 12, 8);
    gluDeleteQuadric(quadric);
    glPopMatrix();
    double modelView[16], projection[16];
    int viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    labels.renderProteinLabels(&protein, device, {modelView, projection, viewport, W, H, H}, camera, scp);
    const Image image = fb.read();
    std::printf("wrote %s\n", glharness::savePng(image, "labels_1ubq_near_probe").c_str());

    // The label plan is computed on its own here, apart from rendering, and must name at least
    // three atoms.
    const auto planned = planClosestAtomLabels(protein, false, true, camera, scp, device.ids);
    EXPECT_GE(planned.size(), 3u);
    int white = 0;
    for (int i = 0; i < W * H; ++i)
        white += image.rgba[4 * i] > 0.9f && image.rgba[4 * i + 1] > 0.9f && image.rgba[4 * i + 2] > 0.9f;
    EXPECT_GT(white, 200);
    labels.cleanFonts();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
