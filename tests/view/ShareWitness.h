// A context in the view's share group that outlives the view, to see whether its GL objects were deleted.
#pragma once
#include <memory>

class QOpenGLContext;

class ShareWitness {
public:
    explicit ShareWitness(QOpenGLContext* shareWith);
    ~ShareWitness();
    bool makeCurrent();
    void doneCurrent();

private:
    struct State;
    std::unique_ptr<State> state_;
};
