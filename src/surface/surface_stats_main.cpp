// surface-stats [--hash] [--threads N] [--read-only] FILE.pdb [PROBE_RADIUS_IN_A]: builds the surface to the end and
// prints its counts on one line; --hash adds the surface's fingerprint line, --threads the number of build threads
// (0: all), --read-only only reads the file.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "molecule/Protein.h"
#include "surface/CapacityStop.h"
#include "surface/ProgressWindow.h"
#include "surface/SurfaceStats.h"
#include "surface/SurfaceWorker.h"

namespace {

// Prints the error number where the counts would go and ends the process: a capacity failure is a failure.
class ToolStop final : public CapacityStop {
public:
    // Writes the readable text to stderr and "error=" plus the error number to stdout, in place of
    // the counts line. It flushes every stream first because std::_Exit runs no atexit handlers
    // and no stdio flushing.
    void stop(CapacityError error) override
    {
        std::fprintf(stderr, "%s\n", capacityErrorText(error).c_str());
        std::printf("error=%s\n", capacityErrorNumber(error));
        std::fflush(nullptr);
        std::_Exit(kCapacityExitCode);
    }
};

// Parses with the classic locale, so the decimal point is always '.'. It accepts only a full parse
// with nothing after it and 0 < value < 100. For example, "1.4" passes, "1.4x" fails the eof test
// and "0" fails the range.
bool parseRadius(const char* text, double& value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    return !in.fail() && in.eof() && value > 0.0 && value < 100.0;
}

// Uses the monotonic clock and returns fractional milliseconds, so a change of wall time does not
// skew the timings.
double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    // With the C locale, printf's %.1f always prints a '.' in the timing fields.
    std::setlocale(LC_ALL, "C");
    bool hash = false;
    bool readOnly = false;
    int threads = 0;
    std::vector<const char*> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--hash") {
            hash = true;
        } else if (a == "--read-only") {
            readOnly = true;
        } else if (a == "--threads" && i + 1 < argc) {
            double t = 0;
            std::istringstream in(argv[++i]);
            in.imbue(std::locale::classic());
            in >> t;
            // The count is read as a double so that a fraction is refused: "4" gives 4, while
            // "4.5", "-1" or "2000" end with exit code 2.
            if (in.fail() || !in.eof() || t < 0 || t > 1024 || t != int(t)) {
                std::fprintf(stderr, "surface-stats: not a thread count: %s\n", argv[i]);
                return 2;
            }
            threads = int(t);
        } else {
            args.push_back(argv[i]);
        }
    }
    // Exactly the file and an optional probe radius may remain after the options.
    if (args.empty() || args.size() > 2) {
        std::fprintf(stderr, "usage: surface-stats [--hash] [--threads N] [--read-only] FILE.pdb [PROBE_RADIUS_IN_A]\n");
        return 2;
    }
    double probe = 1.52;
    if (args.size() == 2 && !parseRadius(args[1], probe)) {
        std::fprintf(stderr, "surface-stats: not a probe radius in Å: %s\n", args[1]);
        return 2;
    }
    // Set before the file is read or the surface built, so the build sees the thread count.
    Protein::surfaceThreads = threads;
    const char* file = args[0];
    // Static so the handler outlives main's locals. It is installed before reading, so any
    // capacity failure from here on ends through ToolStop.
    static ToolStop stop;
    setCapacityStop(&stop);

    // The element tables read the probe radius (model units, Å x 10) when the file is read.
    SuperAtom::origHapticRadius = SuperAtom::hapticRadius = SuperAtom::defaultHapticRadius = float(probe * 10.0);

    Protein protein;
    auto readStart = std::chrono::steady_clock::now();
    protein.init(file);
    const double readMs = millisecondsSince(readStart);
    // The reason is picked in order: a file refusal, then a recorded load failure, then zero
    // atoms; if none applies, the message has no reason.
    if (!protein.isInit()) {
        std::string why;
        if (protein.openRefusal != FileRefusal::none)
            why = refusalText(protein.openRefusal, protein.openError, protein.openReadBytes);
        else if (protein.loadFailure)
            why = protein.loadFailure;
        else if (protein.getAmountOfAtoms() == 0)
            why = "no ATOM or HETATM records";
        std::fprintf(stderr, "surface-stats: cannot load %s%s%s\n", file, why.empty() ? "" : ": ", why.c_str());
        return 1;
    }
    if (readOnly) {
        std::printf("atoms=%d read_ms=%.1f\n", protein.getAmountOfAtoms(), readMs);
        return 0;
    }
    // The atom fingerprint is taken before the load pass and printed after the surface fingerprint
    // on the --hash line.
    const std::string atoms = hash ? readerFingerprint(protein) : std::string();
    NullProgressWindow window;
    auto loadStart = std::chrono::steady_clock::now();
    protein.initialLoop(window);
    const double loadMs = millisecondsSince(loadStart);
    // Any failure other than running out of memory is reported as the grid-size limit.
    if (!protein.isInit()) {
        if (protein.loadFailure == Protein::kOutOfMemoryBuilding)
            std::fprintf(stderr, "surface-stats: %s: %s\n", file, protein.loadFailure);
        else
            std::fprintf(stderr, "surface-stats: %s needs an unreasonably large grid (%.0f cells at most)\n", file,
                         Protein::kMaxGridCells);
        return 1;
    }

    SurfaceWorker worker;
    auto workerStart = std::chrono::steady_clock::now();
    worker.start(&protein);
    worker.waitUntilFinished();
    const double workerMs = millisecondsSince(workerStart);
    // The timing stops at the wait, before stop() runs, so worker_ms covers the build alone.
    worker.stop();
    if (!worker.finished()) {
        std::fprintf(stderr, "surface-stats: %s: %s\n", file,
                     protein.loadFailure ? protein.loadFailure : "the surface build did not end");
        return 1;
    }

    // On success the process returns 0; a load or build failure gives 1, bad arguments 2, and a
    // capacity stop kCapacityExitCode.
    std::printf("%s read_ms=%.1f load_ms=%.1f worker_ms=%.1f\n", formatCounts(countSurface(protein)).c_str(), readMs,
                loadMs, workerMs);
    if (hash)
        std::printf("%s %s\n", surfaceFingerprint(protein).c_str(), atoms.c_str());
    return 0;
}
