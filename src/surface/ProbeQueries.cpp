// Probe queries of the servo tick: contact, penetration and the faces, edges and vertices the proxy rests on.
// They read counts and links with acquire loads while the worker appends, allocate nothing and take no lock.
#include <cmath>

#include "molecule/Atom.h"
#include "molecule/AtomLinkedList.h"
#include "molecule/Cone.h"
#include "molecule/IntersectionPoint.h"
#include "molecule/Protein.h"

namespace {

// Squares in double, so the radius tests below compare against a double bound even when the radius
// is a float.
double sq(double v) { return v * v; }

constexpr float kNoDistance = -2147483648.0f;

// Distances of H from the vertex's three planes; negative on the inner side.
struct PlaneDistances {
    float d1, d2, d3;
    bool inside() const { return d1 < 0.0f && d2 < 0.0f && d3 < 0.0f; }
};

// Each distance is the dot product of H's offset from the vertex with one plane normal, so only
// its sign and relative size matter to the tests that use it.
PlaneDistances planeDistances(const IntersectionPoint& p, const Vector3d& H)
{
    const Vector3d r = H - p.coord;
    return {Vector3d::dotProduct(r, p.planeNormal1), Vector3d::dotProduct(r, p.planeNormal2),
            Vector3d::dotProduct(r, p.planeNormal3)};
}

} // namespace

// res is only ever set to true, on a hit, so the caller must clear it first; the result is the
// first atom in the cell's list whose sphere strictly contains HIP, or null when the point falls
// outside the grid, in an empty cell or in no sphere.
Atom* Protein::collisionCheck(Vector3d HIP, bool& res) const
{
    int cell[3];
    if (!locateCell(HIP, cell))
        return nullptr;
    const AtomLinkedList* list = gridCells[flatCellIndex(float(cell[0]), float(cell[1]), float(cell[2]))];
    if (!list)
        return nullptr;
    for (const AtomListNode* node = list->head; node; node = node->next) {
        if (node->atom->pointToSphere(HIP)) {
            res = true;
            return node->atom;
        }
    }
    return nullptr;
}

// Uses the plain radius test, the same as collisionCheck, not the shrunken radius of
// pointToSphere_threshold.
Atom* Protein::collisionCheck_Threshold(Vector3d HIP, bool& res) const { return collisionCheck(HIP, res); }

bool Protein::penetrationCheck(const Vector3d* HIP, Atom* inContact) const
{
    // Without a contact atom there is nothing to penetrate, so a null inContact gives false.
    return inContact && inContact->penetrationCheck(HIP, theListPtr);
}

bool SuperAtom::pointToSphere(Vector3d HIP) const
{
    // Strict comparison: a point exactly on the sphere counts as outside.
    return double(myLocalPosition.squaredEuclideanDistance(HIP)) < sq(radius);
}

bool SuperAtom::pointToSphere_threshold(Vector3d HIP) const
{
    // The radius shrinks by 0.001 before squaring: radius 1.5 gives a bound of 1.499 squared, so
    // points within that thin shell count as outside.
    return double(myLocalPosition.squaredEuclideanDistance(HIP)) < sq(double(radius) - 0.001);
}

bool SuperAtom::pointToSphere_LowThreshold(const Vector3d* HIP) const
{
    // Only a deep core counts: radius 5.0 gives t = 1.5, so HIP is inside when its squared
    // distance from the centre is below 2.25.
    const float t = float(double(radius) - 3.5);
    return double(myLocalPosition.squaredEuclideanDistance(*HIP)) < sq(t);
}

bool SuperAtom::penetrationCheck(const Vector3d* HIP, Atom* const* theListPtr) const
{
    // The contact atom's own core is tested before its list, so a hit there needs no list walk.
    if (pointToSphere_LowThreshold(HIP))
        return true;
    if (!theListPtr)
        return false;
    const int n = intersectingAtomCount.load(std::memory_order_acquire);
    const int32_t* listed = intersectingAtoms.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
        const Atom* other = theListPtr[listed[i]];
        // Null slots in theListPtr are skipped; the first neighbour whose core holds HIP ends the
        // walk.
        if (other && other->pointToSphere_LowThreshold(HIP))
            return true;
    }
    return false;
}

Vector3d SuperAtom::constrainPointToSphere(Vector3d HIP) const
{
    const float s = float(std::sqrt(double(myLocalPosition.squaredEuclideanDistance(HIP))));
    // At the centre there is no direction to project along: the point stays where it is (no push at all)
    // rather than turning into NaN.
    if (!(double(s) < double(radius)) || s == 0.0f)
        return HIP;
    const Vector3d diff = myLocalPosition - HIP;
    // k is negative inside the sphere, so the offset points away from the centre by radius minus
    // s: centre at the origin, radius 2, HIP (1,0,0) gives s = 1, k = -1 and a result of (2,0,0).
    const float k = float(double(s) - double(radius));
    const float inv = float(1.0 / double(s));
    const Vector3d offset(float(double(diff.x) * inv * k), float(double(diff.y) * inv * k),
                          float(double(diff.z) * inv * k));
    return HIP + offset;
}

Cone* SuperAtom::checkMyCones(Vector3d HIP) const
{
    // Cones are tried in published order and the first that holds HIP wins; null when none does.
    for (Cone* cone : publishedCones())
        if (cone->checkConeIntersection(&HIP))
            return cone;
    return nullptr;
}

bool Cone::projectionOutsidePartner(const Vector3d* H) const
{
    const Vector3d toward = *H - apex;
    const float length = toward.size();
    // A point at the apex has no direction and a cone without an owner has no radius, so both give
    // false.
    if (!(length > 0.0f) || owner == nullptr)
        return false;
    // Q lies at the owner's radius from the apex, along the direction to H.
    const Vector3d Q = apex + toward * (owner->radius / length);
    return !onPartnerSide(&Q);
}

Cone* SuperAtom::checkMyConesForProjection(Vector3d HIP, Vector3d SCP) const
{
    // On this sphere the partner's sphere holds exactly the points on the partner's side of the circle's plane.
    // Where caps overlap (near a vertex) several hold the projection; the circle nearest the proxy is the one it
    // has just crossed.
    const Vector3d toward = HIP - myLocalPosition;
    const float length = toward.size();
    if (!(length > 0.0f))
        return nullptr;
    const Vector3d Q = myLocalPosition + toward * (radius / length);
    Cone* chosen = nullptr;
    float best = 0.0f;
    for (Cone* cone : publishedCones()) {
        if (!cone->onPartnerSide(&Q))
            continue;
        // The cone chosen is the one whose circle point nearest HIP lies nearest SCP; on equal
        // distances the earlier cone stays.
        const float d = cone->closestVectorOnCircle(&HIP).squaredEuclideanDistance(SCP);
        if (chosen == nullptr || d < best) {
            chosen = cone;
            best = d;
        }
    }
    return chosen;
}

IntersectionPoint* SuperAtom::checkMyPointsLayer1(Vector3d SCP) const
{
    // Vertices are compared by squared distance from SCP, and one is kept only within 0.35, that
    // is a squared distance below 0.1225; on a tie the first vertex stays.
    float best = 10000.0f;
    IntersectionPoint* chosen = nullptr;
    const int n = intersectionPointCount.load(std::memory_order_acquire);
    IntersectionPoint* const* points = intersectionPoints.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
        const float s = points[i]->testProximityLayer1(&SCP);
        if (best > s) {
            best = s;
            chosen = points[i];
        }
    }
    return double(best) < 0.35 * 0.35 ? chosen : nullptr;
}

bool Cone::checkConeIntersection(const Vector3d* H) const
{
    const Vector3d v = Vector3d::normalize(*H - apex);
    const float c = Vector3d::dotProduct(apexToBase, v);
    // c must be positive: H lies ahead of the apex along apexToBase.
    if (!(c > 0.0f))
        return false;
    // X is where the ray from the apex through H reaches baseDistance() / c along v; it must fall
    // within the base circle, and H must lie on the apex side of the base plane.
    const Vector3d X = apex + v * float(double(baseDistance()) / double(c));
    if (!(double(baseCentre.squaredEuclideanDistance(X)) < sq(radius)))
        return false;
    return Vector3d::dotProduct(*H - baseCentre, apexToBase) < 0.0f;
}

bool Cone::onPartnerSide(const Vector3d* H) const
{
    const Cone* partner = neighbour;
    // The side is the sign of H's offset from the base centre along the line from this cone's apex
    // to its neighbour's apex; with no neighbour the answer is false.
    return partner != nullptr && Vector3d::dotProduct(*H - baseCentre, partner->apex - apex) > 0.0f;
}

bool Cone::reverseCheckConeIntersection(const Vector3d* H) const
{
    // The forward test seen from the other side: with back = -apexToBase, each quantity below is the forward one
    // negated (exactly, to the sign of a zero), so the signs of the tests turn instead.
    const Vector3d& t = apexToBase;
    const Vector3d w = Vector3d::normalize(apex - *H);
    const float c = Vector3d::dotProduct(t, w); // -dot(back, w)
    if (!(c < 0.0f))
        return false;
    const Vector3d X = apex + w * float(double(baseDistance()) / double(c)); // reverseBaseDistance() / -c
    if (!(double(baseCentre.squaredEuclideanDistance(X)) < sq(radius)))
        return false;
    return Vector3d::dotProduct(*H - baseCentre, t) > 0.0f;
}

Vector3d Cone::closestVectorOnCircle(const Vector3d* HIP) const
{
    // axis() * dot(v, axis()) is apexToBase * dot(v, apexToBase), to the sign of a zero; the servo tick asks
    // this often.
    const Vector3d& t = apexToBase;
    // q is HIP with its offset from the base centre along t taken out; dir then points from the
    // base centre toward it, and the result lies on the circle.
    const Vector3d q = *HIP - t * Vector3d::dotProduct(*HIP - baseCentre, t);
    const Vector3d dir = Vector3d::normalize(q - baseCentre);
    return baseCentre + dir * radius;
}

float IntersectionPoint::testProximityLayer1(const Vector3d* HIP) const { return (*HIP - coord).sizeSqr(); }

bool IntersectionPoint::testLayer2ProxWithoutLoop(const Vector3d* HIP) const
{
    return planeDistances(*this, *HIP).inside();
}

bool IntersectionPoint::latestTestProximityLayer2(const Vector3d* HIP) const
{
    if (planeDistances(*this, *HIP).inside())
        return true;
    const int n = extraPointCount.load(std::memory_order_acquire);
    IntersectionPoint* const* extra = extraPoints.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        if (planeDistances(*extra[i], *HIP).inside())
            return true;
    return false;
}

float IntersectionPoint::latestTestStillInside(const Vector3d* HIP, int& secondID, int& newID) const
{
    const PlaneDistances p = planeDistances(*this, *HIP);
    newID = -2;
    secondID = -1;
    float result = kNoDistance;
    if (p.inside())
        return 0.0f;
    if (p.d1 > p.d2 && p.d1 > p.d3) {
        secondID = ID1;
        newID = ID2;
        result = p.d1;
    } else if (p.d2 > p.d1 && p.d2 > p.d3) {
        secondID = ID3;
        newID = ID2;
        result = p.d2;
    } else if (p.d3 > p.d2) {
        secondID = ID1;
        newID = ID3;
        result = p.d3;
    }
    return result;
}

namespace {

// The farthest crossed plane of the vertex itself: the edge's atom pair and the distance; false on a tie.
bool farthestOwnPlane(const IntersectionPoint& v, const PlaneDistances& p, int& id, int& second, float& best)
{
    // Gives the same atom pairs as latestTestStillInside, with the second atom read into id: plane
    // 1 gives ID1 and ID2, plane 2 gives ID3 and ID2, plane 3 gives ID1 and ID3.
    if (p.d1 > p.d2 && p.d1 > p.d3) {
        second = v.ID2;
        id = v.ID1;
        best = p.d1;
    } else if (p.d2 > p.d1 && p.d2 > p.d3) {
        second = v.ID2;
        id = v.ID3;
        best = p.d2;
    } else if (p.d3 > p.d2) {
        second = v.ID3;
        id = v.ID1;
        best = p.d3;
    } else {
        return false;
    }
    return true;
}

} // namespace

int IntersectionPoint::testLeavingToClosestPosPlane(const Vector3d* HIP, int& secondID) const
{
    const PlaneDistances p = planeDistances(*this, *HIP);
    // -50 comes back when the vertex's own planes tie and no extra point replaces it; secondID is
    // then left as the caller passed it.
    int id = -50;
    float best = kNoDistance;
    if (p.inside())
        return -2;
    const int n = extraPointCount.load(std::memory_order_acquire);
    IntersectionPoint* const* extra = extraPoints.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
        int s, newID;
        extra[i]->latestTestStillInside(HIP, s, newID);
        if (newID == -2)
            return -2;
    }
    int second = 0;
    if (farthestOwnPlane(*this, p, id, second, best))
        secondID = second;
    if (n > 0) {
        // Only extra points crossed by a positive distance below 2.0 compete, the smallest
        // winning.
        float cand = 2.0f;
        int cid = -1, csec = -1;
        for (int i = 0; i < n; ++i) {
            int s, newID;
            const float v = extra[i]->latestTestStillInside(HIP, s, newID);
            if (v > 0.0f && newID >= 0 && v < cand) {
                cand = v;
                cid = newID;
                csec = s;
            }
        }
        // The smallest crossing replaces the own plane only when that is positive and farther;
        // with no candidate, cand stays 2.0, so an own best of 3.0 gives id -1 and secondID -1.
        if (best > 0.0f && cand < best) {
            id = cid;
            secondID = csec;
        }
    }
    return id;
}

int IntersectionPoint::latestTestStillInside(const Vector3d* HIP, int& secondID) const
{
    const PlaneDistances p = planeDistances(*this, *HIP);
    int id = -50;
    float best = kNoDistance;
    if (p.inside())
        return -2;
    const int n = extraPointCount.load(std::memory_order_acquire);
    IntersectionPoint* const* extra = extraPoints.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
        int s, newID;
        extra[i]->latestTestStillInside(HIP, s, newID);
        if (newID == -2)
            return -2;
    }
    int second = 0;
    if (farthestOwnPlane(*this, p, id, second, best))
        secondID = second;
    for (int i = 0; i < n; ++i) {
        int s = -1, newID = -1;
        const float v = extra[i]->latestTestStillInside(HIP, s, newID);
        // The farthest crossing wins here, taking the extra point's second atom as id and its new
        // atom as secondID; after an own-plane tie any valid extra wins, since best is still
        // kNoDistance.
        if (v > best && newID >= 0) {
            best = v;
            id = s;
            secondID = newID;
        }
    }
    return id;
}
