// The colour dialog as the commands use it: a chosen colour as RGB 0 to 1, a cancelled one as (-1, -1, -1).
#pragma once
#include "geometry/Vector3d.h"

class QColorDialog;

inline const Vector3d kNoColour(-1.0f, -1.0f, -1.0f);

// Shows the dialog modally; a chosen colour is also written to standard output as "R G B" (0-255).
Vector3d chooseColour(QColorDialog& dialog);
