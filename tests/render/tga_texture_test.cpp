// TGA files into GL textures: read back texel by texel, texture parameters, malformed files, and our textures.
#include <filesystem>

#include "GlHarness.h"
#include "TgaBuilder.h"
#include "render/ImageLoader.h"

using glharness::Framebuffer;
using glharness::Image;

namespace {

class TgaTextureTest : public glharness::GlTest {};

std::string scratch(const std::string& name)
{
    return (scratchFolder() / name).string();
}

std::string texturePath(const char* name)
{
    return (std::filesystem::path(TESSOMAR_BINARY_DIR) / "bin" / "Textures" / name).string();
}

// Reads a parameter of the texture now bound to GL_TEXTURE_2D.
GLint texParameter(GLenum name)
{
    GLint v = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
    return v;
}

// Reads a property of mip level 0 of the bound texture.
GLint levelParameter(GLenum name)
{
    GLint v = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &v);
    return v;
}

std::vector<uint8_t> readBack(GLenum format, size_t bytes)
{
    std::vector<uint8_t> out(bytes);
    // Pack alignment 1 makes rows come back tightly packed, so an odd-width texture fits in
    // exactly width * height * channels bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
    return out;
}

}  // namespace

TEST_F(TgaTextureTest, EverySupportedTypeRoundTripsIntoATexture)
{
    struct Case {
        const char* name;
        TgaBuilder file;
        GLenum readFormat;
        int channels;
        std::vector<uint8_t> texels;
    };
    auto make = [](uint8_t type, uint8_t bits, uint16_t w, uint16_t h, std::vector<uint8_t> data) {
        TgaBuilder b;
        b.imageType = type, b.bits = bits, b.width = w, b.height = h, b.data = std::move(data);
        return b;
    };
    Case cases[] = {
        // Three pixels of 3 bytes per row: only an unpack alignment of 1 keeps the second row in place.
        {"24 bit odd width", make(2, 24, 3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}),
         GL_RGB, 3, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 18, 17, 16}},
        {"32 bit", make(2, 32, 2, 1, {10, 20, 30, 40, 50, 60, 70, 80}), GL_RGBA, 4, {30, 20, 10, 40, 70, 60, 50, 80}},
        {"16 bit", make(2, 16, 2, 1, {0xff, 0x7f, 0x1f, 0x00}), GL_RGB, 3, {248, 248, 248, 0, 0, 248}},
        {"8 bit grey odd width", make(3, 8, 3, 2, {1, 2, 3, 4, 5, 6}), GL_RED, 1, {1, 2, 3, 4, 5, 6}},
        {"RLE 24 bit", make(10, 24, 3, 1, {0x81, 1, 2, 3, 0x00, 4, 5, 6}), GL_RGB, 3, {3, 2, 1, 3, 2, 1, 6, 5, 4}},
        {"RLE 32 bit", make(10, 32, 2, 1, {0x81, 1, 2, 3, 4}), GL_RGBA, 4, {3, 2, 1, 4, 3, 2, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's position in the array gives each case its own file name.
        std::string path = scratch(std::string("tex-") + std::to_string(&c - cases) + ".tga");
        c.file.write(path);
        GLuint tex = ImageLoader::createTGA(path.c_str(), false);
        ASSERT_NE(tex, 0u);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        // createTGA leaves the new texture bound.
        EXPECT_EQ(GLuint(bound), tex);
        EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH), c.file.width);
        EXPECT_EQ(levelParameter(GL_TEXTURE_HEIGHT), c.file.height);
        EXPECT_EQ(readBack(c.readFormat, c.texels.size()), c.texels);
        if (c.channels == 1) {
            // One-channel textures are checked only for linear minification; colour textures use a
            // 16-bit RGBA internal format and nearest minification.
            EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        } else {
            EXPECT_EQ(levelParameter(GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA16);
            EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
        }
        EXPECT_EQ(texParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        // 4 is GL's default unpack alignment; createTGA may change it while uploading odd-width
        // rows but must put it back.
        EXPECT_EQ(alignment, 4) << "the caller's unpack alignment is restored";
        glDeleteTextures(1, &tex);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TgaTextureTest, MipmappedTextureHasItsLevels)
{
    TgaBuilder b;
    b.width = 4, b.height = 4;
    b.data.assign(4 * 4 * 3, 200);
    std::string path = scratch("mip.tga");
    b.write(path);
    GLuint tex = ImageLoader::createTGA(path.c_str(), true);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    GLint w2 = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &w2);
    // A 4 x 4 base level halves to 2 and then 1, so level 2 exists with width 1 only if mipmaps
    // were built.
    EXPECT_EQ(w2, 1);
    glDeleteTextures(1, &tex);
}

TEST_F(TgaTextureTest, MalformedFilesMakeNoTexture)
{
    auto make = [](uint8_t type, uint8_t bits, std::vector<uint8_t> data) {
        TgaBuilder b;
        b.imageType = type, b.bits = bits, b.width = 2, b.height = 2, b.data = std::move(data);
        return b;
    };
    TgaBuilder cases[] = {
        make(2, 24, {1, 2, 3}),                      // truncated
        make(10, 24, {0x85, 1, 2, 3}),               // run past the last pixel
        make(1, 8, {0, 0, 0, 0}),                    // colour-mapped
        make(9, 8, {0x83, 0}),                       // colour-mapped RLE
        make(2, 12, std::vector<uint8_t>(12, 0)),    // depth
    };
    // A texture bound beforehand shows whether a failed load still left a texture of its own
    // bound.
    GLuint before = 0;
    glGenTextures(1, &before);
    glBindTexture(GL_TEXTURE_2D, before);
    for (const TgaBuilder& c : cases) {
        // Every case overwrites the same file.
        std::string path = scratch("bad.tga");
        c.write(path);
        EXPECT_EQ(ImageLoader::createTGA(path.c_str(), false), 0u);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(GLuint(bound), before) << "no texture was made or bound";
    }
    EXPECT_EQ(ImageLoader::createTGA(scratch("missing.tga").c_str(), false), 0u);
    glDeleteTextures(1, &before);
}

namespace {

// Draws the texture on a quad over the given background the way the frame does: replace, source-alpha
// blending for the icons, the inverting blend and alpha test for the crosshair.
Image drawTextured(GLuint tex, int size, bool crosshairBlend, const float* background)
{
    Framebuffer fb(size, size);
    glClearColor(background[0], background[1], background[2], 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    // Identity matrices make the quad's corners at plus and minus one fill the whole framebuffer.
    glLoadIdentity();
    // Left half: a darker stripe so that both kinds of background show.
    glColor3f(background[0] * 0.2f, background[1] * 0.2f, background[2] * 0.2f);
    glRectf(-1, -1, 0, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Replace mode shows the texel colour and alpha, ignoring the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_BLEND);
    if (crosshairBlend) {
        // Where a fragment passes, the destination becomes its inverse, so the crosshair stays
        // visible over light and dark backgrounds.
        glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
        // Only texels with full alpha pass, so partly transparent texels draw nothing.
        glAlphaFunc(GL_GEQUAL, 1.0f);
        glEnable(GL_ALPHA_TEST);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    // Texture coordinate (0, 0) sits at the bottom-left, matching the bottom-up row order of the
    // decoded image.
    glTexCoord2f(0, 0), glVertex2f(-1, -1);
    glTexCoord2f(1, 0), glVertex2f(1, -1);
    glTexCoord2f(1, 1), glVertex2f(1, 1);
    glTexCoord2f(0, 1), glVertex2f(-1, 1);
    glEnd();
    // Turns the state back off so later drawing on the same context is not blended or
    // alpha-tested.
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    return fb.read();
}

}  // namespace

TEST_F(TgaTextureTest, OurInterfaceTexturesLoad)
{
    struct Case {
        const char* file;
        int size;
        bool crosshair;
    } cases[] = {{"resizeWindowIcon.tga", 32, false},
                 {"moveVideoCaptureIcon.tga", 32, false},
                 {"Crosshairsnew2.tga", 128, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = texturePath(c.file);
        auto img = ImageLoader::LoadTGA(path.c_str());
        ASSERT_TRUE(img) << path;
        EXPECT_EQ(img->width, c.size);
        EXPECT_EQ(img->height, c.size);
        EXPECT_EQ(img->channels, 4);
        size_t opaque = 0, clear = 0, other = 0;
        // Alpha is every fourth byte starting at index 3; each texel counts as fully opaque, fully
        // clear or in between.
        for (size_t i = 3; i < img->pixels.size(); i += 4)
            (img->pixels[i] == 255 ? opaque : img->pixels[i] == 0 ? clear : other)++;
        EXPECT_GT(opaque, 0u);
        if (c.crosshair) {
            // Alpha only on the marks: the alpha test at 1 keeps them and drops the rest.
            EXPECT_EQ(other, 0u);
            EXPECT_GT(clear, opaque);
            // Byte offset of the pixel at row and column size / 2: for 128 it is (64 * 128 + 64) *
            // 4 = 33024.
            size_t centre = (size_t(c.size / 2) * size_t(c.size) + size_t(c.size / 2)) * 4;
            EXPECT_EQ(img->pixels[centre + 3], 0) << "the centre stays clear";
        }

        GLuint tex = ImageLoader::createTGA(path.c_str(), false);
        ASSERT_NE(tex, 0u);
        const float light[3] = {0.9f, 0.85f, 0.6f};
        // The crosshair is drawn at a size that is not a multiple of its texture size, so it is
        // resampled.
        Image shown = drawTextured(tex, c.crosshair ? 152 : 64, c.crosshair, light);
        // Saves the result as a PNG image named after the texture file.
        glharness::savePng(shown, std::string("texture_") + std::filesystem::path(c.file).stem().string());
        glDeleteTextures(1, &tex);
    }
}
