// TrueType fonts rasterised once into one texture and one display list per ASCII code.
#pragma once
#include <GL/glew.h>

#include <cstddef>
#include <stdexcept>
#include <string>

typedef struct FT_FaceRec_* FT_Face;

namespace freetype {

constexpr int kGlyphCount = 128;

// Raised for every FreeType failure, carrying the user-facing text.
class font_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct font_data {
    float height = 0.0f;
    GLuint* textures = nullptr;
    GLuint listBase = 0;

    // Needs a current GL context. On failure the font is left empty (nothing drawn) and font_error is raised.
    void init(const char* fname, unsigned int h);
    // Deletes the lists and textures; an empty font is left behind.
    void clean();
    bool loaded() const { return textures != nullptr && listBase != 0; }
};

int next_p2(int a);

// Builds the texture of `ch` and the list list_base + ch.
void make_dlist(FT_Face face, unsigned char ch, GLuint list_base, GLuint* tex_base);

// The glyph a byte is drawn with: codes above 127 have no glyph and become '?'.
inline unsigned char glyphFor(unsigned char byte) { return byte < kGlyphCount ? byte : '?'; }

// One line of text whose pen starts at (x, y - height / 0.63) in the current projection.
void printString(const font_data& ft_font, float x, float y, const char* myString, std::size_t myStringSize);

} // namespace freetype

// printf-style text, at most 255 characters, one line per line feed.
void printFormatted(const freetype::font_data& ft_font, float x, float y, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));
