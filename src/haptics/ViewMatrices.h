// The view's per-frame camera matrices, published under their own lock for the servo thread.
#pragma once
#include <mutex>

struct ViewMatrices {
    double modelView[16] = {};
    double projection[16] = {};
    int viewport[4] = {};
};

class SharedViewMatrices {
public:
    // The view, once per frame after reading the three back from GL.
    void publish(const double modelView[16], const double projection[16], const int viewport[4]);
    void publish(const ViewMatrices& matrices);
    // The servo tick: all three from the same frame.
    ViewMatrices copy() const;

private:
    mutable std::mutex lock_;
    ViewMatrices matrices_;
};

// The one instance the view writes and every device object's tick reads.
extern SharedViewMatrices sharedViewMatrices;

// gluProject: object point to window coordinates; false (and zeros) when the point cannot be projected.
bool projectToWindow(const double object[3], const ViewMatrices& m, double window[3]);
