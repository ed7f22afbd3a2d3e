// Glyph rasterisation with FreeType 2 and the text drawing that calls the glyph lists.
#include "render/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace freetype {
namespace {

// Deleters for the unique_ptr aliases below, so the library, face and glyph are released on every
// exit path, including the throws in make_dlist and init.
struct LibraryCloser {
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct GlyphCloser {
    void operator()(FT_Glyph glyph) const { FT_Done_Glyph(glyph); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;
using GlyphPtr = std::unique_ptr<std::remove_pointer_t<FT_Glyph>, GlyphCloser>;

} // namespace

// Smallest power of two not below a: next_p2(100) is 128, next_p2(64) is 64, and any a up to 1,
// including 0 or a negative value, gives 1.
int next_p2(int a)
{
    int rval = 1;
    while (rval < a)
        rval <<= 1;
    return rval;
}

void make_dlist(FT_Face face, unsigned char ch, GLuint list_base, GLuint* tex_base)
{
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_DEFAULT))
        throw font_error("FT_Load_Glyph failed");

    FT_Glyph raw = nullptr;
    if (FT_Get_Glyph(face->glyph, &raw))
        throw font_error("FT_Get_Glyph failed");
    // The advance is taken before the conversion replaces the copy.
    const long advance = face->glyph->advance.x >> 6;
    // With the last argument 1 the copy in raw is replaced by the bitmap glyph on success;
    // advance.x, read just above, is 26.6 fixed point, so the shift turns 640 into 10 pixels.
    FT_Glyph_To_Bitmap(&raw, FT_RENDER_MODE_NORMAL, nullptr, 1);
    GlyphPtr glyph(raw);

    // A glyph that failed to convert is drawn as an empty box that still advances the pen.
    FT_Bitmap empty{};
    const bool isBitmap = glyph && glyph->format == FT_GLYPH_FORMAT_BITMAP;
    FT_BitmapGlyph bitmapGlyph = isBitmap ? reinterpret_cast<FT_BitmapGlyph>(glyph.get()) : nullptr;
    const FT_Bitmap& bitmap = isBitmap ? bitmapGlyph->bitmap : empty;
    const int left = isBitmap ? bitmapGlyph->left : 0;
    const int top = isBitmap ? bitmapGlyph->top : 0;
    const int width = int(bitmap.width);
    const int rows = int(bitmap.rows);

    // The texture is padded to powers of two: a 10 by 13 bitmap goes into a 16 by 16 texture, and
    // the padding stays zero, so it is fully transparent.
    const int W = next_p2(width);
    const int H = next_p2(rows);
    // Two bytes per texel, luminance and alpha, both set to the coverage value.
    std::vector<GLubyte> expanded(size_t(2) * W * H, 0);
    for (int j = 0; j < rows; ++j) {
        // Rows top-down, whatever the sign of the pitch.
        const unsigned char* row = bitmap.pitch >= 0 ? bitmap.buffer + size_t(j) * bitmap.pitch
                                                     : bitmap.buffer + size_t(rows - 1 - j) * size_t(-bitmap.pitch);
        for (int i = 0; i < width; ++i)
            expanded[2 * (i + j * size_t(W))] = expanded[2 * (i + j * size_t(W)) + 1] = row[i];
    }

    glBindTexture(GL_TEXTURE_2D, tex_base[ch]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Each row is 2 * W bytes, which for W of 1 is not a multiple of 4, so rows are unpacked
    // byte-aligned and the caller's alignment is restored afterwards.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, W, H, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, expanded.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    // Fraction of the padded texture the glyph covers: 10 by 13 in 16 by 16 gives tx 0.625 and ty
    // 0.8125.
    const float tx = float(width) / float(W);
    const float ty = float(rows) / float(H);
    glNewList(list_base + ch, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, tex_base[ch]);
    glPushMatrix();
    glTranslatef(float(left), 0.0f, 0.0f);
    // Puts the bitmap's bottom edge at top - rows relative to the baseline, so descenders fall
    // below it.
    glTranslatef(0.0f, float(top - rows), 0.0f);
    glBegin(GL_QUADS);
    // Texture row 0 holds the bitmap's top row, so t of 0 goes on the upper vertices at y = rows.
    glTexCoord2d(0, 0);
    glVertex2f(0.0f, float(rows));
    glTexCoord2d(0, ty);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2d(tx, ty);
    glVertex2f(float(width), 0.0f);
    glTexCoord2d(tx, 0);
    glVertex2f(float(width), float(rows));
    glEnd();
    glPopMatrix();
    // Outside the push/pop pair, so the pen advance persists and consecutive lists lay glyphs side
    // by side.
    glTranslatef(float(advance), 0.0f, 0.0f);
    glEndList();
}

void font_data::init(const char* fname, unsigned int h)
{
    // Frees any earlier lists and textures, so init may be called again on the same font.
    clean();
    height = float(h);

    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary))
        throw font_error("FT_Init_FreeType failed");
    LibraryPtr library(rawLibrary);

    FT_Face rawFace = nullptr;
    if (fname == nullptr || FT_New_Face(library.get(), fname, 0, &rawFace))
        throw font_error("FT_New_Face failed (there is probably a problem with your font file)");
    FacePtr face(rawFace);

    // Character size in 26.6 fixed point at 96 dpi on both axes: h of 12 gives 768.
    FT_Set_Char_Size(face.get(), FT_F26Dot6(h) * 64, FT_F26Dot6(h) * 64, 96, 96);

    // Zero-filled so that clean deletes no garbage names if a later step throws.
    textures = new GLuint[kGlyphCount]();
    listBase = glGenLists(kGlyphCount);
    glGenTextures(kGlyphCount, textures);
    try {
        if (listBase == 0)
            throw font_error("glGenLists failed");
        // All 128 glyphs are built while the face is open; face and library are released when init
        // returns, as the lists and textures no longer need them.
        for (int c = 0; c < kGlyphCount; ++c)
            make_dlist(face.get(), static_cast<unsigned char>(c), listBase, textures);
    } catch (...) {
        // A half-built font would call lists that were never compiled.
        clean();
        height = float(h);
        throw;
    }
}

void font_data::clean()
{
    if (listBase != 0)
        glDeleteLists(listBase, kGlyphCount);
    if (textures != nullptr)
        glDeleteTextures(kGlyphCount, textures);
    delete[] textures;
    textures = nullptr;
    listBase = 0;
}

void printString(const font_data& ft_font, float x, float y, const char* myString, std::size_t myStringSize)
{
    // A font that failed to load or was cleaned draws nothing rather than calling list names that
    // do not exist.
    if (!ft_font.loaded() || myString == nullptr || myStringSize == 0)
        return;
    // Bytes above 127 become '?', so every code passed to glCallLists falls inside the 128 lists.
    std::vector<GLubyte> codes(myStringSize);
    for (std::size_t i = 0; i < myStringSize; ++i)
        codes[i] = glyphFor(static_cast<unsigned char>(myString[i]));

    glListBase(ft_font.listBase);
    glPushMatrix();
    // The modelview is reset, so x and y are in the projection's coordinates; push and pop give
    // the caller's matrix back, glyph advances included.
    glLoadIdentity();
    glTranslatef(x, float(double(y) - double(ft_font.height) / 0.63), 0.0f);
    glCallLists(GLsizei(codes.size()), GL_UNSIGNED_BYTE, codes.data());
    glPopMatrix();
}

} // namespace freetype

void printFormatted(const freetype::font_data& ft_font, float x, float y, const char* fmt, ...)
{
    // vsnprintf cuts output at 255 characters; a null fmt leaves the text empty, and the single
    // empty line draws nothing.
    char text[256] = {};
    if (fmt != nullptr) {
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(text, sizeof text, fmt, ap);
        va_end(ap);
    }
    const double lineStep = double(ft_font.height) / 0.63;
    const char* start = text;
    // Each line feed starts a line one lineStep lower: a, line feed, b draws a at y and b at y -
    // lineStep; a trailing line feed adds an empty line.
    for (int k = 0;; ++k) {
        const char* end = std::strchr(start, '\n');
        const std::size_t n = end ? std::size_t(end - start) : std::strlen(start);
        freetype::printString(ft_font, x, float(double(y) - k * lineStep), start, n);
        if (!end)
            break;
        start = end + 1;
    }
}
