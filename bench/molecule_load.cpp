// Reading the largest shared PDB file into a loaded protein: atoms per second and memory per atom.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "molecule/Protein.h"

namespace {

const std::string kPath = std::string(TESSOMAR_SHARED_PDB) + "/water-box-100k.pdb";

// What the view does when it opens a file: read and centre, then the chain list and the residue table.
std::unique_ptr<Protein> loadProtein()
{
    auto protein = std::make_unique<Protein>();
    protein->init(kPath);
    if (!protein->isInit())
        return nullptr;
    std::vector<char> chains;
    std::vector<int> maxRes;
    protein->constructChainList(&chains);
    protein->constructMaxResidueInChains(&chains, &maxRes);
    return protein;
}

// Bytes handed out by malloc, large mmapped blocks included.
size_t heapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

long maxRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Peak resident-set growth of one load, measured in a forked child so that nothing this process has
// allocated or freed before hides in the figure. -1 when it cannot be measured.
double peakRssBytesOfOneLoad()
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        close(fds[0]);
        long before = maxRssKiB();
        auto protein = loadProtein();
        double bytes = protein ? double(maxRssKiB() - before) * 1024.0 : -1.0;
        ssize_t written = write(fds[1], &bytes, sizeof bytes);
        _exit(written == ssize_t(sizeof bytes) ? 0 : 1);
    }
    close(fds[1]);
    double bytes = -1;
    if (read(fds[0], &bytes, sizeof bytes) != ssize_t(sizeof bytes))
        bytes = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return bytes;
}

void BM_LoadWaterBox(benchmark::State& state)
{
    static const double peakBytes = peakRssBytesOfOneLoad();

    int atoms = 0;
    double liveHeapBytes = 0;
    for (auto _ : state) {
        size_t heapBefore = heapInUse();
        auto protein = loadProtein();
        if (!protein) {
            state.SkipWithError(("cannot load " + kPath).c_str());
            return;
        }
        atoms = protein->getAmountOfAtoms();
        liveHeapBytes = double(heapInUse() - heapBefore);
        benchmark::DoNotOptimize(protein->getAtom(atoms - 1));
        // Closing a molecule is not part of loading it.
        state.PauseTiming();
        protein.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = atoms;
    state.counters["atoms_per_second"] = benchmark::Counter(double(atoms), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["heap_bytes_per_atom"] = liveHeapBytes / atoms;
    state.counters["peak_rss_bytes_per_atom"] = peakBytes > 0 ? peakBytes / atoms : -1;
}
BENCHMARK(BM_LoadWaterBox)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
