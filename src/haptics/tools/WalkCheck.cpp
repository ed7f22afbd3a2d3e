// Walk check: a hash of cells as wide as the largest sphere, so that a point meets only its own cell's neighbours.
#include "haptics/tools/WalkCheck.h"

#include <algorithm>
#include <cmath>

#include "molecule/Atom.h"
#include "molecule/Protein.h"

// Two passes are needed because cellOf divides by cell_, which is final only after the first pass.
// The first pass makes cell_ the largest radius, and at least 1.0. A sphere holding a point then
// has its centre within one cell of the point's cell on each axis. The second pass files each
// sphere under its centre's cell.
WalkCheck::WalkCheck(const Protein& protein)
{
    for (const Atom* a : protein.heavyAtomList)
        cell_ = std::max(cell_, double(a->radius));
    for (const Atom* a : protein.heavyAtomList) {
        const Vector3d& c = a->myLocalPosition;
        cells_[key(cellOf(c.x), cellOf(c.y), cellOf(c.z))].push_back({c.x, c.y, c.z, a->radius});
    }
}

int64_t WalkCheck::cellOf(double v) const { return int64_t(std::floor(v / cell_)); }

int64_t WalkCheck::key(int64_t i, int64_t j, int64_t k) const
{
    // 21 bits an axis: cells repeat only 2^21 cells apart, and a repeat only adds spheres to test.
    const int64_t m = (int64_t(1) << 21) - 1;
    return (i & m) | ((j & m) << 21) | ((k & m) << 42);
}

double WalkCheck::depth(const Vector3d& p) const
{
    // The check comes before cellOf: a non-finite point counts as outside every sphere, and a
    // non-finite floor has no int64_t value.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return 0.0;
    const int64_t ci = cellOf(p.x), cj = cellOf(p.y), ck = cellOf(p.z);
    double deepest = 0.0;
    // This scans the 27 cells around p. A centre two or more cells away is farther than cell_,
    // which is at least any r. For example, with cell_ 18 and p.x 40 (cell 2), cells 1 to 3 cover
    // x from 18 to 72.
    for (int64_t i = ci - 1; i <= ci + 1; ++i)
        for (int64_t j = cj - 1; j <= cj + 1; ++j)
            for (int64_t k = ck - 1; k <= ck + 1; ++k) {
                const auto found = cells_.find(key(i, j, k));
                if (found == cells_.end())
                    continue;
                for (const Sphere& s : found->second) {
                    const double dx = p.x - s.x, dy = p.y - s.y, dz = p.z - s.z;
                    // r minus the distance is negative outside a sphere, so starting deepest at 0
                    // clamps every outside point to 0.
                    deepest = std::max(deepest, s.r - std::sqrt(dx * dx + dy * dy + dz * dz));
                }
            }
    return deepest;
}

// last_ is stored on every tick. stepMax compares only two consecutive contact ticks, so the first
// contact after a break adds no step.
void WalkCheck::tick(bool inContact, const Vector3d& proxy, const Vector3d& hand)
{
    if (inContact) {
        const double d = depth(proxy);
        depthMax = std::max(depthMax, d);
        if (d > kDeep)
            ++deepTicks;
        if (wasInContact_)
            stepMax = std::max(stepMax, double((proxy - last_).size()));
        handGapMax = std::max(handGapMax, double((hand - proxy).size()));
    }
    wasInContact_ = inContact;
    last_ = proxy;
}
