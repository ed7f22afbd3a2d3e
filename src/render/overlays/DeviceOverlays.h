// The haptic overlays and the labels fed from a device object: every value the servo thread writes is copied
// under the device's stateLock first, and no GL call is made while the lock is held.
#pragma once
#include <string>

#include "render/HapticOverlays.h"
#include "render/Labels.h"

class Haptics;

HapticOverlayState captureOverlayState(Haptics& device);
// Without a device: identity transform, no current atom, no contact.
LabelDeviceState captureLabelDeviceState(Haptics* device);

// The display lists of the device start-up, in the current context; install it as Haptics::displayListBuilder.
void buildHapticDisplayLists(Haptics& device);
void installHapticDisplayListBuilder();
// Deletes those lists.
void releaseHapticDisplayLists(Haptics& device);
// Deletes the lists and the crosshair texture: the view calls it with its context current before it deletes the
// device object, so that nothing is left behind per file opened.
void releaseDeviceOverlays(Haptics& device);

// crosshairTexture from <resourceDir>/Textures/Crosshairsnew2.tga, replacing (and deleting) one loaded before.
void loadTexture(Haptics& device, const std::string& resourceDir);

// What the frame calls, each drawing from a fresh copy of the device state.
void renderProxy(Haptics& device);
void renderDeviceDirection(Haptics& device);
void renderWorkspace(Haptics& device, bool state);
void renderHaptics2D(Haptics& device, int ScreenWidth, int ScreenHeight, int cpHeight);
void renderHAPTICS(Haptics& device);
