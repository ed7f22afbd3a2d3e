// Sets the three probe radii for a test and puts the earlier values back afterwards.
#pragma once
#include "molecule/Atom.h"
#include "support/RestoreGuard.h"

namespace testsupport {

class ProbeRadiusGuard {
public:
    // radius in model units (15.2 for 1.52 A)
    explicit ProbeRadiusGuard(float radius)
        : haptic_(SuperAtom::hapticRadius, radius),
          orig_(SuperAtom::origHapticRadius, radius),
          def_(SuperAtom::defaultHapticRadius, radius)
    {
    }

private:
    RestoreGuard<float> haptic_, orig_, def_;
};

}  // namespace testsupport
