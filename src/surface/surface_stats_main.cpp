// surface-stats FILE.pdb [PROBE_RADIUS_IN_A]: builds the surface to the end and prints its counts on one line.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>

#include "molecule/Protein.h"
#include "surface/CapacityStop.h"
#include "surface/ProgressWindow.h"
#include "surface/SurfaceStats.h"
#include "surface/SurfaceWorker.h"

namespace {

// Prints the error number where the counts would go and ends the process: a capacity failure is a failure.
class ToolStop final : public CapacityStop {
public:
    void stop(CapacityError error) override
    {
        std::fprintf(stderr, "%s\n", capacityErrorText(error).c_str());
        std::printf("error=%s\n", capacityErrorNumber(error));
        std::fflush(nullptr);
        std::_Exit(kCapacityExitCode);
    }
};

bool parseRadius(const char* text, double& value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    return !in.fail() && in.eof() && value > 0.0 && value < 100.0;
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: surface-stats FILE.pdb [PROBE_RADIUS_IN_A]\n");
        return 2;
    }
    double probe = 1.52;
    if (argc == 3 && !parseRadius(argv[2], probe)) {
        std::fprintf(stderr, "surface-stats: not a probe radius in Å: %s\n", argv[2]);
        return 2;
    }
    static ToolStop stop;
    setCapacityStop(&stop);

    // The element tables read the probe radius (model units, Å x 10) when the file is read.
    SuperAtom::origHapticRadius = SuperAtom::hapticRadius = SuperAtom::defaultHapticRadius = float(probe * 10.0);

    Protein protein;
    protein.init(argv[1]);
    if (!protein.isInit()) {
        std::fprintf(stderr, "surface-stats: cannot load %s\n", argv[1]);
        return 1;
    }
    NullProgressWindow window;
    auto loadStart = std::chrono::steady_clock::now();
    protein.initialLoop(window);
    const double loadMs = millisecondsSince(loadStart);
    if (!protein.isInit()) {
        std::fprintf(stderr, "surface-stats: %s needs an unreasonably large grid (%.0f cells at most)\n", argv[1],
                     Protein::kMaxGridCells);
        return 1;
    }

    SurfaceWorker worker;
    auto workerStart = std::chrono::steady_clock::now();
    worker.start(&protein);
    worker.waitUntilFinished();
    const double workerMs = millisecondsSince(workerStart);
    worker.stop();

    std::printf("%s load_ms=%.1f worker_ms=%.1f\n", formatCounts(countSurface(protein)).c_str(), loadMs, workerMs);
    return 0;
}
