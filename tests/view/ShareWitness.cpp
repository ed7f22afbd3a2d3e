// Kept apart from GLEW: QOpenGLContext's header pulls in Qt's own GL declarations.
#include "ShareWitness.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

// Both Qt objects sit behind the pointer, so the header needs no Qt includes and never meets GLEW.
struct ShareWitness::State {
    QOffscreenSurface surface;
    QOpenGLContext context;
};

// Both the surface and the context take the given context's format. setShareContext comes before
// create, because Qt fixes a context's share group when the context is created.
ShareWitness::ShareWitness(QOpenGLContext* shareWith) : state_(std::make_unique<State>())
{
    state_->surface.setFormat(shareWith->format());
    state_->surface.create();
    state_->context.setShareContext(shareWith);
    state_->context.setFormat(shareWith->format());
    state_->context.create();
}

ShareWitness::~ShareWitness() = default;

// Gives false without trying when the context failed to create.
bool ShareWitness::makeCurrent() { return state_->context.isValid() && state_->context.makeCurrent(&state_->surface); }

void ShareWitness::doneCurrent() { state_->context.doneCurrent(); }
