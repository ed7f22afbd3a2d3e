// What a picture of a widget shows in a region: the pixels that stand out from the region's background (text,
// frames), and the pixels near a given colour.
#pragma once
#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include <cstdlib>

namespace testsupport {

inline bool near(QRgb p, const QColor& c, int tolerance)
{
    return std::abs(qRed(p) - c.red()) <= tolerance && std::abs(qGreen(p) - c.green()) <= tolerance &&
           std::abs(qBlue(p) - c.blue()) <= tolerance;
}

// The background is the region's most frequent colour; ink differs from it by more than `contrast` in a channel.
inline int inkPixels(const QImage& image, const QRect& region, int contrast = 80)
{
    const QRect r = region.intersected(image.rect());
    QHash<QRgb, int> counts;
    QRgb background = 0;
    int most = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const int n = ++counts[image.pixel(x, y)];
            if (n > most) {
                most = n;
                background = image.pixel(x, y);
            }
        }
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += near(image.pixel(x, y), QColor::fromRgb(background), contrast) ? 0 : 1;
    return n;
}

}  // namespace testsupport
