// The real-time servo thread against the UI side: attach, read, navigate, restart, detach and delete molecules.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "HapticTestSupport.h"
#include "haptics/ViewMatrices.h"
#include "support/WaitFor.h"

using namespace haptictest;
using namespace hd;

namespace {

// The hand sweeps through the molecule's centre and out again, over and over, pressing the button now and then.
sim::Config realTime()
{
    sim::Config c;
    c.clock = sim::Clock::RealTime;
    c.script.loop = true;
    c.script.samples = {{0.0, {-40, 5, 0}, 0}, {0.4, {40, -5, 0}, 0}, {0.5, {40, 10, 5}, 1},
                        {0.6, {30, 10, 5}, 0}, {1.0, {-40, 5, 0}, 0}};
    return c;
}

void uiReads(SensAbleHaptics& device, int rounds)
{
    ViewMatrices m;
    for (int i = 0; i < 16; i += 5)
        m.modelView[i] = m.projection[i] = 1.0;
    m.projection[0] = m.projection[5] = 0.01;
    m.viewport[2] = 1280;
    m.viewport[3] = 720;
    for (int i = 0; i < rounds; ++i) {
        sharedViewMatrices.publish(m);
        float x, y, z;
        device.getSCP(x, y, z);
        int ids[3];
        device.getContactAtoms(ids[0], ids[1], ids[2]);
        std::string names[3];
        device.getContactAtoms(names[0], names[1], names[2]);
        std::array<float, 16> t = device.getTransform();
        Haptics::DrawState s = device.copyDrawState();
        double stylus[16];
        device.getHapticDeviceTransform(stylus);
        device.getFirstEntry();
        device.growHapticWS(0.03f);
        device.checkToggle();
        device.getCurrentAtom();
        if (i % 7 == 0)
            device.scrollUp();
        if (i % 7 == 3)
            device.scrollDown();
        device.mouseDownTranslate(float(i), 0);
        device.updateMoleculeTranslation(float(i + 1), 1);
        device.setTransformAmount(i % 2 ? 0.01f : 0.001f);
        if (device.getMyErrors()->forceExceeded)
            device.getMyErrors()->forceExceeded = false;
        if (device.getMyErrors()->velocityExceeded)
            device.getMyErrors()->velocityExceeded = false;
        (void)device.getLastFrameTimeNEW();
        (void)t;
        (void)s;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The view keeps reading for at least `rounds` rounds and until the servo thread has ticked `ticks` more times,
// so that the two sides overlap however the threads are scheduled.
bool uiReadsWhileTicking(SensAbleHaptics& device, const CountingProbe& probe, int rounds, int ticks)
{
    const int until = probe.ticks.load() + ticks;
    int done = 0;
    return testsupport::waitFor([&] {
        uiReads(device, 1);
        return ++done >= rounds && probe.ticks.load() >= until;
    });
}

class HapticThreads : public ::testing::Test {
protected:
    void TearDown() override { sim::configure(manualConfig()); }
};

} // namespace

TEST_F(HapticThreads, ServoThreadWhileTheViewAttachesReadsAndDetachesMolecules)
{
    sim::configure(realTime());
    auto kept = loadMolecule(std::string(TESSOMAR_TEST_DATA) + "/pdb/pept.pdb");
    ASSERT_TRUE(kept);
    CountingProbe probe; // outlives the device object, whose servo thread calls it until the object goes
    SensAbleHaptics device(1280, 720, nullptr);
    ASSERT_TRUE(device.initHD());
    device.setTickProbe(&probe);

    for (int round = 0; round < 6; ++round) {
        std::unique_ptr<Protein> fresh;
        std::unique_ptr<SurfaceWorker> worker;
        Protein* molecule = kept.get();
        if (round % 2 == 1) {
            // A new molecule whose surface is still being built while ticks walk it.
            fresh = std::make_unique<Protein>();
            fresh->init(std::string(TESSOMAR_TEST_DATA) + "/pdb/pept.pdb");
            ASSERT_TRUE(fresh->isInit());
            NullProgressWindow window;
            fresh->initialLoop(window);
            worker = std::make_unique<SurfaceWorker>();
            worker->start(fresh.get());
            molecule = fresh.get();
        }
        device.resetProteinData(molecule, Vector3d(0, 0, 0));
        device.setReconfiguringMolecule(1);
        device.setTranslates(round >= 2);
        ASSERT_TRUE(uiReadsWhileTicking(device, probe, 25, 25)) << "round " << round;
        if (round == 4) {
            EXPECT_TRUE(device.restartHaptics());
        }
        // Closing order: worker stopped, molecule detached under the lock, only then deleted.
        if (worker)
            worker->stop();
        device.resetProteinData(nullptr);
        device.resetWorkspace();
        fresh.reset();
        ASSERT_TRUE(uiReadsWhileTicking(device, probe, 3, 3)) << "round " << round;
    }
}

TEST_F(HapticThreads, DeletingARunningDeviceObjectWaitsForItsTick)
{
    sim::configure(realTime());
    auto molecule = loadMolecule(std::string(TESSOMAR_TEST_DATA) + "/pdb/pept.pdb");
    ASSERT_TRUE(molecule);
    for (int i = 0; i < 3; ++i) {
        CountingProbe probe; // outlives the device object
        auto device = std::make_unique<SensAbleHaptics>(1280.0f, 720.0f, nullptr);
        ASSERT_TRUE(device->initHD()) << "the previous object gave the device back";
        device->setTickProbe(&probe);
        device->resetProteinData(molecule.get(), Vector3d(0, 0, 0));
        device->setReconfiguringMolecule(1);
        ASSERT_TRUE(uiReadsWhileTicking(*device, probe, 10, 10)) << "the servo thread runs when the object goes";
        device.reset();
    }
}
