// Runs a program without a shell and keeps its exit status and both outputs; optionally as an unprivileged user,
// since permissions do not stop root.
#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int exitCode = -1; // -1: not run, or ended by a signal
    std::string out, err;
};

// asNobody: when this process is root, the program runs as user and group 65534; otherwise as this user.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, bool asNobody = false)
{
    ProgramRun run;
    // Unnamed files rather than pipes: nothing to drain while the program runs, whatever it writes.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (!out || !err) {
        if (out)
            std::fclose(out);
        if (err)
            std::fclose(err);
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
        if (asNobody && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(126);
        if (dup2(fileno(out), 1) < 0 || dup2(fileno(err), 2) < 0)
            _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    for (auto [file, text] : {std::pair{out, &run.out}, std::pair{err, &run.err}}) {
        std::rewind(file);
        char buffer[4096];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, file))
            text->append(buffer, n);
        std::fclose(file);
    }
    return run;
}

}  // namespace testsupport
