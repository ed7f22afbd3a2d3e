// Test helpers: small molecules with their surface built, and a device object on the manual clock.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "haptics/SensAbleHaptics.h"
#include "molecule/Atom.h"
#include "molecule/Cone.h"
#include "molecule/IntersectionPoint.h"
#include "molecule/Protein.h"
#include "platform/hd/HdApi.h"
#include "platform/hd/Simulator.h"
#include "surface/ProgressWindow.h"
#include "support/ScratchDir.h"
#include "surface/SurfaceWorker.h"

namespace haptictest {

// Carbon atoms at the given positions in Å; the molecule is centred on their centroid when read.
inline std::unique_ptr<Protein> buildMolecule(const std::vector<std::array<double, 3>>& atoms)
{
    // Each atom becomes one fixed-column PDB ATOM record (carbon, residue ALA 1, chain A) with
    // serial numbers counting from 1, so the coordinates land in the three %8.3f fields.
    std::string text;
    int serial = 1;
    for (const auto& a : atoms) {
        char line[100];
        // A record is 79 characters with its newline, so 100 bytes hold it; a serial above 99999
        // or a coordinate outside -999.999 to 9999.999 prints wider than its field and shifts
        // every column after it.
        std::snprintf(line, sizeof line, "ATOM  %5d  C   ALA A   1    %8.3f%8.3f%8.3f  1.00  0.00           C\n",
                      serial++, a[0], a[1], a[2]);
        text += line;
    }
    const testsupport::ScratchDir dir("haptics");
    auto protein = std::make_unique<Protein>();
    protein->init(dir.write("molecule.pdb", text));
    // A file the reader rejects gives null, so callers must check the result before use, as
    // TickNavigation does with ASSERT_TRUE.
    if (!protein->isInit())
        return nullptr;
    NullProgressWindow window;
    protein->initialLoop(window);
    // The surface is built to completion before returning: start, wait, then stop, so no worker
    // still touches the molecule when a test reads it.
    SurfaceWorker worker;
    worker.start(protein.get());
    worker.waitUntilFinished();
    worker.stop();
    return protein;
}

// Same pipeline as buildMolecule, but for a structure file that already exists at path; nothing is
// written.
inline std::unique_ptr<Protein> loadMolecule(const std::string& path)
{
    auto protein = std::make_unique<Protein>();
    protein->init(path);
    if (!protein->isInit())
        return nullptr;
    NullProgressWindow window;
    protein->initialLoop(window);
    SurfaceWorker worker;
    worker.start(protein.get());
    worker.waitUntilFinished();
    worker.stop();
    return protein;
}

// Counts the ticks that reach one device object.
class CountingProbe : public TickProbe {
public:
    // Atomic, so reading the count from the test is well defined even if afterTick runs on another
    // thread.
    std::atomic<int> ticks{0};
    void afterTick(Haptics&, std::chrono::nanoseconds) override { ticks.fetch_add(1); }
};

// With the manual clock the simulator ticks only when runTicks is called, which lets tests count
// ticks exactly.
inline hd::sim::Config manualConfig(const std::string& model = "PHANTOM Omni", bool pinned = true)
{
    hd::sim::Config c;
    c.model = model;
    c.clock = hd::sim::Clock::Manual;
    c.pinned = pinned;
    return c;
}

// hdGetError pops one error per call, so looping until it reports none leaves no old error for the
// next check to read.
inline void drainErrors()
{
    while (hd::hdIsError(hd::hdGetError())) {
    }
}

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hd::sim::configure(manualConfig());
        drainErrors();
    }
    void TearDown() override
    {
        // The device object is deleted while the simulator still has this test's configuration;
        // the static display-list hook is cleared because it outlives the test.
        device.reset();
        Haptics::displayListBuilder = nullptr;
        hd::sim::setCallLogging(false);
        hd::sim::configure(manualConfig());
        drainErrors();
    }

    bool start()
    {
        // device stays set even when initHD fails, so tests can still query it after a failed
        // start.
        device = std::make_unique<SensAbleHaptics>(1280.0f, 720.0f, nullptr);
        return device->initHD();
    }

    // Molecule at the device origin, force feedback on.
    void attach(Protein* protein)
    {
        device->resetProteinData(protein, Vector3d(0, 0, 0));
        device->setReconfiguringMolecule(1);
    }

    // The hand moves to p in equal steps, one tick each.
    void moveTo(const Vector3d& p, int steps = 1, int buttons = 0)
    {
        // Example: from (0,0,60) to (0,0,10) in 20 steps, step 1 sets z to 57.5 and step 20 sets
        // 10, each followed by one tick.
        const Vector3d from = hand;
        for (int i = 1; i <= steps; ++i) {
            const Vector3d q = from + (p - from) * (float(i) / float(steps));
            const double d[3] = {q.x, q.y, q.z};
            hd::sim::setHand(d, buttons);
            // A failing ASSERT returns from moveTo early, leaving hand at the old position.
            ASSERT_EQ(hd::sim::runTicks(1), 1u);
        }
        // hand takes p exactly rather than the last interpolated value, so the next move starts
        // from the requested point.
        hand = p;
    }

    // runTicks reports how many ticks ran and gives 0 when nothing was started, so this fails on a
    // device that never started.
    void tick(int n = 1) { ASSERT_EQ(hd::sim::runTicks(uint64_t(n)), uint64_t(n)); }

    std::unique_ptr<SensAbleHaptics> device;
    Vector3d hand{0, 0, 0};
};

} // namespace haptictest
