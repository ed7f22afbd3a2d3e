// Forwards the view's navigation to a device object; each hook takes the device's state lock itself.
#include "view/input/NavigationHooks.h"

#include "haptics/Haptics.h"

namespace view {

// Each hook passes its arguments straight to device_ and returns the device's answer unchanged.
// The referenced device object must outlive these hooks.
void HapticsHooks::mouseDownRotate(float x, float y) { device_.mouseDownRotate(x, y); }
void HapticsHooks::updateMoleculePosition(float x, float y) { device_.updateMoleculePosition(x, y); }
void HapticsHooks::mouseDownTranslate(float x, float y) { device_.mouseDownTranslate(x, y); }
void HapticsHooks::mouseUpTranslate(float x, float y) { device_.mouseUpTranslate(x, y); }
void HapticsHooks::updateMoleculeTranslation(float x, float y) { device_.updateMoleculeTranslation(x, y); }
void HapticsHooks::scrollUp() { device_.scrollUp(); }
void HapticsHooks::scrollDown() { device_.scrollDown(); }
bool HapticsHooks::checkToggle() { return device_.checkToggle(); }
// The flag is stored by the device, so getTranslates reads back whatever was last set through
// either path.
void HapticsHooks::setTranslates(bool state) { device_.setTranslates(state); }
bool HapticsHooks::getTranslates() { return device_.getTranslates(); }
void HapticsHooks::setTransformAmount(float amount) { device_.setTransformAmount(amount); }
std::array<float, 16> HapticsHooks::getTransform() { return device_.getTransform(); }

} // namespace view
