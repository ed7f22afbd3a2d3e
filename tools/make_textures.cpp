// Draws the interface textures (handle icons and the 2D crosshair) as 32-bit TGA files into a folder.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct P {
    double x, y;
};

P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
double dot(P a, P b) { return a.x * b.x + a.y * b.y; }
double cross(P a, P b) { return a.x * b.y - a.y * b.x; }

double segmentDistance(P p, P a, P b)
{
    P ab = b - a, ap = p - a;
    double t = std::clamp(dot(ap, ab) / dot(ab, ab), 0.0, 1.0);
    P q{a.x + t * ab.x - p.x, a.y + t * ab.y - p.y};
    return std::sqrt(dot(q, q));
}

// 0 inside the triangle, else the distance to its nearest edge.
double triangleDistance(P p, P a, P b, P c)
{
    double s1 = cross(b - a, p - a), s2 = cross(c - b, p - b), s3 = cross(a - c, p - c);
    bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    if (inside)
        return 0.0;
    return std::min({segmentDistance(p, a, b), segmentDistance(p, b, c), segmentDistance(p, c, a)});
}

// An arrow shaft from a to b of half width w with a head at every end flagged.
struct Arrow {
    P a, b;
    bool headA, headB;
};

double arrowDistance(P p, const Arrow& arrow, double w, double headLength, double headHalfWidth)
{
    P d = arrow.b - arrow.a;
    double len = std::sqrt(dot(d, d));
    P u{d.x / len, d.y / len}, n{-u.y, u.x};
    P s0 = arrow.headA ? P{arrow.a.x + u.x * headLength, arrow.a.y + u.y * headLength} : arrow.a;
    P s1 = arrow.headB ? P{arrow.b.x - u.x * headLength, arrow.b.y - u.y * headLength} : arrow.b;
    double dist = std::max(segmentDistance(p, s0, s1) - w, 0.0);
    auto head = [&](P tip, P base) {
        P l{base.x + n.x * headHalfWidth, base.y + n.y * headHalfWidth};
        P r{base.x - n.x * headHalfWidth, base.y - n.y * headHalfWidth};
        dist = std::min(dist, triangleDistance(p, tip, l, r));
    };
    if (arrow.headA)
        head(arrow.a, s0);
    if (arrow.headB)
        head(arrow.b, s1);
    return dist;
}

struct Rgba {
    double r, g, b, a;
};

// Straight-alpha "over".
Rgba over(Rgba src, Rgba dst)
{
    double a = src.a + dst.a * (1 - src.a);
    if (a <= 0)
        return {0, 0, 0, 0};
    auto mix = [&](double s, double d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

using Image = std::vector<Rgba>;  // bottom row first, y up, as the TGA stores it

// Coverage of a region, 4 x 4 samples per pixel.
double coverage(int x, int y, const std::function<bool(P)>& inside)
{
    int hits = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            hits += inside(P{x + (i + 0.5) / 4, y + (j + 0.5) / 4});
    return hits / 16.0;
}

// A light icon with a dark outline on a translucent dark rounded square, readable on any background.
Image icon(int size, const std::function<double(P)>& shapeDistance)
{
    Image img(size_t(size) * size);
    const double inset = 1.0, corner = 6.0;
    auto backing = [&](P p) {
        double cx = std::clamp(p.x, inset + corner, size - inset - corner);
        double cy = std::clamp(p.y, inset + corner, size - inset - corner);
        return std::hypot(p.x - cx, p.y - cy) <= corner;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba c{0, 0, 0, 0};
            c = over({0.08, 0.08, 0.1, 0.45 * coverage(x, y, backing)}, c);
            c = over({0.12, 0.12, 0.12, coverage(x, y, [&](P p) { return shapeDistance(p) <= 1.5; })}, c);
            c = over({1.0, 1.0, 1.0, coverage(x, y, [&](P p) { return shapeDistance(p) <= 0.0; })}, c);
            img[size_t(y) * size + x] = c;
        }
    return img;
}

// Diagonal double arrow: drag the corner to resize.
Image resizeIcon()
{
    Arrow a{{7, 7}, {25, 25}, true, true};
    return icon(32, [=](P p) { return arrowDistance(p, a, 1.3, 7, 5); });
}

// Four-way arrows: drag to move the capture area.
Image moveIcon()
{
    Arrow h{{4, 16}, {28, 16}, true, true}, v{{16, 4}, {16, 28}, true, true};
    return icon(32, [=](P p) { return std::min(arrowDistance(p, h, 1.3, 6, 4.5), arrowDistance(p, v, 1.3, 6, 4.5)); });
}

// Ring and four ticks around a clear centre. Alpha is 255 on the marks and 0 elsewhere, since the crosshair
// is drawn with an alpha test at 1 and an inverting blend; marks are four texels wide so that they survive
// the magnification of the quad.
Image crosshair()
{
    const int size = 128;
    const double c = size / 2.0, ring = 38, half = 2.0;
    Image img(size_t(size) * size, Rgba{0, 0, 0, 0});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            P p{x + 0.5, y + 0.5};
            double r = std::hypot(p.x - c, p.y - c);
            bool mark = std::abs(r - ring) <= half;
            for (P dir : {P{1, 0}, P{-1, 0}, P{0, 1}, P{0, -1}}) {
                P a{c + dir.x * 16, c + dir.y * 16}, b{c + dir.x * 58, c + dir.y * 58};
                mark = mark || segmentDistance(p, a, b) <= half;
            }
            if (mark)
                img[size_t(y) * size + x] = {1, 1, 1, 1};
        }
    return img;
}

bool writeTga(const std::string& path, int size, const Image& img)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // Uncompressed true colour, 32 bits, 8 alpha bits, origin at the lower left.
    unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                (unsigned char)(size & 0xff), (unsigned char)(size >> 8),
                                (unsigned char)(size & 0xff), (unsigned char)(size >> 8), 32, 8};
    bool ok = std::fwrite(header, 1, 18, f) == 18;
    auto byte = [](double v) { return (unsigned char)std::lround(std::clamp(v, 0.0, 1.0) * 255.0); };
    for (const Rgba& c : img) {
        unsigned char bgra[4] = {byte(c.b), byte(c.g), byte(c.r), byte(c.a)};
        ok = ok && std::fwrite(bgra, 1, 4, f) == 4;
    }
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    bool ok = writeTga(dir + "/resizeWindowIcon.tga", 32, resizeIcon()) &&
              writeTga(dir + "/moveVideoCaptureIcon.tga", 32, moveIcon()) &&
              writeTga(dir + "/Crosshairsnew2.tga", 128, crosshair());
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write the textures into %s\n", argv[0], dir.c_str());
        return 1;
    }
    return 0;
}
