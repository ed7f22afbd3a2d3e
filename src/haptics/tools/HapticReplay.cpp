// haptic-replay FILE.pdb [--model NAME] [--ticks N] [--trace OUT.csv]: a fixed sweep over the surface on the
// simulated device, with the servo tick's contact counts, its work per tick and the forces, on one line. Without
// --ticks the sweep runs until it has made every one of its strokes.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/MatrixRoutines.h"
#include "haptics/SensAbleHaptics.h"
#include "haptics/tools/Sweep.h"
#include "haptics/tools/WalkCheck.h"
#include "molecule/Protein.h"
#include "platform/hd/Simulator.h"
#include "surface/ProgressWindow.h"
#include "surface/SurfaceWorker.h"

namespace {

// One trace line per tick: the hand and proxy after ToLocal through hapticTransform, the proxy
// feature as its enum value, the contact atoms and the force.
struct TraceRow {
    uint64_t tick;
    float hip[3], proxy[3];
    int feature;
    int atoms[3];
    float force[3];
};

// Collects what each tick did, on the servo thread right after touchTool.
class ReplayProbe : public TickProbe {
public:
    // The trace flag only decides whether rows are kept; the counters and the check are updated on
    // every tick either way.
    ReplayProbe(bool trace, const Protein& protein) : check(protein), trace_(trace) {}

    void afterTick(Haptics& d, std::chrono::nanoseconds work) override
    {
        ++ticks;
        workNs.push_back(work.count());
        // A contact tick whose feature is none of Face, Edge or Vertex adds to contactTicks but to
        // none of the three feature counts.
        if (d.inContact) {
            ++contactTicks;
            if (d.proxyFeature == ProxyFeature::Face)
                ++faceTicks;
            else if (d.proxyFeature == ProxyFeature::Edge)
                ++edgeTicks;
            else if (d.proxyFeature == ProxyFeature::Vertex)
                ++vertexTicks;
        }
        // A release is a tick out of contact right after a tick in contact; wasInContact_ starts
        // false, so the first tick is never one.
        if (wasInContact_ && !d.inContact)
            ++releases;
        wasInContact_ = d.inContact;
        // Largest force magnitude over the run, whether in contact or not.
        forceMax = std::max(forceMax, double(d.force.size()));
        check.tick(d.inContact, d.proxyPosition, d.localHIP);
        if (!trace_)
            return;
        TraceRow row{ticks, {}, {}, int(d.proxyFeature), {}, {d.force.x, d.force.y, d.force.z}};
        const float hip[3] = {d.HIP.x, d.HIP.y, d.HIP.z}, scp[3] = {d.SCP.x, d.SCP.y, d.SCP.z};
        MatrixRoutines<float>::ToLocal(hip, d.hapticTransform, row.hip);
        MatrixRoutines<float>::ToLocal(scp, d.hapticTransform, row.proxy);
        d.getContactAtoms(row.atoms[0], row.atoms[1], row.atoms[2]);
        rows.push_back(row);
    }

    uint64_t ticks = 0, contactTicks = 0, faceTicks = 0, edgeTicks = 0, vertexTicks = 0, releases = 0;
    double forceMax = 0.0;
    WalkCheck check;
    std::vector<int64_t> workNs;
    std::vector<TraceRow> rows;

private:
    bool trace_;
    bool wasInContact_ = false;
};

// The classic locale keeps digit grouping from the environment out of what is accepted.
bool parseTicks(const char* text, uint64_t& value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    long long v = 0;
    in >> v;
    // Refused: no number at all, anything left after it ("12x" stops short of eof), and zero or
    // negative, since 0 is kept to mean a whole sweep.
    if (in.fail() || !in.eof() || v <= 0)
        return false;
    value = uint64_t(v);
    return true;
}

// Takes the samples by value so the sort leaves the caller's vector alone, and turns nanoseconds
// into microseconds. The rank rounds to nearest: 1000 samples at p = 0.99 give i = size_t(989.51)
// = 989; p = 1.0 gives the maximum; empty input gives 0.
double percentileUs(std::vector<int64_t> sorted, double p)
{
    if (sorted.empty())
        return 0.0;
    std::sort(sorted.begin(), sorted.end());
    size_t i = size_t(p * double(sorted.size() - 1) + 0.5);
    return double(sorted[std::min(i, sorted.size() - 1)]) / 1000.0;
}

int usage()
{
    std::fprintf(stderr, "usage: haptic-replay FILE.pdb [--model NAME] [--ticks N] [--trace OUT.csv]\n");
    return 2;
}

// Takes over f and always closes it; false if any write set the error flag or the close failed,
// since buffered rows may only be flushed at close.
bool writeTrace(FILE* f, const std::vector<TraceRow>& rows)
{
    std::fputs("tick,hip_x,hip_y,hip_z,proxy_x,proxy_y,proxy_z,feature,atom1,atom2,atom3,force_x,force_y,force_z\n", f);
    for (const TraceRow& r : rows)
        std::fprintf(f, "%llu,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%d,%d,%d,%d,%.6f,%.6f,%.6f\n",
                     static_cast<unsigned long long>(r.tick), r.hip[0], r.hip[1], r.hip[2], r.proxy[0], r.proxy[1],
                     r.proxy[2], r.feature, r.atoms[0], r.atoms[1], r.atoms[2], r.force[0], r.force[1], r.force[2]);
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    // The C locale keeps '.' as the decimal point in the printed summary and trace, whatever the
    // environment sets.
    std::setlocale(LC_ALL, "C");
    std::string pdb, model = "PHANTOM Omni", tracePath;
    uint64_t ticks = 0; // 0: until every stroke is made
    const uint64_t kMaxTicks = 20000000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--model" && i + 1 < argc) {
            model = argv[++i];
        } else if (a == "--ticks" && i + 1 < argc) {
            if (!parseTicks(argv[++i], ticks)) {
                std::fprintf(stderr, "haptic-replay: --ticks needs a positive whole number, not %s\n", argv[i]);
                return 2;
            }
        } else if (a == "--trace" && i + 1 < argc) {
            tracePath = argv[++i];
        } else if (!a.empty() && a[0] != '-' && pdb.empty()) {
            pdb = a;
        } else {
            return usage();
        }
    }
    if (pdb.empty())
        return usage();
    // The trace is opened (and truncated) before the structure is read: it must not be the structure.
    std::error_code same;
    // With the error_code overload a trace path that does not exist yet gives false instead of
    // throwing, so a new file passes.
    if (!tracePath.empty() && std::filesystem::equivalent(pdb, tracePath, same)) {
        std::fprintf(stderr, "haptic-replay: the trace %s would overwrite the structure file\n", tracePath.c_str());
        return 2;
    }
    FILE* trace = nullptr;
    if (!tracePath.empty() && (trace = std::fopen(tracePath.c_str(), "w")) == nullptr) {
        std::fprintf(stderr, "haptic-replay: cannot write %s\n", tracePath.c_str());
        return 1;
    }

    Protein protein;
    protein.init(pdb);
    if (!protein.isInit()) {
        std::fprintf(stderr, "haptic-replay: cannot load %s\n", pdb.c_str());
        return 1;
    }
    NullProgressWindow window;
    // initialLoop can clear the loaded state again, so it is checked a second time.
    protein.initialLoop(window);
    if (!protein.isInit()) {
        std::fprintf(stderr, "haptic-replay: %s needs an unreasonably large grid\n", pdb.c_str());
        return 1;
    }
    SurfaceWorker worker;
    // The surface is built to completion and the worker stopped before any tick runs.
    worker.start(&protein);
    worker.waitUntilFinished();
    worker.stop();

    hd::sim::Config config;
    config.model = model;
    // A manual clock advances only through runTicks, so the replay steps the device one tick at a
    // time.
    config.clock = hd::sim::Clock::Manual;
    hd::sim::configure(config);
    const hd::sim::ModelInfo info = hd::sim::modelInfo(model);
    Vector3d centre;
    {
        const double* u = info.usableWorkspace;
        // Midpoint of the usable workspace box, whose first three values pair with the last three:
        // {-100, -50, -40, 100, 50, 40} gives (0, 0, 0).
        centre = Vector3d(float((u[0] + u[3]) / 2), float((u[1] + u[4]) / 2), float((u[2] + u[5]) / 2));
    }
    Sweep sweep(protein, centre);
    const bool wholeSweep = ticks == 0;
    if (sweep.strokeCount() == 0) {
        std::fprintf(stderr, "haptic-replay: no ray of the sweep toward the centre of %s meets an atom: nothing to stroke\n",
                     pdb.c_str());
        return 1;
    }
    // A whole sweep that cannot make its strokes in the ticks allowed is refused at once: it would run for
    // minutes and make none.
    const double travelTicks = sweep.travelLength() / double(sweep.travelStep());
    if (wholeSweep && travelTicks > double(kMaxTicks)) {
        std::fprintf(stderr,
                     "haptic-replay: %s is too large for a whole sweep: the travel between its strokes alone takes "
                     "about %.3g ticks, more than %llu; give --ticks N for part of one\n",
                     pdb.c_str(), travelTicks, static_cast<unsigned long long>(kMaxTicks));
        return 1;
    }
    if (wholeSweep)
        ticks = kMaxTicks;
    // The stylus rests at the first stroke's start before the scheduler runs.
    const Vector3d start = sweep.start();
    config.script.samples = {{0.0, {start.x, start.y, start.z}, 0}};
    hd::sim::configure(config);

    SensAbleHaptics device(1280.0f, 720.0f, nullptr);
    if (!device.initHD()) {
        std::fprintf(stderr, "haptic-replay: the simulated device \"%s\" did not start\n", model.c_str());
        return 1;
    }
    ReplayProbe probe(!tracePath.empty(), protein);
    try { // every tick is kept: a run too long for memory is refused rather than aborting halfway
        // A whole sweep reserves about 4000 ticks a stroke; the buffers can still grow past that
        // if strokes take longer.
        const size_t expected = wholeSweep ? size_t(sweep.strokeCount()) * 4000 : size_t(ticks);
        probe.workNs.reserve(expected);
        if (!tracePath.empty())
            probe.rows.reserve(expected);
    } catch (const std::exception&) {
        std::fprintf(stderr, "haptic-replay: %llu ticks do not fit in memory\n", static_cast<unsigned long long>(ticks));
        return 1;
    }
    device.setTickProbe(&probe);
    // The molecule starts at the first stroke's translation, which puts that stroke's surface
    // point at the workspace centre, below the hand's starting point.
    device.resetProteinData(&protein, sweep.startTranslation());
    std::fprintf(stderr, "haptic-replay: %s, %d strokes, %s\n", pdb.c_str(), sweep.strokeCount(), model.c_str());

    float reach[3] = {0.0f, 0.0f, 0.0f}; // farthest the hand went from the workspace centre, per axis
    // A --ticks run stops only on its count; a whole sweep also stops as soon as every stroke is
    // done.
    for (uint64_t t = 0; t < ticks && !(wholeSweep && sweep.strokesDone() >= sweep.strokeCount()); ++t) {
        const Vector3d hand = sweep.next(device);
        for (int k = 0; k < 3; ++k)
            reach[k] = std::max(reach[k], std::fabs(hand[k] - centre[k]));
        const double h[3] = {hand.x, hand.y, hand.z};
        // Sweep picks the hand position from the device's state, the simulator moves the stylus
        // there, and exactly one servo tick runs.
        hd::sim::setHand(h, 0);
        if (hd::sim::runTicks(1) != 1) {
            std::fprintf(stderr, "haptic-replay: the scheduler stopped after %llu ticks\n",
                         static_cast<unsigned long long>(t));
            return 1;
        }
        // Force feedback from the second tick on: the first one places the molecule, and its device point is
        // still taken through the transform from before.
        if (t == 0)
            device.setReconfiguringMolecule(1);
    }
    // The device drops its references to the probe and protein before both go out of scope with
    // main.
    device.setTickProbe(nullptr);
    device.resetProteinData(nullptr);
    std::fprintf(stderr, "haptic-replay: %d strokes made; the hand stayed within %.0f, %.0f, %.0f mm of the workspace centre\n",
                 sweep.strokesDone(), reach[0], reach[1], reach[2]);
    // A whole sweep cut off by kMaxTicks is reported and makes the exit status 1; a --ticks run is
    // never unfinished.
    const bool unfinished = wholeSweep && sweep.strokesDone() < sweep.strokeCount();
    if (unfinished)
        std::fprintf(stderr, "haptic-replay: the sweep made %d of its %d strokes in %llu ticks\n", sweep.strokesDone(),
                     sweep.strokeCount(), static_cast<unsigned long long>(probe.ticks));

    std::string errors;
    const Errors& e = *device.getMyErrors();
    // Each set device error flag is listed by name, joined by commas, or "none" when no flag is
    // set.
    const std::pair<const char*, bool> flags[] = {{"forceExceeded", e.forceExceeded},
                                                  {"velocityExceeded", e.velocityExceeded},
                                                  {"rateTooSlow", e.rateTooSlow},
                                                  {"surfacePenetrated", e.surfacePenetrated}};
    for (const auto& [name, set] : flags) {
        if (!set)
            continue;
        if (!errors.empty())
            errors += ',';
        errors += name;
    }
    if (errors.empty())
        errors = "none";

    // One line of key=value pairs on stdout; tick times are percentiles and the maximum of the
    // work per tick, and the depth, step and gap maxima come from WalkCheck.
    std::printf("ticks=%llu contact_ticks=%llu face_ticks=%llu edge_ticks=%llu vertex_ticks=%llu releases=%llu "
                "tick_us_p50=%.2f tick_us_p99=%.2f tick_us_p999=%.2f tick_us_max=%.2f force_max_n=%.3f depth_max=%.2f "
                "deep_ticks=%llu step_max=%.2f hand_gap_max=%.2f errors=%s\n",
                static_cast<unsigned long long>(probe.ticks), static_cast<unsigned long long>(probe.contactTicks),
                static_cast<unsigned long long>(probe.faceTicks), static_cast<unsigned long long>(probe.edgeTicks),
                static_cast<unsigned long long>(probe.vertexTicks), static_cast<unsigned long long>(probe.releases),
                percentileUs(probe.workNs, 0.5), percentileUs(probe.workNs, 0.99), percentileUs(probe.workNs, 0.999),
                percentileUs(probe.workNs, 1.0), probe.forceMax, probe.check.depthMax,
                static_cast<unsigned long long>(probe.check.deepTicks), probe.check.stepMax, probe.check.handGapMax,
                errors.c_str());
    // The trace is written after the summary, so a failed write still leaves the summary printed
    // but exits with 1.
    if (trace != nullptr && !writeTrace(trace, probe.rows)) {
        std::fprintf(stderr, "haptic-replay: could not write %s\n", tracePath.c_str());
        return 1;
    }
    // Exit 2 is for usage errors, 1 for failures or an unfinished whole sweep, 0 otherwise.
    return unfinished ? 1 : 0;
}
