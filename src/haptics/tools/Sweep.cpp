// Replay sweep: stroke planning on the outer surface and the per-tick hand controller.
#include "haptics/tools/Sweep.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "molecule/Atom.h"
#include "molecule/Protein.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

Vector3d unit(const Vector3d& v)
{
    Vector3d u = v;
    u.normalize();
    return u;
}

} // namespace

bool outerSurfacePoint(const Protein& protein, const Vector3d& dir, Vector3d& point, float step)
{
    float reach = 0.0f;
    double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    for (const Atom* a : protein.myList) {
        reach = std::max(reach, a->myLocalPosition.size() + a->radius);
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], double(a->myLocalPosition[k]) - a->radius);
            high[k] = std::max(high[k], double(a->myLocalPosition[k]) + a->radius);
        }
    }
    // Only where the ray runs through the atoms' bounding box: on a flat or sparse structure most of it does not.
    double first = double(reach) + 1.0;
    for (int k = 0; k < 3; ++k)
        if (dir[k] != 0.0f)
            first = std::min(first, std::max(low[k] / dir[k], high[k] / dir[k]));
    // And a bounded number of steps: on a structure millions of units wide the step grows with it (a float
    // stepped by a quarter stops changing past 2^22), still far shorter than an atom is wide at that size.
    constexpr double kMostSteps = double(1 << 20);
    if (first / double(step) > kMostSteps)
        step = float(first / kMostSteps);
    for (float s = std::min(reach + 1.0f, float(first) + step); s > 0.0f; s -= step) {
        const Vector3d p = dir * s;
        bool hit = false;
        if (protein.collisionCheck(p, hit) != nullptr) {
            point = p;
            return true;
        }
    }
    return false;
}

std::vector<Vector3d> spiralDirections(int n)
{
    std::vector<Vector3d> dirs;
    const double turns = std::sqrt(double(n) * kPi);
    for (int k = 0; k < n; ++k) {
        const double theta = std::acos(1.0 - 2.0 * (k + 0.5) / n);
        const double phi = turns * theta;
        dirs.emplace_back(float(std::sin(theta) * std::cos(phi)), float(std::sin(theta) * std::sin(phi)),
                          float(std::cos(theta)));
    }
    return dirs;
}

Sweep::Sweep(const Protein& protein, const Vector3d& centre, const SweepSettings& settings)
    : protein_(protein), settings_(settings), centre_(centre)
{
    const double golden = kPi * (3.0 - std::sqrt(5.0));
    int k = 0;
    for (const Vector3d& d : spiralDirections(settings.directions)) {
        Vector3d q;
        if (!outerSurfacePoint(protein, d, q))
            continue;
        // Slide direction: a tangent turned by the golden angle from stroke to stroke.
        const Vector3d helper = std::fabs(d.x) < 0.9f ? Vector3d(1, 0, 0) : Vector3d(0, 1, 0);
        const Vector3d t1 = unit(Vector3d::crossProduct(d, helper));
        const Vector3d t2 = Vector3d::crossProduct(d, t1);
        const double a = golden * k++;
        strokes_.push_back({d, q, unit(t1 * float(std::cos(a)) + t2 * float(std::sin(a))), centre - q});
    }
    if (strokes_.empty()) {
        translation_ = hand_ = centre;
        return;
    }
    translation_ = strokes_[0].translation;
    hand_ = centre + strokes_[0].direction * settings_.gap;
    phase_ = Phase::Approach;
}

double Sweep::travelLength() const
{
    double length = 0.0;
    for (size_t i = 0; i < strokes_.size(); ++i) {
        const Stroke& from = strokes_[i];
        const Stroke& to = strokes_[(i + 1) % strokes_.size()];
        const float cosine = std::clamp(Vector3d::dotProduct(from.direction, to.direction), -1.0f, 1.0f);
        length += double(std::acos(cosine)) * std::max(from.surface.size(), to.surface.size());
    }
    return length;
}

Vector3d Sweep::moveToward(const Vector3d& target, float maxStep)
{
    const Vector3d delta = target - hand_;
    const float length = delta.size();
    hand_ = length <= maxStep ? target : hand_ + delta * (maxStep / length);
    return hand_;
}

Vector3d Sweep::currentTranslation(Haptics& device)
{
    const std::array<float, 16> t = device.getTransform();
    return Vector3d(t[12], t[13], t[14]);
}

void Sweep::beginTravel(Haptics& device)
{
    const Stroke& from = strokes_[current_];
    ++done_;
    current_ = (current_ + 1) % strokes_.size();
    const Stroke& to = strokes_[current_];
    relative_ = hand_ - currentTranslation(device);
    // Over the surface between the two strokes, clear of it, as a hand lifted in the air moves; at each point
    // the molecule is placed so that the surface below the hand lies at the workspace centre.
    const float clearance = settings_.gap + settings_.lift;
    path_.clear();
    pathTranslation_.clear();
    // A point every 10 mm or so of the arc, so that no bump of the surface between two of them meets the hand.
    const float cosine = std::clamp(Vector3d::dotProduct(from.direction, to.direction), -1.0f, 1.0f);
    const float arc = std::acos(cosine) * std::max(from.surface.size(), to.surface.size());
    const int samples = std::clamp(int(arc / 10.0f), 32, 1000);
    for (int i = 1; i < samples; ++i) {
        const float t = float(i) / samples;
        Vector3d dir = unit(from.direction * (1.0f - t) + to.direction * t);
        if (dir.size() == 0.0f)
            continue;
        Vector3d q;
        if (outerSurfacePoint(protein_, dir, q, 0.5f)) {
            path_.push_back(q + dir * clearance);
            pathTranslation_.push_back(centre_ - q);
        }
    }
    path_.push_back(to.surface + to.direction * settings_.gap);
    pathTranslation_.push_back(to.translation);
    pathIndex_ = 0;
    segmentStart_ = relative_;
    fromTranslation_ = translation_;
    phase_ = Phase::Travel;
}

Vector3d Sweep::next(Haptics& device)
{
    if (strokes_.empty())
        return hand_;
    const Haptics::DrawState state = device.copyDrawState();
    const Stroke& s = strokes_[current_];
    const float step = settings_.step;
    switch (phase_) {
    case Phase::Travel: {
        // The hand's place over the molecule moves along the path, and the molecule moves with it in proportion
        // (placed a step a tick, as a steady drag moves it), so the hand itself stays near the workspace centre.
        // Where the outer surface turns sharply, a short stretch of the path can ask for a long move of the
        // molecule: it follows at most half a travel step a tick, and the hand waits while it lags, so that the
        // hand stays near the centre and below the devices' velocity limit.
        auto wantedAt = [&](const Vector3d& at) {
            if (at == path_[pathIndex_])
                return pathTranslation_[pathIndex_];
            const float segment = (path_[pathIndex_] - segmentStart_).size();
            const float f = segment > 0.0f ? 1.0f - (path_[pathIndex_] - at).size() / segment : 1.0f;
            return fromTranslation_ + (pathTranslation_[pathIndex_] - fromTranslation_) * f;
        };
        const float most = 0.5f * settings_.travelStep;
        if ((wantedAt(relative_) - translation_).size() <= 2.0f * most) {
            const Vector3d delta = path_[pathIndex_] - relative_;
            const float length = delta.size();
            relative_ = length <= settings_.travelStep ? path_[pathIndex_]
                                                       : relative_ + delta * (settings_.travelStep / length);
        }
        const Vector3d move = wantedAt(relative_) - translation_;
        const float moveLength = move.size();
        translation_ = moveLength <= most ? translation_ + move : translation_ + move * (most / moveLength);
        if (moveLength <= most)
            translation_ = wantedAt(relative_);
        device.setInitPositions(translation_);
        hand_ = translation_ + relative_;
        bool arrived = false;
        if (relative_ == path_[pathIndex_] && pathIndex_ + 1 < path_.size()) {
            segmentStart_ = relative_;
            fromTranslation_ = translation_;
            ++pathIndex_;
        } else if (relative_ == path_[pathIndex_]) {
            arrived = translation_ == pathTranslation_[pathIndex_];
        }
        if (arrived) {
            phase_ = Phase::Approach;
            travelled_ = 0.0f;
        }
        return hand_;
    }
    case Phase::Approach:
        if (state.inContact) {
            contactHand_ = hand_;
            phase_ = Phase::Press;
        } else if (travelled_ > settings_.gap + 20.0f) { // nothing to touch here
            normal_ = s.direction;
            phase_ = Phase::Withdraw;
            phaseTicks_ = 0;
            return hand_;
        }
        travelled_ += step;
        hand_ = hand_ - s.direction * step;
        return hand_;
    case Phase::Press:
        hand_ = hand_ - s.direction * step;
        if ((hand_ - contactHand_).size() >= settings_.press) {
            phase_ = Phase::Slide;
            phaseTicks_ = 0;
            normal_ = s.direction;
        }
        return hand_;
    case Phase::Slide: {
        if (state.inContact) {
            const Vector3d out = state.SCP - state.HIP;
            if (out.size() > 1e-3f)
                normal_ = unit(out);
            const Vector3d along = unit(s.slide - normal_ * Vector3d::dotProduct(s.slide, normal_));
            // Keep pressing the same depth below the proxy while moving along the surface.
            moveToward(state.SCP - normal_ * settings_.press + along * step, 1.5f * step);
        } else {
            hand_ = hand_ + s.slide * step - s.direction * (0.5f * step);
        }
        if (++phaseTicks_ * step >= settings_.slide) {
            phase_ = Phase::Withdraw;
            phaseTicks_ = 0;
        }
        return hand_;
    }
    case Phase::Withdraw:
        hand_ = hand_ + normal_ * step;
        if (++phaseTicks_ * step >= settings_.withdraw)
            beginTravel(device);
        return hand_;
    }
    return hand_;
}
