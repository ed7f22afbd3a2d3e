// Menu commands and option handlers of the main window.
#include "app/MainWindow.h"

namespace Qen {

// File menu.
void Form1::openToolStripMenuItem_Click() {}
void Form1::modifyProbeSizeToolStripMenuItem_Click() {}
void Form1::saveAsToolStripMenuItem_Click() {}

// Exit and the close box end the same way.
void Form1::exitToolStripMenuItem_Click()
{
    orderlyShutdown();
    close();
}

// Help menu.
void Form1::contentsToolStripMenuItem_Click() {}
void Form1::indexToolStripMenuItem_Click() {}
void Form1::searchToolStripMenuItem_Click() {}
void Form1::aboutToolStripMenuItem_Click() {}

void Form1::performDelete() {}
bool Form1::initiateRecording()
{
    return false;
}
void Form1::startCapture() {}
void Form1::stopCapture() {}

// Page "Viewing Controls".
void Form1::zoomViewIn_Click() {}
void Form1::zoomViewOut_Click() {}
void Form1::resetAll_Click() {}
void Form1::render3DMode2_CheckedChanged() {}
void Form1::swapEyes2_CheckedChanged() {}
void Form1::slabMode_CheckedChanged() {}
void Form1::slabSlider_Scroll() {}
void Form1::slabSlider_MouseWheel() {}

// Page "Options".
void Form1::basicLighting_CheckedChanged() {}
void Form1::toggleShadows_CheckedChanged() {}
void Form1::showBackbone_CheckedChanged() {}
void Form1::chooseBackgroundColor_Click() {}
void Form1::showHapticLight_CheckedChanged() {}
void Form1::displayProbeShadow_CheckedChanged() {}
void Form1::showProteinShadow_CheckedChanged() {}
void Form1::showbaseplane_CheckedChanged() {}
void Form1::basePlaneTrackBar_Scroll() {}
void Form1::basePlaneTrackBar_MouseWheel() {}
void Form1::toggleWater_CheckedChanged() {}
void Form1::toggleHydro_CheckedChanged() {}
void Form1::increaseResolution_Click() {}
void Form1::reduceResolution_Click() {}
void Form1::hapticsOnOff_CheckedChanged() {}
void Form1::hapticsTranslate_CheckedChanged() {}
void Form1::haptics2D_CheckedChanged() {}
void Form1::showDeviceDirection_CheckedChanged() {}
void Form1::showProbeCamera_CheckedChanged() {}

// Page "Recording".
void Form1::startRecordButton_Click() {}
void Form1::saveRecordData_Click() {}
void Form1::resetRecordData_Click() {}
void Form1::showTrajectory_CheckedChanged() {}
void Form1::exportImages_CheckedChanged() {}
void Form1::exportMovie_CheckedChanged() {}
void Form1::startRecordingImages_Click() {}
void Form1::resetImages_Click() {}
void Form1::syncTraj_CheckedChanged() {}
void Form1::showVideoCapture_CheckedChanged() {}
void Form1::fittowindow_Click() {}

}  // namespace Qen
