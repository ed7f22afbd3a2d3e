// Waits for the view to put new pictures on its window, instead of sleeping before a look at the screen: a
// picture taken afterwards shows the state set before the call, however slowly the machine draws.
#pragma once
#include <QTest>

#include <cstdint>

#include "support/WaitFor.h"
#include "view/COpenGL.h"

namespace testsupport {

inline std::uint64_t swapsOf(const OpenGLForm::COpenGL& view) { return view.m_hDC ? view.m_hDC->swapCount() : 0; }

// Two by default: the first frame drawn after the change, and one more, so that the first is on the screen
// and not still on its way there.
inline bool waitForFrames(const OpenGLForm::COpenGL& view, int frames = 2)
{
    const std::uint64_t target = swapsOf(view) + std::uint64_t(frames);
    return QTest::qWaitFor([&] { return swapsOf(view) >= target; }, kWaitBoundMs);
}

}  // namespace testsupport
