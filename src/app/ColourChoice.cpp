/*
 * Runs the colour dialog and scales its 0 to 255 RGB choice to 0 to 1, echoing it; cancelling
 * gives kNoColour.
 */
#include "app/ColourChoice.h"

#include <QColorDialog>
#include <cstdio>

#include "platform/ui/Dialogs.h"

Vector3d chooseColour(QColorDialog& dialog)
{
    std::optional<std::array<int, 3>> c = ui::runColourDialog(dialog);
    if (!c)
        return kNoColour;
    std::printf("%d %d %d\n", (*c)[0], (*c)[1], (*c)[2]);
    std::fflush(stdout);
    return Vector3d(float((*c)[0]) / 255.0f, float((*c)[1]) / 255.0f, float((*c)[2]) / 255.0f);
}
