// The warning triangle of the message boxes.
#include "app/dialogs/WarningPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace Qen {

QPixmap warningTrianglePicture()
{
    // A transparent fill leaves everything outside the triangle see-through; callers scale the 72
    // by 62 pixmap into 65 by 58 labels.
    QPixmap picture(72, 62);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    // The corners sit 3 px inside the pixmap so the 3 px outline is not clipped.
    triangle.moveTo(36, 3);
    triangle.lineTo(69, 59);
    triangle.lineTo(3, 59);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(90, 70, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 214, 0));
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The bar, from x 32.5 to 39.5, and the dot, from x 32 to 40, are both centred on x 36, the
    // apex column.
    p.drawRoundedRect(QRectF(32.5, 20, 7, 24), 3, 3);
    p.drawEllipse(QRectF(32, 47, 8, 8));
    return picture;
}

} // namespace Qen
