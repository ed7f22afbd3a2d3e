// Residue colouring and labelling handlers of the page "Residue Colouring" (and "Colour Chains").
#include "app/MainWindow.h"

namespace Qen {

void Form1::colourChains_Click() {}
void Form1::performSearch_Click() {}
void Form1::removeRes_Click() {}
void Form1::removeAll_Click() {}
void Form1::displayChainList_Click() {}
void Form1::showResidueBeingTouched_CheckedChanged() {}
void Form1::showResidueLabels_CheckedChanged() {}
void Form1::labelResCloseToProbe_CheckedChanged() {}
void Form1::sortLabels_CheckedChanged() {}
void Form1::percentageResidues_Scroll() {}
void Form1::percentageResidues_MouseWheel() {}
void Form1::fontSizeSmall_Click() {}
void Form1::fontSizeMedium_Click() {}
void Form1::fontSizeLarge_Click() {}

}  // namespace Qen
