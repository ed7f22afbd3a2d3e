// Every test's standard output is line-buffered, also into a pipe: a test that CTest stops at its timeout
// still shows how far it got.
#include <cstdio>

namespace {

const bool lineBuffered = [] {
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    return true;
}();

}  // namespace
