// Making, choosing and deleting the device objects.
#include "view/DeviceObjects.h"

#include "haptics/NovintHaptics.h"
#include "haptics/SensAbleHaptics.h"
#include "platform/hd/HdApi.h"
#include "view/DeviceChoice.h"

DeviceObjects::~DeviceObjects()
{
    releaseAll(nullptr);
}

void DeviceObjects::release(std::unique_ptr<Haptics>& object, const ReleaseGL& releaseGL)
{
    if (!object)
        return;
    if (object.get() == chosen_)
        chosen_ = nullptr;
    if (releaseGL)
        releaseGL(*object);
    object.reset();
}

void DeviceObjects::releaseAll(const ReleaseGL& releaseGL)
{
    release(novint_, releaseGL);
    release(sensable_, releaseGL);
}

void DeviceObjects::shutdown(const ReleaseGL& releaseGL)
{
    // One scheduler serves every object, and it may still run after the objects that started it are gone (an
    // open that found no device after one that did): stop it in any case, so that the servo thread has ended.
    if (chosen_ != nullptr)
        chosen_->StopScheduler();
    hd::hdStopScheduler();
    hd::hdGetError();
    releaseAll(releaseGL);
}

Haptics* DeviceObjects::startNew(float width, float height, QProgressBar* statusBarProgressBar,
                                 const AskUser& askUser, const ReleaseGL& releaseGL)
{
    releaseAll(releaseGL);
    novint_ = std::make_unique<NovintHaptics>(width, height, statusBarProgressBar);
    sensable_ = std::make_unique<SensAbleHaptics>(width, height, statusBarProgressBar);
    const bool novintStarted = novint_->initHD();
    const bool sensableStarted = sensable_->initHD();
    const ChosenDevice choice = chooseDevice(novintStarted, sensableStarted, askUser);
    if (choice == ChosenDevice::SensAble)
        chosen_ = sensable_.get();
    else if (choice == ChosenDevice::Novint)
        chosen_ = novint_.get();
    if (chosen_ != nullptr)
        chosen_->setDeviceType(deviceTypeOf(choice));
    // Objects not chosen are not used again; a started one would keep its callback and its device.
    if (chosen_ != sensable_.get())
        release(sensable_, releaseGL);
    if (chosen_ != novint_.get())
        release(novint_, releaseGL);
    return chosen_;
}
