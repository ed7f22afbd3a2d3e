// Runs a program without a shell and keeps its exit status and both outputs; optionally with file permissions
// applied even when the tests run as root.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/DropFileOverride.h"

namespace testsupport {

struct ProgramRun {
    int exitCode = -1;      // -1: not run, or ended by a signal
    std::string out, err;
    std::string startError; // why the program could not be started; empty when it ran
};

// A program that cannot be started fails the calling test with the reason, rather than passing for an exit
// status of its own. permissionsApply: the program cannot read past a file's mode, even as root.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                             bool permissionsApply = false)
{
    ProgramRun run;
    // Unnamed files rather than pipes: nothing to drain while the program runs, whatever it writes.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The child writes what stopped it here; a successful exec closes it empty.
    int report[2] = {-1, -1};
    if (!out || !err || pipe2(report, O_CLOEXEC) != 0) {
        run.startError = std::string("cannot prepare the run: ") + std::strerror(errno);
        for (std::FILE* f : {out, err})
            if (f)
                std::fclose(f);
        ADD_FAILURE() << program << ": " << run.startError;
        return run;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls from here on: the test may have other threads.
        auto fail = [&](const char* step, int error) {
            const int message[2] = {int(std::strlen(step)), error};
            (void)!write(report[1], message, sizeof message);
            (void)!write(report[1], step, std::strlen(step));
            _exit(127);
        };
        if (permissionsApply)
            if (const int e = dropFileOverride(); e != 0)
                fail("cannot drop the capabilities that bypass file permissions", e);
        if (dup2(fileno(out), 1) < 0 || dup2(fileno(err), 2) < 0)
            fail("cannot redirect its output", errno);
        execv(program.c_str(), argv.data());
        fail("cannot execute it", errno);
    }
    close(report[1]);
    if (child < 0) {
        run.startError = std::string("cannot fork: ") + std::strerror(errno);
    } else {
        int message[2] = {0, 0};
        ssize_t got;
        while ((got = read(report[0], message, sizeof message)) < 0 && errno == EINTR) {
        }
        if (got == ssize_t(sizeof message)) {
            std::string step(size_t(message[0] > 0 && message[0] < 256 ? message[0] : 0), '\0');
            if (!step.empty() && read(report[0], step.data(), step.size()) != ssize_t(step.size()))
                step = "cannot start it";
            run.startError = step + ": " + std::strerror(message[1]);
        }
        int status = 0;
        pid_t waited;
        while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        if (waited == child && run.startError.empty() && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
    }
    close(report[0]);
    for (auto [file, text] : {std::pair{out, &run.out}, std::pair{err, &run.err}}) {
        std::rewind(file);
        char buffer[4096];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, file))
            text->append(buffer, n);
        std::fclose(file);
    }
    if (!run.startError.empty())
        ADD_FAILURE() << program << " could not be started: " << run.startError;
    return run;
}

}  // namespace testsupport
