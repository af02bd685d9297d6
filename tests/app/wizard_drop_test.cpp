// The wizard on a virtual X server of the test's own: files a file manager
// drops on its file list (tools/xdndpeer as the file manager) are listed.
#include "AppTestSupport.h"
#include "tests/TestPaths.h"
#include "tools/xvfb/XvfbServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace taviro_test {
// Drives the wizard probe as a child process on a private X server and judges it by what it prints
// to a pipe. The probe first reports the point to drop on as "list x y"; a second program then
// drops a URI list there, and the probe's remaining lines up to "exit" are compared in order. Both
// reads share one pending buffer, so bytes that arrive early are kept for the later read.
extern const char kXdndPeer[];
}

namespace wizarddrop {

// The probe's lines until `last` (or the test's patience).
std::vector<std::string> LinesUntil(int fd, const std::string& last, std::string& pending) {
    std::vector<std::string> lines;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(apptest::kPatienceSeconds);
    while (std::chrono::steady_clock::now() < end) {
        size_t at;
        // Whole lines already buffered are served before any new read. With "list 5 9\nbox"
        // pending, a wait for "list " returns that line and leaves "box" for the next call.
        while ((at = pending.find('\n')) != std::string::npos) {
            lines.push_back(pending.substr(0, at));
            pending.erase(0, at + 1);
            // A prefix match, so waiting for "exit" also ends on "exit 0".
            if (lines.back().compare(0, last.size(), last) == 0) return lines;
        }
        pollfd p{fd, POLLIN, 0};
        // Waits at most 100 ms at a time, so the deadline is checked again even when the probe is
        // silent.
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, (size_t)n);
    }
    return lines;
}

TEST(WizardDrop, FilesDroppedByAFileManagerAreListed) {
    if (!XvfbServer::Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (tools/deps.sh installs it)";
    XvfbServer server;
    ASSERT_TRUE(server.Start());
    apptest::ScratchDir dir("drop");
    dir.Write("a.pdf", "%PDF-1.4\n");
    dir.Write("b b.pdf", "%PDF-1.4\n");
    dir.Write("notes.txt", "notes");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        setenv("XDG_RUNTIME_DIR", dir.Host().c_str(), 1);
        setenv("TAVIRO_REGISTRY", dir.Host("registry.db").c_str(), 1);
        setenv("DISPLAY", server.Name().c_str(), 1);
        setenv("WIZARD_PROBE", "drop", 1);
        execl(taviro_test::kWizardProbe, taviro_test::kWizardProbe, (char*)nullptr);
        // Reached only if execl fails; _exit keeps the forked copy from running the test program's
        // exit handlers.
        _exit(127);
    }
    // While the parent held this write end, a probe that died would give no end of file and the
    // read would last until the deadline.
    close(out[1]);
    std::string pending;
    const std::vector<std::string> shown = LinesUntil(out[0], "list ", pending);
    ASSERT_FALSE(shown.empty());
    long x = -1, y = -1;
    // The wait can also end by timeout or end of file, so the last line is parsed instead of being
    // taken for the awaited one.
    ASSERT_EQ(sscanf(shown.back().c_str(), "list %ld %ld", &x, &y), 2) << shown.back();
    // The file manager's list: two PDF files (one name escaped), a note.
    const std::string uris = "file://" + dir.Host("a.pdf") + "\r\nfile://" + dir.Host("b%20b.pdf") + "\r\nfile://" +
                             dir.Host("notes.txt") + "\r\n";
    dir.Write("uris", uris);
    const std::string drop = std::string("DISPLAY=") + server.Name() + " '" + taviro_test::kXdndPeer + "' drop " +
                             std::to_string(x) + " " + std::to_string(y) + " text/uri-list '" + dir.Host("uris") +
                             "' >/dev/null";
    EXPECT_EQ(std::system(drop.c_str()), 0);
    const std::vector<std::string> listed = LinesUntil(out[0], "exit", pending);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The note is named as not taken (the message's two lines as printed).
    const std::vector<std::string> want = {"box These file(s) were not added, as their names do not end with .pdf:\r",
                                           std::string((LPCSTR)CStringA(dir.Win("notes.txt"))),
                                           "listed " + std::string((LPCSTR)CStringA(dir.Win("a.pdf"))),
                                           "listed " + std::string((LPCSTR)CStringA(dir.Win("b b.pdf"))),
                                           "exit 0"};
    EXPECT_EQ(listed, want);
}

}  // namespace wizarddrop
