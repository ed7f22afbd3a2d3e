// State copies of a device object for the overlays and the labels.
#include "render/overlays/DeviceOverlays.h"

#include <algorithm>

#include "haptics/Haptics.h"
#include "molecule/Atom.h"

HapticOverlayState captureOverlayState(Haptics& device)
{
    HapticOverlayState s;
    // All the servo-written values come from this one copy, so they agree with each other.
    const Haptics::DrawState d = device.copyDrawState();
    s.SCP = d.SCP;
    s.HIP = d.HIP;
    s.localHIP = d.localHIP;
    for (int i = 0; i < 3; ++i)
        s.SCPWindow[i] = d.SCPWindow[i];
    for (int i = 0; i < 6; ++i) {
        s.innerWorkspace[i] = d.innerWorkspace[i];
        s.wallPushFlags[i] = d.wallPushFlags[i];
    }
    s.firstEntry = d.firstEntry;
    // hasDeviceTransform keeps the result of getHapticDeviceTransform, which also fills
    // deviceTransform.
    s.hasDeviceTransform = device.getHapticDeviceTransform(s.deviceTransform);
    // Single flags, read without the lock.
    s.hapticLight = device.hapticLight.load();
    s.hapticsMarker = device.hapticsMarker.load();
    // Written only on the UI thread, at device start-up.
    s.crosshairTexture = device.crosshairTexture;
    // These are the display list names made by buildHapticDisplayLists, and they are zero after
    // releaseHapticDisplayLists.
    s.lists.unitCylinderList = device.unitCylinderList;
    s.lists.arrowConeList = device.arrowConeList;
    s.lists.arrowDiskList = device.arrowDiskList;
    s.lists.cornerSphereList = device.cornerSphereList;
    return s;
}

LabelDeviceState captureLabelDeviceState(Haptics* device)
{
    LabelDeviceState s;
    if (device == nullptr)
        return s;
    const std::array<float, 16> transform = device->getTransform();
    std::copy(transform.begin(), transform.end(), s.hapticTransform);
    s.hasCurrentAtom = device->getCurrentAtom() != nullptr;
    // The three contact atom ids go into ids[0] to ids[2].
    device->getContactAtoms(s.ids[0], s.ids[1], s.ids[2]);
    return s;
}

void buildHapticDisplayLists(Haptics& device)
{
    // The quadrics are only needed while compiling; the lists keep the geometry.
    const HapticDisplayLists lists = makeHapticDisplayLists();
    // The device keeps only the list names; the lists themselves live in the GL context that was
    // current here.
    device.unitCylinderList = lists.unitCylinderList;
    device.arrowConeList = lists.arrowConeList;
    device.arrowDiskList = lists.arrowDiskList;
    device.cornerSphereList = lists.cornerSphereList;
}

void releaseHapticDisplayLists(Haptics& device)
{
    HapticDisplayLists lists{device.unitCylinderList, device.arrowConeList, device.arrowDiskList,
                             device.cornerSphereList};
    deleteHapticDisplayLists(lists);
    // Zeroing the names leaves the device holding no name of a deleted list.
    device.unitCylinderList = device.arrowConeList = device.arrowDiskList = device.cornerSphereList = 0;
}

void releaseDeviceOverlays(Haptics& device)
{
    releaseHapticDisplayLists(device);
    // A zero name means no texture was loaded, so nothing is deleted.
    if (device.crosshairTexture != 0)
        glDeleteTextures(1, &device.crosshairTexture);
    device.crosshairTexture = 0;
}

// From here on, the device's start-up compiles its lists through buildHapticDisplayLists.
void installHapticDisplayListBuilder() { Haptics::displayListBuilder = buildHapticDisplayLists; }

void loadTexture(Haptics& device, const std::string& resourceDir)
{
    // Deleting the old texture first keeps a reload from leaving it behind.
    if (device.crosshairTexture != 0)
        glDeleteTextures(1, &device.crosshairTexture);
    device.crosshairTexture = loadCrosshairTexture(resourceDir);
}

void renderProxy(Haptics& device)
{
    // The proxy is drawn with the haptic sphere list and radius held by SuperAtom.
    renderProxy(captureOverlayState(device), SuperAtom::HR_sphereDisplayList, SuperAtom::hapticRadius);
}

void renderDeviceDirection(Haptics& device) { renderDeviceDirection(captureOverlayState(device)); }

void renderWorkspace(Haptics& device, bool state)
{
    // With state false, nothing is drawn and the device state is not copied.
    if (state)
        renderWorkspace(captureOverlayState(device), true);
}

void renderHaptics2D(Haptics& device, int ScreenWidth, int ScreenHeight, int cpHeight)
{
    // The marker flag is read first, so no copy is taken while the 2D marker is off.
    if (device.hapticsMarker.load())
        renderHaptics2D(captureOverlayState(device), ScreenWidth, ScreenHeight, cpHeight, SuperAtom::hapticRadius);
}

void renderHAPTICS(Haptics& device) { renderHAPTICS(captureOverlayState(device), SuperAtom::sphereDisplayList); }
