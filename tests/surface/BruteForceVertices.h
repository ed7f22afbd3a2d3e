// Surface vertices counted independently of the build: every triple of mutually intersecting inflated heavy-atom
// spheres, both of its points, kept unless inside another sphere shrunk by 0.001; one vertex per point and atom.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "molecule/Atom.h"
#include "molecule/Protein.h"

struct BruteForceCount {
    int64_t triples = 0; // mutually intersecting triples
    int64_t points = 0;  // triple points inside no other sphere
    int64_t vertices() const { return 3 * points; }
};

inline BruteForceCount bruteForceVertices(const Protein& protein)
{
    struct Sphere {
        double x, y, z, r;
    };
    std::vector<Sphere> s;
    for (const Atom* atom : protein.myList)
        if (!atom->imWater && atom->element != "H")
            s.push_back({atom->myLocalPosition.x, atom->myLocalPosition.y, atom->myLocalPosition.z, atom->radius});
    const size_t n = s.size();
    auto sq = [](double v) { return v * v; };
    auto d2 = [&](const Sphere& a, const Sphere& b) { return sq(a.x - b.x) + sq(a.y - b.y) + sq(a.z - b.z); };

    // All intersecting pairs: a sweep along x over every sphere, pruned only where no pair can intersect.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return s[a].x < s[b].x; });
    double rmax = 0.0;
    for (const Sphere& a : s)
        rmax = std::max(rmax, a.r);
    std::vector<std::vector<size_t>> nb(n);
    for (size_t oi = 0; oi < n; ++oi) {
        const size_t i = order[oi];
        for (size_t oj = oi + 1; oj < n && s[order[oj]].x - s[i].x < s[i].r + rmax; ++oj) {
            const size_t j = order[oj];
            if (d2(s[i], s[j]) < sq(s[i].r + s[j].r)) {
                nb[i].push_back(j);
                nb[j].push_back(i);
            }
        }
    }
    for (auto& list : nb)
        std::sort(list.begin(), list.end());
    auto adjacent = [&](size_t a, size_t b) { return std::binary_search(nb[a].begin(), nb[a].end(), b); };

    BruteForceCount count;
    for (size_t i = 0; i < n; ++i)
        for (size_t j : nb[i]) {
            if (j <= i)
                continue;
            for (size_t k : nb[i]) {
                if (k <= j || !adjacent(j, k))
                    continue;
                ++count.triples;
                // Trilateration in a frame with i at the origin, j on the x axis and k in the xy plane.
                const Sphere &A = s[i], &B = s[j], &C = s[k];
                const double bx = B.x - A.x, by = B.y - A.y, bz = B.z - A.z;
                const double cx = C.x - A.x, cy = C.y - A.y, cz = C.z - A.z;
                const double d = std::sqrt(bx * bx + by * by + bz * bz);
                if (d == 0.0)
                    continue;
                const double ex[3] = {bx / d, by / d, bz / d};
                const double ci = ex[0] * cx + ex[1] * cy + ex[2] * cz;
                double ey[3] = {cx - ci * ex[0], cy - ci * ex[1], cz - ci * ex[2]};
                const double eyl = std::sqrt(sq(ey[0]) + sq(ey[1]) + sq(ey[2]));
                if (eyl == 0.0)
                    continue; // collinear centres: a circle or nothing, never two points
                for (double& e : ey)
                    e /= eyl;
                const double ez[3] = {ex[1] * ey[2] - ex[2] * ey[1], ex[2] * ey[0] - ex[0] * ey[2],
                                      ex[0] * ey[1] - ex[1] * ey[0]};
                const double cj = ey[0] * cx + ey[1] * cy + ey[2] * cz;
                const double px = (sq(A.r) - sq(B.r) + d * d) / (2.0 * d);
                const double py = (sq(A.r) - sq(C.r) + ci * ci + cj * cj) / (2.0 * cj) - (ci / cj) * px;
                const double z2 = sq(A.r) - px * px - py * py;
                if (!(z2 > 0.0))
                    continue;
                const double pz = std::sqrt(z2);
                for (double sign : {-1.0, 1.0}) {
                    const Sphere P{A.x + px * ex[0] + py * ey[0] + sign * pz * ez[0],
                                   A.y + px * ex[1] + py * ey[1] + sign * pz * ez[1],
                                   A.z + px * ex[2] + py * ey[2] + sign * pz * ez[2], 0.0};
                    // A sphere holding a point of i's surface intersects i, so i's neighbours are all to test.
                    bool buried = false;
                    for (size_t m : nb[i]) {
                        if (m == j || m == k)
                            continue;
                        if (d2(P, s[m]) < sq(s[m].r - 0.001)) {
                            buried = true;
                            break;
                        }
                    }
                    if (!buried)
                        ++count.points;
                }
            }
        }
    return count;
}
