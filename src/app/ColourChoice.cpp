#include "app/ColourChoice.h"

#include <QColorDialog>
#include <cstdio>

Vector3d chooseColour(QColorDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return kNoColour;
    const QColor c = dialog.selectedColor();
    std::printf("%d %d %d\n", c.red(), c.green(), c.blue());
    std::fflush(stdout);
    return Vector3d(float(c.red()) / 255.0f, float(c.green()) / 255.0f, float(c.blue()) / 255.0f);
}
