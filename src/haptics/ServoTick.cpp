// The servo tick: device point to molecule, proxy walk over faces, edges and vertices, force law, limits.
#include <cmath>
#include <cstdio>

#include "geometry/MatrixRoutines.h"
#include "haptics/Haptics.h"
#include "haptics/ViewMatrices.h"
#include "molecule/Atom.h"
#include "molecule/Cone.h"
#include "molecule/IntersectionPoint.h"
#include "molecule/Protein.h"
#include "platform/hd/HdApi.h"

namespace {

Vector3d toDevice(const Vector3d& p, const float* transform)
{
    float in[3] = {p.x, p.y, p.z}, out[3];
    MatrixRoutines<float>::multiplyPoint(in, transform, out);
    return Vector3d(out);
}

} // namespace

void Haptics::touchTool()
{
    if (!schedulerRunning)
        return;
    StartHapticFrame();
    const int buttons = getButtons();

    // Steps up to the projection work on locals; the shared fields are written under the lock below.
    float h[3], local[3];
    getPositionHIP(h[0], h[1], h[2]);
    MatrixRoutines<float>::ToLocal(h, hapticTransform, local);

    ++countTime;
    const bool timed = countTime > 200;
    if (timed)
        tickStart = hd::performanceCounter();

    double scp[3] = {SCP.x, SCP.y, SCP.z}, window[3];
    projectToWindow(scp, sharedViewMatrices.copy(), window);

    {
        std::lock_guard lock(stateLock);
        lastForce = force;
        force = Vector3d(0.0f, 0.0f, 0.0f);
        HIP = Vector3d(h);
        localHIP = Vector3d(local);
        SCPWindow[0] = window[0];
        SCPWindow[1] = window[1];
        SCPWindow[2] = window[2];

        Protein* molecule = protein;
        if (molecule != nullptr && molecule->isInit()) {
            navigationStep(buttons);
            if (status == 0) {
                inContact = false;
                currentAtom = nullptr;
                SCP = HIP;
            } else if (!inContact) {
                bool res = false;
                currentAtom = molecule->collisionCheck(localHIP, res);
                if (currentAtom != nullptr) {
                    inContact = true;
                    proxyFeature = ProxyFeature::Face;
                    proxyPosition = currentAtom->constrainPointToSphere(localHIP);
                } else {
                    SCP = HIP;
                    proxyFeature = ProxyFeature::NoFeature;
                }
            } else {
                findNextFeature(proxyPosition, localHIP);
                releaseConditions(proxyPosition, localHIP);
                SCP = toDevice(proxyPosition, hapticTransform);
                if (molecule->penetrationCheck(&proxyPosition, currentAtom))
                    errors.surfacePenetrated = true;
                if (proxyFeature != ProxyFeature::NoFeature) {
                    forceLaw();
                    if (!errors.forceExceeded && !errors.velocityExceeded)
                        ApplyForce(force.x, force.y, force.z);
                }
            }
        }
    }

    if (timed) {
        countTime = 0;
        lastFrameTime = float(double(hd::performanceCounter() - tickStart) / double(counterFrequency));
        checkForErrors();
    }
    EndHapticFrame();
}

void Haptics::forceLaw()
{
    const double k = deviceParams.stiffness;
    const Vector3d d = SCP - HIP;
    const Vector3d F(float(k * d.x), float(k * d.y), float(k * d.z));
    const Vector3d v = getVelocityVector();
    Vector3d D(0.0f, 0.0f, 0.0f);
    const float length = F.size();
    if (length > 0.0f) {
        const Vector3d u = F / length;
        const double along = double(F.x) * v.x + double(F.y) * v.y + double(F.z) * v.z;
        D = Vector3d(float(u.x * along), float(u.y * along), float(u.z * along));
    }
    const Vector3d Fn(float(F.x - 0.004 * D.x), float(F.y - 0.004 * D.y), float(F.z - 0.004 * D.z));
    force = Vector3d(float(0.9 * lastForce.x + 0.1 * Fn.x), float(0.9 * lastForce.y + 0.1 * Fn.y),
                     float(0.9 * lastForce.z + 0.1 * Fn.z));
}

void Haptics::findNextFeature(Vector3d& P, const Vector3d& H)
{
    Atom* A = currentAtom;
    switch (proxyFeature) {
    case ProxyFeature::Face: {
        if (A == nullptr)
            return;
        currentPoint = A->checkMyPointsLayer1(P);
        if (currentPoint != nullptr && currentPoint->latestTestProximityLayer2(&H)) {
            proxyFeature = ProxyFeature::Vertex;
            P = currentPoint->coord;
            return;
        }
        // Inside the sphere the face holds only while H's projection lies outside every neighbour. Asking only for
        // H inside a cone (on the centre's side of the plane) misses a circle whose plane lies near the centre: H
        // steps over that thin region in one tick and the projection walks on into the neighbour. Outside the
        // sphere the face is released below; a far circle must not catch the proxy first.
        currentCone = A->pointToSphere(H) ? A->checkMyConesForProjection(H, P) : A->checkMyCones(H);
        if (currentCone != nullptr) {
            const Vector3d X = currentCone->closestVectorOnCircle(&H);
            // That point of the circle inside a third sphere: the proxy is at a corner of the face, and the
            // vertex there (currentPoint, the nearest one within reach), holds it rather than a buried stretch of
            // the circle.
            if (currentPoint != nullptr && A->checkMyConesForProjection(X, X) != nullptr) {
                proxyFeature = ProxyFeature::Vertex;
                P = currentPoint->coord;
                return;
            }
            proxyFeature = ProxyFeature::Edge;
            P = X;
            return;
        }
        P = A->constrainPointToSphere(H);
        return;
    }
    case ProxyFeature::Edge: {
        if (A == nullptr || currentCone == nullptr)
            return;
        currentPoint = A->checkMyPointsLayer1(P);
        if (currentPoint != nullptr && currentPoint->latestTestProximityLayer2(&H)) {
            proxyFeature = ProxyFeature::Vertex;
            P = currentPoint->coord;
            return;
        }
        Cone* C = currentCone;
        Cone* N = C->neighbour;
        if (N == nullptr || N->owner == nullptr) { // a circle whose pair is not linked
            proxyFeature = ProxyFeature::Face;
            P = A->constrainPointToSphere(H);
            return;
        }
        // The proxy stays on the circle only while H's projection onto either sphere lies inside the other one;
        // as soon as one face can hold it, that face is nearer to H than the circle. Holding on while H is
        // merely inside a cone keeps the proxy on the circle as the hand slides past it or pulls away.
        const bool ownFace = C->projectionOutsidePartner(&H);
        const bool partnerFace = N->projectionOutsidePartner(&H);
        if (!ownFace && !partnerFace) {
            if (C->onPartnerSide(&H)) { // the same circle, seen from the side H is on
                currentAtom = N->owner;
                currentCone = N;
            }
            P = currentCone->closestVectorOnCircle(&H);
            return;
        }
        Atom* B = N->owner;
        auto gap = [&](const Atom* a) {
            return std::fabs(double(a->myLocalPosition.euclideanDistance(H)) - double(a->radius));
        };
        currentAtom = ownFace && (!partnerFace || gap(A) <= gap(B)) ? A : B;
        proxyFeature = ProxyFeature::Face;
        P = currentAtom->constrainPointToSphere(H);
        return;
    }
    case ProxyFeature::Vertex: {
        IntersectionPoint* V = currentPoint;
        if (V == nullptr || protein == nullptr)
            return;
        int n = -1;
        const int i = V->testLeavingToClosestPosPlane(&H, n);
        if (n >= 0) {
            currentAtom = protein->getAtom(i);
            if (currentAtom == nullptr)
                return;
            bool found = false;
            currentCone = currentAtom->findConeWithThisNeighbour(n, found);
            if (!found) {
                std::puts("something is wrong!");
                P = V->coord;
                return;
            }
            proxyFeature = ProxyFeature::Edge;
            P = currentCone->closestVectorOnCircle(&H);
        } else if (i < 0) {
            P = V->coord;
        }
        return;
    }
    case ProxyFeature::NoFeature:
        return;
    }
}

void Haptics::releaseConditions(const Vector3d& P, const Vector3d& H)
{
    if (proxyFeature != ProxyFeature::Face || currentAtom == nullptr)
        return;
    const float test = Vector3d::dotProduct(H - P, P - currentAtom->myLocalPosition);
    if (test >= 0.0f) { // a NaN keeps the contact
        inContact = false;
        proxyFeature = ProxyFeature::NoFeature;
        currentAtom = nullptr;
    }
}

void Haptics::zeroForces()
{
    std::lock_guard lock(stateLock);
    force = lastForce = Vector3d(0.0f, 0.0f, 0.0f);
}

void Haptics::endContact()
{
    inContact = false;
    proxyFeature = ProxyFeature::NoFeature;
    currentAtom = nullptr;
    currentCone = nullptr;
    currentPoint = nullptr;
}

bool Haptics::restartHaptics()
{
    StopScheduler(); // not under the lock: stopping waits for a tick that may be waiting for it
    {
        std::lock_guard lock(stateLock);
        endContact();
        lastForce = force = Vector3d(0.0f, 0.0f, 0.0f);
    }
    return StartScheduler();
}

void Haptics::getSCP(float& x, float& y, float& z)
{
    std::lock_guard lock(stateLock);
    x = SCP.x;
    y = SCP.y;
    z = SCP.z;
}

Atom* Haptics::getCurrentAtom()
{
    std::lock_guard lock(stateLock);
    return currentAtom;
}

namespace {

// The up to three atoms of the proxy's feature; null where absent. Called under stateLock.
void contactAtoms(ProxyFeature feature, Atom* atom, Cone* cone, IntersectionPoint* point, Protein* molecule,
                  Atom* out[3])
{
    out[0] = out[1] = out[2] = nullptr;
    switch (feature) {
    case ProxyFeature::Face:
        out[0] = atom;
        break;
    case ProxyFeature::Edge:
        if (atom == nullptr)
            break;
        out[0] = atom;
        if (cone != nullptr && cone->neighbour != nullptr)
            out[1] = cone->neighbour->owner;
        break;
    case ProxyFeature::Vertex:
        if (point == nullptr || molecule == nullptr)
            break;
        out[0] = molecule->getAtom(point->ID1);
        out[1] = molecule->getAtom(point->ID2);
        out[2] = molecule->getAtom(point->ID3);
        break;
    case ProxyFeature::NoFeature:
        break;
    }
}

} // namespace

void Haptics::getContactAtoms(int& oneId, int& twoId, int& threeId)
{
    int* ids[3] = {&oneId, &twoId, &threeId};
    std::lock_guard lock(stateLock); // the atoms stay alive while the molecule is attached
    Atom* atoms[3];
    contactAtoms(proxyFeature, currentAtom, currentCone, currentPoint, protein, atoms);
    for (int i = 0; i < 3; ++i)
        *ids[i] = atoms[i] != nullptr ? atoms[i]->positionInOriginalList : -1;
}

void Haptics::getContactAtoms(std::string& oneS, std::string& twoS, std::string& threeS)
{
    std::string* texts[3] = {&oneS, &twoS, &threeS};
    std::lock_guard lock(stateLock); // the atoms stay alive while the molecule is attached
    Atom* atoms[3];
    contactAtoms(proxyFeature, currentAtom, currentCone, currentPoint, protein, atoms);
    for (int i = 0; i < 3; ++i)
        if (atoms[i] != nullptr)
            *texts[i] = atoms[i]->myInfo;
}
