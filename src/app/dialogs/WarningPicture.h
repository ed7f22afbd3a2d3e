// The yellow warning triangle with an exclamation mark, drawn rather than read from a file.
#pragma once
#include <QPixmap>

namespace Qen {
QPixmap warningTrianglePicture(); // 72 x 62
}
