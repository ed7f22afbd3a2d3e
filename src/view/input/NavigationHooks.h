// The device workspace hooks the view's input forwards to, behind an interface so tests can record them.
#pragma once
#include <array>

class Haptics;

namespace view {

class NavigationHooks {
public:
    virtual ~NavigationHooks() = default;
    virtual void mouseDownRotate(float x, float y) = 0;
    virtual void updateMoleculePosition(float x, float y) = 0;
    virtual void mouseDownTranslate(float x, float y) = 0;
    virtual void mouseUpTranslate(float x, float y) = 0;
    virtual void updateMoleculeTranslation(float x, float y) = 0;
    virtual void scrollUp() = 0;
    virtual void scrollDown() = 0;
    virtual bool checkToggle() = 0;
    virtual void setTranslates(bool state) = 0;
    virtual bool getTranslates() = 0;
    virtual void setTransformAmount(float amount) = 0;
    virtual std::array<float, 16> getTransform() = 0;
};

// The hooks of a real device object.
class HapticsHooks final : public NavigationHooks {
public:
    explicit HapticsHooks(Haptics& device) : device_(device) {}
    void mouseDownRotate(float x, float y) override;
    void updateMoleculePosition(float x, float y) override;
    void mouseDownTranslate(float x, float y) override;
    void mouseUpTranslate(float x, float y) override;
    void updateMoleculeTranslation(float x, float y) override;
    void scrollUp() override;
    void scrollDown() override;
    bool checkToggle() override;
    void setTranslates(bool state) override;
    bool getTranslates() override;
    void setTransformAmount(float amount) override;
    std::array<float, 16> getTransform() override;

private:
    Haptics& device_;
};

// What the input needs to know about the device: its hooks (null without a device object) and whether it
// is in use.
struct DeviceLink {
    NavigationHooks* hooks = nullptr;
    bool usingHaptics = false;
    bool exists() const { return hooks != nullptr; }
    bool inUse() const { return hooks != nullptr && usingHaptics; }
};

} // namespace view
