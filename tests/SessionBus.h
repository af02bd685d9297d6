// A private session bus for a test: dbus-daemon leads a process group of
// its own (what it starts joins it), which the caller kills at the end. Its
// socket goes in the runtime folder (XDG_RUNTIME_DIR), removed with it: the
// session configuration's own place is /tmp, where a killed bus leaves it.
#pragma once

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace testbus {

// Starts the bus: its pid (-1 when no process was made) and, in `address`,
// where to reach it ("" when it did not start).
inline pid_t Start(std::string& address) {
    address.clear();
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string listen = std::string("--address=unix:dir=") + (runtime ? runtime : "/tmp");
    const std::string print = "--print-address=" + std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", listen.c_str(), print.c_str(), (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') address += c;
    close(fds[0]);
    return pid;
}

}  // namespace testbus
