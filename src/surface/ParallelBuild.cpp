// The surface build spread over threads. Whichever thread takes an atom, its lists come out as the one-cell-at-a-
// time build leaves them: that build takes the atoms in an order fixed by the grid alone (the boundary cells, then
// the worker's sweep), an atom's intersecting-atom list is the atoms taken before it that meet it, in the order
// they were taken, followed by those it finds itself, and its cones and vertices depend only on these lists.
// So the order is computed first, and each atom's share is then built on its own from it.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

#include "molecule/Atom.h"
#include "molecule/AtomLinkedList.h"
#include "molecule/Cone.h"
#include "molecule/IntersectionPoint.h"
#include "molecule/Protein.h"
#include "surface/AtomMarks.h"
#include "surface/BuildThreads.h"
#include "surface/ProgressWindow.h"
#include "surface/SphereCircle.h"
#include "surface/SurfaceBuild.h"
#include "surface/SweepPoint.h"

namespace {

thread_local AtomMarks seen;

// Capacity stops met by the build threads, given to the stop afterwards in the order the one-thread build meets
// them.
class StopLog {
public:
    void add(int64_t key, CapacityError error)
    {
        std::lock_guard<std::mutex> hold(lock_);
        events_.push_back({key, error});
    }
    void clear()
    {
        std::lock_guard<std::mutex> hold(lock_);
        events_.clear();
    }
    void replay()
    {
        std::vector<Event> events;
        {
            std::lock_guard<std::mutex> hold(lock_);
            events.swap(events_);
        }
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.key < b.key; });
        for (const Event& e : events)
            capacityStop().stop(e.error);
    }

private:
    struct Event {
        int64_t key;
        CapacityError error;
    };
    std::mutex lock_;
    std::vector<Event> events_;
};

StopLog stops;

// Vertices of one atom's pass, kept aside until the pass has ended.
class ScratchVertices final : public VertexSink {
public:
    std::vector<IntersectionPoint> vertices;
    int64_t key = 0;
    int seq = 0;

    int count() const override { return int(vertices.size()); }
    const IntersectionPoint& at(int i) const override { return vertices[size_t(i)]; }
    void add(const IntersectionPoint& vertex, CapacityError full) override
    {
        if (int(vertices.size()) + 1 >= SuperAtom::kMaxIntersections) {
            stops.add(key * 1024 + seq++, full);
            return;
        }
        vertices.push_back(vertex);
    }
};

Arena& arenaOf(Protein& protein, int thread) { return *protein.surfaceStore->arenas[size_t(thread)]; }

template <class T>
T* copyInto(Arena& arena, const T* from, size_t n)
{
    if (n == 0)
        return nullptr;
    T* to = static_cast<T*>(arena.allocate(sizeof(T) * n, alignof(T)));
    for (size_t i = 0; i < n; ++i)
        new (to + i) T(from[i]);
    return to;
}

// The grid's cells as runs of file indices (a cell's run is its list in order), and every atom's centre and
// radius: what the walks over the candidates read, without touching the atoms.
struct CellRuns {
    std::vector<size_t> first; // per cell, where its run starts; one more for the end of the last
    std::vector<int32_t> atom;
    std::vector<CentreAndRadius> spheres;
};

CellRuns layOutCells(const Protein& protein, BuildThreads& threads)
{
    CellRuns runs;
    const int n = int(protein.myList.size());
    runs.spheres.resize(size_t(n));
    threads.forEach(0, n, 1 << 14, [&](int, int64_t i) {
        const Atom* atom = protein.theListPtr[i];
        runs.spheres[size_t(i)] = {atom->myLocalPosition.x, atom->myLocalPosition.y, atom->myLocalPosition.z,
                                   atom->radius};
    });
    const int64_t cells = protein.gridCells ? protein.cellCount : 0;
    runs.first.assign(size_t(cells) + 1, 0);
    auto forEachNode = [&](int64_t k, auto&& fn) {
        if (const AtomLinkedList* cell = protein.gridCells[k])
            for (const AtomListNode* node = cell->head; node; node = node->next)
                fn(node);
    };
    threads.forEach(0, cells, 1 << 12, [&](int, int64_t k) {
        size_t length = 0;
        forEachNode(k, [&](const AtomListNode*) { ++length; });
        runs.first[size_t(k) + 1] = length;
    });
    for (int64_t k = 0; k < cells; ++k)
        runs.first[size_t(k) + 1] += runs.first[size_t(k)];
    runs.atom.resize(runs.first[size_t(cells)]);
    threads.forEach(0, cells, 1 << 12, [&](int, int64_t k) {
        int32_t* to = runs.atom.data() + runs.first[size_t(k)];
        forEachNode(k, [&](const AtomListNode* node) { *to++ = node->atom->positionInOriginalList; });
    });
    return runs;
}

// The atoms that share a listed cell with atom, each once, in the order the cells and their lists give them.
template <class F>
void forEachCandidate(const CellRuns& runs, const Atom* atom, F&& fn)
{
    int count = 0;
    const int32_t* cells = atom->getIndicesToGrid(count);
    const int me = atom->positionInOriginalList;
    seen.begin();
    for (int c = 0; c < count; ++c) {
        const size_t cell = size_t(cells[c]);
        for (size_t i = runs.first[cell]; i < runs.first[cell + 1]; ++i) {
            const int k = runs.atom[i];
            if (k == me || seen.test(k))
                continue;
            seen.set(k);
            fn(k);
        }
    }
}

// coneBuried over copies of the list's centres and radii: the same arithmetic, without a walk to each atom. The
// answer does not depend on the order the spheres are tried in, so the one that buried the cone before (at hint,
// when it is among the first n) goes first: an atom's neighbouring cones tend to be buried by the same sphere.
// The others are then tested all at once, without branches, into hit.
bool buriedAmong(const Vector3d& atomCentre, int me, const int32_t* L, const ListSpheres& list,
                 std::vector<uint8_t>& hit, int n, const Cone& cone, int& hint)
{
    const Vector3d u = Vector3d::normalize(atomCentre - cone.baseCentre);
    const Vector3d axis = cone.axis();
    const int p = (cone.neighbour && cone.neighbour->owner) ? cone.neighbour->owner->positionInOriginalList : -1;
    const double a = cone.radius;
    const double ax = axis.x, ay = axis.y, az = axis.z;
    const float bx = cone.baseCentre.x, by = cone.baseCentre.y, bz = cone.baseCentre.z, ux = u.x, uy = u.y,
                uz = u.z;
    const float* x = list.x.data();
    const float* y = list.y.data();
    const float* z = list.z.data();
    const float* r = list.r.data();
    // Whether the sphere at i buries the cone, me and the partner aside: a NaN root where the plane misses it.
    auto buries = [&](int i) {
        const float dx = bx - x[i], dy = by - y[i], dz = bz - z[i];
        const float d = float(ax * double(dx) + ay * double(dy) + az * double(dz));
        const float cx = x[i] + ux * d, cy = y[i] + uy * d, cz = z[i] + uz * d;
        const float rK = float(std::sqrt(double(r[i]) * double(r[i]) - double(d) * double(d)));
        const double delta = a - double(rK);
        const double ex = double(cx) - double(bx), ey = double(cy) - double(by), ez = double(cz) - double(bz);
        const double apart = double(float(ex * ex + ey * ey + ez * ez));
        return (std::fabs(d) < r[i]) & (apart <= delta * delta);
    };
    auto counts = [&](int i) { return L[i] != me && L[i] != p; };
    if (hint < n && counts(hint) && buries(hint))
        return true;
    hit.resize(size_t(n));
    uint8_t* h = hit.data();
    for (int i = 0; i < n; ++i)
        h[i] = uint8_t(buries(i));
    for (int i = 0; i < n; ++i)
        if (h[i] && counts(i)) {
            hint = i;
            return true;
        }
    return false;
}

// The cone pairs of the atom of rank r with the atoms it finds itself; both cones of a pair are made here.
void buildCones(Protein& protein, SurfaceBuildState& s, int thread, int64_t r)
{
    thread_local std::vector<Cone> made;
    thread_local ListSpheres spheres;
    thread_local std::vector<uint8_t> hit;
    Atom** atoms = protein.theListPtr;
    Atom* X = atoms[s.order[size_t(r)]];
    const int me = X->positionInOriginalList;
    const int e = s.earlier[size_t(me)];
    const int32_t* L = X->intersectingAtoms.load(std::memory_order_relaxed);
    const int own = X->intersectingCapacity - e;
    spheres.fill(atoms, L, X->intersectingCapacity);
    uint8_t* kept = s.pairKept.data() + s.pairOffset[size_t(me)];
    made.clear();
    int hint1 = 0, hint2 = 0;
    for (int j = 0; j < own; ++j) {
        Atom* B = atoms[L[e + j]];
        kept[j] = 0;
        const SphereCircle circle = circleOfSpheres(X->myLocalPosition, X->radius, B->myLocalPosition, B->radius);
        if (!circle.real)
            continue;
        Cone c1(X, nullptr, circle.centre, X->myLocalPosition, circle.radius);
        Cone c2(B, &c1, circle.centre, B->myLocalPosition, circle.radius);
        c1.neighbour = &c2;
        // The list as it stood when the pair was found: up to and including B.
        const int n = e + j + 1;
        if (buriedAmong(X->myLocalPosition, me, L, spheres, hit, n, c1, hint1) &&
            buriedAmong(X->myLocalPosition, me, L, spheres, hit, n, c2, hint2))
            continue;
        kept[j] = 1;
        made.push_back(c1);
        made.push_back(c2);
    }
    Cone* pairs = copyInto(arenaOf(protein, thread), made.data(), made.size());
    for (size_t p = 0; p + 1 < made.size(); p += 2) {
        pairs[p].neighbour = pairs + p + 1;
        pairs[p + 1].neighbour = pairs + p;
    }
    s.pairBase[size_t(me)] = pairs;
}

// The atom's cone list (cones from the atoms taken before it, in their order, then its own), its vertices, and
// the publication of both.
void completeAtom(Protein& protein, SurfaceBuildState& s, int thread, int64_t r)
{
    thread_local std::vector<Cone*> cones;
    thread_local ScratchVertices scratch;
    Atom** atoms = protein.theListPtr;
    Atom* X = atoms[s.order[size_t(r)]];
    const int me = X->positionInOriginalList;
    const int e = s.earlier[size_t(me)];
    const int32_t* L = X->intersectingAtoms.load(std::memory_order_relaxed);
    const int total = X->intersectingCapacity;
    Arena& arena = arenaOf(protein, thread);

    cones.clear();
    for (int i = 0; i < e; ++i) {
        const int E = L[i];
        const Atom* atomE = atoms[E];
        const int eE = s.earlier[size_t(E)];
        const int32_t* LE = atomE->intersectingAtoms.load(std::memory_order_relaxed);
        const uint8_t* keptE = s.pairKept.data() + s.pairOffset[size_t(E)];
        int pairs = 0;
        for (int j = eE; j < atomE->intersectingCapacity; ++j) {
            const bool kept = keptE[j - eE] != 0;
            if (LE[j] == me) {
                if (kept)
                    cones.push_back(s.pairBase[size_t(E)] + 2 * pairs + 1);
                break;
            }
            pairs += kept;
        }
    }
    const uint8_t* kept = s.pairKept.data() + s.pairOffset[size_t(me)];
    for (int j = 0, pairs = 0; j < total - e; ++j)
        if (kept[j])
            cones.push_back(s.pairBase[size_t(me)] + 2 * pairs++);

    const int k = int(cones.size());
    Cone** list = copyInto(arena, cones.data(), size_t(k));
    // Made even when empty, as the one-thread pass makes it: the pass has run.
    int32_t* partners = arena.array<int32_t>(size_t(std::max(k, 1)));
    for (int i = 0; i < k; ++i)
        partners[i] = cones[size_t(i)]->neighbour->owner->positionInOriginalList;
    X->coneNeighbourIDs = partners;
    X->coneArray.store(list, std::memory_order_relaxed);
    X->coneCapacity = k;
    X->intersectingAtomCount.store(total, std::memory_order_release);
    X->amountOfCones.store(k, std::memory_order_release);

    scratch.vertices.clear();
    scratch.key = r;
    scratch.seq = 0;
    vertexPass(*X, atoms, scratch);
    const size_t v = scratch.vertices.size();
    if (v > 0) {
        IntersectionPoint* block = copyInto(arena, scratch.vertices.data(), v);
        IntersectionPoint** pointers = arena.array<IntersectionPoint*>(v);
        for (size_t i = 0; i < v; ++i)
            pointers[i] = block + i;
        X->intersectionPoints.store(pointers, std::memory_order_release);
        X->pointCapacity = int32_t(v);
        X->intersectionPointCount.store(int32_t(v), std::memory_order_release);
    }
    X->setUpdate(false);
}

// Coincident vertices of one atom, linked both ways as the one-thread pass links them.
void linkCoincident(Protein& protein, int thread, Atom* X)
{
    thread_local std::vector<IntersectionPoint*> extra;
    const int n = X->intersectionPointCount.load(std::memory_order_acquire);
    IntersectionPoint** points = X->intersectionPoints.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
        IntersectionPoint* pi = points[i];
        extra.clear();
        for (int j = 0; j < n; ++j) {
            if (i == j || !(double(pi->coord.squaredEuclideanDistance(points[j]->coord)) < 0.0001))
                continue;
            const IntersectionPoint* pj = points[j];
            bool known = pi->doIExist(pj->ID1, pj->ID2, pj->ID3);
            for (size_t m = 0; !known && m < extra.size(); ++m)
                known = extra[m]->doIExist(pj->ID1, pj->ID2, pj->ID3);
            if (known)
                continue;
            if (extra.size() >= size_t(IntersectionPoint::kMaxExtraPoints)) {
                stops.add((int64_t(X->positionInOriginalList) * 256 + i) * 256 + j, CapacityError::ExtraPoints);
                continue;
            }
            extra.push_back(points[j]);
        }
        if (extra.empty())
            continue;
        IntersectionPoint** to = copyInto(arenaOf(protein, thread), extra.data(), extra.size());
        pi->extraPointCapacity = int8_t(extra.size());
        pi->extraPoints.store(to, std::memory_order_release);
        pi->extraPointCount.store(int32_t(extra.size()), std::memory_order_release);
    }
}

int64_t grainFor(int64_t n, int threads) { return std::clamp<int64_t>(n / (int64_t(threads) * 16), 16, 1024); }

} // namespace

void prepareParallelBuild(Protein& protein)
{
    const int n = int(protein.myList.size());
    if (n == 0 || !protein.gridCells)
        return;
    SurfaceStore& store = *protein.surfaceStore;
    auto state = std::make_unique<SurfaceBuildState>();
    SurfaceBuildState& s = *state;
    stops.clear(); // a build stopped halfway leaves its stops unreported
    s.threads = surfaceBuildThreads();

    // The order in which the one-cell-at-a-time build takes the atoms.
    s.rank.assign(size_t(n), -1);
    auto take = [&](int k) {
        const AtomLinkedList* cell = protein.gridCells[k];
        for (const AtomListNode* node = cell->head; node; node = node->next) {
            const int a = node->atom->positionInOriginalList;
            if (s.rank[size_t(a)] < 0) {
                s.rank[size_t(a)] = int32_t(s.order.size());
                s.order.push_back(a);
            }
        }
    };
    std::vector<bool> done(size_t(protein.cellCount), false);
    for (int32_t b = 0; b < protein.boundaryCellCount; ++b) {
        const Vector3d& cell = protein.boundaryCells[b];
        const int c = int(double(protein.cellsZ) * cell.y + double(cell.x) * protein.cellsYZ + double(cell.z));
        if (c >= 0 && c < protein.cellCount && protein.gridCells[c] && !done[size_t(c)]) {
            take(c);
            done[size_t(c)] = true;
        }
        s.loadCellEnd.push_back(int32_t(s.order.size()));
    }
    s.loadCount = int32_t(s.order.size());
    for (int z = int(double(protein.cellsZ) - 1.0); z >= 1; --z)
        for (int y = int(double(protein.cellsY) - 1.0); y >= 1; --y)
            for (int x = int(double(protein.cellsX) - 1.0); x >= 1; --x) {
                const int k = int(double(x) * double(protein.cellsYZ) + double(y) * double(protein.cellsZ) + double(z));
                if (protein.gridCells[k] && !done[size_t(k)]) {
                    take(k);
                    done[size_t(k)] = true;
                    s.workerCells.push_back(k);
                    s.workerCellEnd.push_back(int32_t(s.order.size()));
                }
            }
    // An atom listed in a cell no pass reaches (none in a grid with its margin) is left as it is: it has no rank.
    store.arenas.clear();
    for (int t = 0; t < s.threads; ++t)
        store.arenas.push_back(std::make_unique<Arena>());

    s.earlier.assign(size_t(n), 0);
    store.build = std::move(state);
}

namespace {

// Atom X's intersecting-atom list, complete, from its candidates: the atoms taken before it in their order, then
// its own finds in the candidates' order. False when the list would overflow.
bool buildIntersectingList(Protein& protein, SurfaceBuildState& s, int thread, Atom* X, const int32_t* candidates,
                           int count, const CentreAndRadius* spheres)
{
    thread_local std::vector<int32_t> before, own;
    const int r = s.rank[size_t(X->positionInOriginalList)];
    before.clear();
    own.clear();
    // sphereToSphereIntersection, in its arithmetic, on the copies of the centres and radii.
    const double x = X->myLocalPosition.x, y = X->myLocalPosition.y, z = X->myLocalPosition.z, rX = X->radius;
    for (int c = 0; c < count; ++c) {
        const int k = candidates[c];
        const CentreAndRadius& B = spheres[k];
        const double dx = x - B.x, dy = y - B.y, dz = z - B.z, reach = rX + double(B.r);
        if (!(dx * dx + dy * dy + dz * dz < reach * reach))
            continue;
        const int rk = s.rank[size_t(k)];
        (rk >= 0 && rk < r ? before : own).push_back(k);
    }
    const size_t total = before.size() + own.size();
    if (total >= size_t(SuperAtom::kMaxIntersections))
        return false;
    std::sort(before.begin(), before.end(), [&](int32_t a, int32_t b) { return s.rank[size_t(a)] < s.rank[size_t(b)]; });
    int32_t* list = arenaOf(protein, thread).array<int32_t>(total);
    std::copy(before.begin(), before.end(), list);
    std::copy(own.begin(), own.end(), list + before.size());
    X->intersectingAtoms.store(list, std::memory_order_release);
    X->intersectingCapacity = int32_t(total);
    X->surfacePooled = true;
    s.earlier[size_t(X->positionInOriginalList)] = int32_t(before.size());
    return true;
}

} // namespace

void parallelShading(Protein& protein, ProgressWindow& window, std::vector<uint8_t>* left)
{
    const int n = int(protein.myList.size());
    SurfaceBuildState* build = protein.surfaceStore ? protein.surfaceStore->build.get() : nullptr;
    const int threadCount = build ? build->threads : surfaceBuildThreads();
    BuildThreads threads(threadCount);
    const CellRuns runs = layOutCells(protein, threads);
    // Every atom's element is asked about by each atom near it: once per atom is enough.
    std::vector<uint8_t> hydrogen(static_cast<size_t>(n));
    threads.forEach(0, n, 4096, [&](int, int64_t i) { hydrogen[size_t(i)] = protein.theListPtr[i]->element == "H"; });
    if (left)
        left->assign(size_t(n), 0);
    // The candidates (the atoms sharing a cell) are walked once per atom, for its shading neighbours and, in a
    // parallel build, its intersecting-atom list.
    std::atomic<bool> overflow{false};
    // In slices, so that the bar moves; a step for every atom whose index is a multiple of 10.
    const int slice = std::max(1000, n / 20);
    for (int from = 0; from < n; from += slice) {
        const int to = std::min(n, from + slice);
        threads.forEach(from, to, 64, [&](int thread, int64_t i) {
            thread_local std::vector<int32_t> candidates;
            if (left && overflow.load(std::memory_order_relaxed)) {
                (*left)[size_t(i)] = !hydrogen[size_t(i)];
                return;
            }
            Atom* A = protein.theListPtr[i];
            const bool listed = build && build->rank[size_t(i)] >= 0;
            candidates.clear();
            if (listed || !hydrogen[size_t(i)])
                forEachCandidate(runs, A, [&](int k) { candidates.push_back(k); });
            if (listed && !overflow.load(std::memory_order_relaxed) &&
                !buildIntersectingList(protein, *build, thread, A, candidates.data(), int(candidates.size()),
                                       runs.spheres.data()))
                overflow.store(true, std::memory_order_relaxed);
            if (!hydrogen[size_t(i)])
                chooseShadingNeighbours(*A, protein.theListPtr, candidates.data(), int(candidates.size()),
                                        hydrogen.data(), runs.spheres.data());
        });
        for (int i = from; i < to; ++i)
            if (i % 10 == 0)
                window.performPBarStep();
    }
    if (overflow.load())
        build->overflow = true;
}

void chooseShadingLeft(Protein& protein, const std::vector<uint8_t>& left)
{
    if (std::find(left.begin(), left.end(), uint8_t(1)) == left.end())
        return;
    const int n = int(protein.myList.size());
    BuildThreads threads(surfaceBuildThreads());
    const CellRuns runs = layOutCells(protein, threads);
    std::vector<uint8_t> hydrogen(static_cast<size_t>(n));
    threads.forEach(0, n, 4096, [&](int, int64_t i) { hydrogen[size_t(i)] = protein.theListPtr[i]->element == "H"; });
    threads.forEach(0, n, 64, [&](int, int64_t i) {
        thread_local std::vector<int32_t> candidates;
        if (!left[size_t(i)])
            return;
        candidates.clear();
        forEachCandidate(runs, protein.theListPtr[i], [&](int k) { candidates.push_back(k); });
        chooseShadingNeighbours(*protein.theListPtr[i], protein.theListPtr, candidates.data(), int(candidates.size()),
                                hydrogen.data(), runs.spheres.data());
    });
}

bool completeParallelBuild(Protein& protein)
{
    if (!protein.surfaceStore || !protein.surfaceStore->build)
        return false; // no atom or no grid: nothing to build
    SurfaceStore& store = *protein.surfaceStore;
    SurfaceBuildState& s = *store.build;
    const int n = int(protein.myList.size());
    if (s.overflow) {
        // Some list would overflow: the one-cell-at-a-time build meets the stop exactly where it should.
        for (Atom* atom : protein.myList) {
            atom->intersectingAtoms.store(nullptr, std::memory_order_relaxed);
            atom->intersectingCapacity = 0;
            atom->surfacePooled = false;
        }
        store.build.reset();
        store.arenas.clear();
        return false;
    }
    s.pairOffset.assign(size_t(n) + 1, 0);
    for (int a = 0; a < n; ++a) {
        const Atom* atom = protein.theListPtr[a];
        s.pairOffset[size_t(a) + 1] = s.pairOffset[size_t(a)] + (atom->intersectingCapacity - s.earlier[size_t(a)]);
    }
    s.pairKept.assign(size_t(s.pairOffset[size_t(n)]), 0);
    s.pairBase.assign(size_t(n), nullptr);
    return true;
}

void parallelLoadPass(Protein& protein, ProgressWindow& window)
{
    SurfaceBuildState& s = *protein.surfaceStore->build;
    BuildThreads threads(s.threads);
    // Boundary cells in slices of whole cells: a slice's cones need only those of the slices before it.
    const int cells = int(s.loadCellEnd.size());
    const int slice = std::max(1, cells / 16);
    int32_t from = 0;
    for (int c0 = 0; c0 < cells; c0 += slice) {
        const int c1 = std::min(cells, c0 + slice);
        for (int c = c0; c < c1; ++c)
            window.performPBarStep();
        const int32_t to = s.loadCellEnd[size_t(c1 - 1)];
        threads.forEach(from, to, grainFor(to - from, s.threads),
                        [&](int thread, int64_t r) { buildCones(protein, s, thread, r); });
        threads.forEach(from, to, grainFor(to - from, s.threads),
                        [&](int thread, int64_t r) { completeAtom(protein, s, thread, r); });
        from = to;
    }
    for (int32_t b = 0; b < protein.boundaryCellCount; ++b) {
        const Vector3d& cell = protein.boundaryCells[b];
        const int c = int(double(protein.cellsZ) * cell.y + double(cell.x) * protein.cellsYZ + double(cell.z));
        if (c >= 0 && c < protein.cellCount && protein.gridCells[c])
            protein.gridCells[c]->setUpdate(false);
    }
    // What the atoms taken later already hold from the boundary atoms.
    for (int64_t r = s.loadCount; r < int64_t(s.order.size()); ++r) {
        Atom* X = protein.theListPtr[s.order[size_t(r)]];
        const int e = s.earlier[size_t(X->positionInOriginalList)];
        int known = 0;
        const int32_t* L = X->intersectingAtoms.load(std::memory_order_relaxed);
        while (known < e && s.rank[size_t(L[known])] < s.loadCount)
            ++known;
        X->intersectingAtomCount.store(known, std::memory_order_release);
    }
    stops.replay();
}

bool parallelWorker(Protein& protein, const std::atomic<bool>& stillActive)
{
    SurfaceBuildState& s = *protein.surfaceStore->build;
    {
        BuildThreads threads(s.threads);
        // In slices of whole cells in sweep order, each cell's flag cleared once its atoms are done.
        const int cells = int(s.workerCells.size());
        const int slice = std::max(1, cells / 32);
        int64_t from = s.loadCount;
        for (int c0 = 0; c0 < cells; c0 += slice) {
            const int c1 = std::min(cells, c0 + slice);
            const int64_t to = s.workerCellEnd[size_t(c1 - 1)];
            const int64_t grain = grainFor(to - from, s.threads);
            if (!threads.forEach(from, to, grain, [&](int thread, int64_t r) { buildCones(protein, s, thread, r); },
                                 &stillActive))
                return false;
            if (!threads.forEach(from, to, grain,
                                 [&](int thread, int64_t r) { completeAtom(protein, s, thread, r); }, &stillActive))
                return false;
            for (int c = c0; c < c1; ++c)
                protein.gridCells[s.workerCells[size_t(c)]]->setUpdate(false);
            SweepPoint::reached(stillActive);
            from = to;
        }
        stops.replay();
        const int64_t n = int64_t(protein.myList.size());
        if (!threads.forEach(0, n, grainFor(n, s.threads),
                             [&](int thread, int64_t i) { linkCoincident(protein, thread, protein.theListPtr[i]); },
                             &stillActive))
            return false;
        stops.replay();
    }
    protein.surfaceStore->build.reset();
    return true;
}
