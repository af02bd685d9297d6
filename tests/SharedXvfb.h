// A test suite whose tests share one virtual X server of their own, started
// once for the suite, and drawing in a child process on it under a GTK
// theme of choice (GTK reads its theme once per process).
#pragma once

#include "tools/xvfb/XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class SharedXvfbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!XvfbServer::Installed("Xvfb")) return;
        server = new XvfbServer;
        if (!server->Start()) {
            delete server;
            server = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (!XvfbServer::Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (tools/deps.sh installs it)";
        ASSERT_NE(server, nullptr) << "the virtual X server did not start";
    }
    static inline XvfbServer* server = nullptr;
};

// What `work` fills in, run in a child process with GTK_THEME set to `theme`
// (null: unset) and DISPLAY to `display` (empty: unset); a value-initialised
// T when the child fails. T is plain data, sent back through a pipe.
template <typename T, typename Work>
T InThemeChild(const char* theme, const std::string& display, const Work& work) {
    int fds[2];
    T seen{};
    if (pipe(fds) != 0) return seen;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (theme) setenv("GTK_THEME", theme, 1);
        else unsetenv("GTK_THEME");
        if (display.empty()) unsetenv("DISPLAY");
        else setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        T mine{};
        work(mine);
        const ssize_t written = write(fds[1], &mine, sizeof(mine));
        _exit(written == (ssize_t)sizeof(mine) ? 0 : 1);
    }
    close(fds[1]);
    size_t got = 0;
    while (got < sizeof(seen)) {
        const ssize_t n = read(fds[0], (char*)&seen + got, sizeof(seen) - got);
        if (n <= 0) break;
        got += (size_t)n;
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != sizeof(seen) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return T{};
    return seen;
}
