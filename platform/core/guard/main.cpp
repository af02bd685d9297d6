// The guard of a program that ends with its caller (ShellExecuteExW with
// TAV_SEE_MASK_END_WITH_CALLER, process.cpp):
//   taviro-guard <life line> <report> <program> <argument>...
// Started in a session of its own with the input, folder and signals the
// program is to have. <life line> is the read end of a pipe only the caller
// writes to; <report> takes the program's start failure as its errno and is
// closed once the program runs. The guard then answers the program's end as
// its own (its exit code, or the same signal); when the life line reads as
// closed the caller is gone, and the program and all it started end with
// the session's process group.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 4) return 127;
    const int life = std::atoi(argv[1]), report = std::atoi(argv[2]);
    // The program keeps neither descriptor.
    if (fcntl(life, F_SETFD, FD_CLOEXEC) != 0 || fcntl(report, F_SETFD, FD_CLOEXEC) != 0) return 127;
    char* const* programArgv = argv + 3;
    pid_t child = 0;
    int e = posix_spawn(&child, argv[3], nullptr, nullptr, programArgv, environ);
    if (e == ENOEXEC) {
        // A script without an interpreter line runs under the shell.
        static char sh[] = "/bin/sh";
        std::vector<char*> shellArgv{sh};
        for (int i = 3; i < argc; ++i) shellArgv.push_back(argv[i]);
        shellArgv.push_back(nullptr);
        e = posix_spawn(&child, sh, nullptr, nullptr, shellArgv.data(), environ);
    }
    if (e != 0) {
        (void)!write(report, &e, sizeof e);
        return 127;
    }
    close(report);
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(child, &status, WNOHANG);
        if (r == child) {
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            const int sig = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
            signal(sig, SIG_DFL);
            kill(getpid(), sig);
            return 128 + sig;
        }
        struct pollfd pfd = {life, POLLIN, 0};
        if (poll(&pfd, 1, 50) > 0 && (pfd.revents & (POLLIN | POLLHUP | POLLERR))) {
            kill(-getpid(), SIGKILL);
            return 137;
        }
    }
}
