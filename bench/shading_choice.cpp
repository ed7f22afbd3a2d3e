// The choice of an atom's shading neighbours from its candidates' distances, against sorting the whole table:
// a crowded spot gives an atom tens of thousands of candidates, all at one distance.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "molecule/ShadingList.h"
#include "surface/SphereSorter.h"

namespace {

enum Pattern { OneSpot, FewDistances, AllDifferent };
const char* const kPatterns[] = {"one spot", "four distances", "all different"};

std::vector<DistanceInfo> table(int pattern, int n)
{
    std::mt19937 random(5);
    std::vector<int> rank(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        rank[size_t(i)] = i;
    std::shuffle(rank.begin(), rank.end(), random);
    std::vector<DistanceInfo> t;
    for (int i = 0; i < n; ++i) {
        float d = 0.0f;
        if (pattern == FewDistances)
            d = float(random() % 4) * 100.0f;
        else if (pattern == AllDifferent)
            d = float(rank[size_t(i)]) * 0.01f;
        t.push_back({d, i});
    }
    return t;
}

void BM_ShadingChoice(benchmark::State& state)
{
    const std::vector<DistanceInfo> original = table(int(state.range(0)), int(state.range(1)));
    std::vector<DistanceInfo> work;
    for (auto _ : state) {
        work = original;
        ShadingList chosen;
        SphereSorter::sortAtomList(chosen, work);
        benchmark::DoNotOptimize(chosen.front());
    }
    state.SetLabel(kPatterns[state.range(0)]);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(1));
}

// The whole table sorted, as a measure of what the choice saves.
void BM_WholeSort(benchmark::State& state)
{
    const std::vector<DistanceInfo> original = table(int(state.range(0)), int(state.range(1)));
    std::vector<DistanceInfo> work;
    for (auto _ : state) {
        work = original;
        SphereSorter::quicksort(work.data(), 0, int(work.size()) - 1);
        benchmark::DoNotOptimize(work.back().atomIndex);
    }
    state.SetLabel(kPatterns[state.range(0)]);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(1));
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int pattern : {OneSpot, FewDistances, AllDifferent})
        for (int n : {64, 4096, 100000})
            b->Args({pattern, n});
}

BENCHMARK(BM_ShadingChoice)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeSort)->Apply(sizes)->Unit(benchmark::kMicrosecond);

} // namespace
