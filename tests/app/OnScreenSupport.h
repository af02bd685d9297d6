// What the wizard's tests on a virtual X server share: the server, with
// DISPLAY naming it for the program and the tools while it lives, and the
// test's own connection to it; the wizard started as a program of its own;
// a file of 2 GB and more that takes no room.
#pragma once

#include "tests/app/AppTestSupport.h"
#include "tests/TestPaths.h"
#include "tools/xvfb/XvfbServer.h"

// The X headers after whatever includes the test framework: their macros
// (None, Bool) would break it.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace onscreen {

// Whether the virtual X server and the tool that drives it are installed.
inline bool XToolsInstalled() { return XvfbServer::Installed("Xvfb") && XvfbServer::Installed("xdotool"); }

// A virtual X server of the test's own and the test's connection to it.
class Screen {
public:
    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    ~Screen() {
        if (m_x != nullptr) XCloseDisplay(m_x);
    }

    // Whether the server started and the connection opened.
    bool Start(const char* geometry = "1280x1024x24") {
        if (!m_server.Start(geometry)) return false;
        m_display.emplace(m_server.Name());
        m_x = XOpenDisplay(m_server.Name().c_str());
        return m_x != nullptr;
    }
    Display* X() const { return m_x; }
    std::string Name() const { return m_server.Name(); }

private:
    XvfbServer m_server;
    std::optional<apptest::DisplayFor> m_display;
    Display* m_x = nullptr;
};

// The wizard as a program of its own, its registry and runtime folder in the
// scratch folder; with `homeIn` its home and working folder the scratch
// folder's "in" (where the file selection opens), with `ownTemp` its
// temporary folder the scratch folder's "tmp". Its process id, or -1.
inline pid_t StartWizardProgram(const apptest::ScratchDir& dir, bool homeIn, bool ownTemp = false) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (homeIn) {
            if (chdir(dir.Host("in").c_str()) != 0) _exit(126);
            setenv("HOME", dir.Host("in").c_str(), 1);
        }
        setenv("TAVIRO_REGISTRY", dir.Host("registry.db").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", dir.Host().c_str(), 1);
        if (ownTemp) setenv("TMPDIR", dir.Host("tmp").c_str(), 1);
        execl(taviro_test::kWizardProgram, taviro_test::kWizardProgram, (char*)nullptr);
        _exit(127);
    }
    return pid;
}

// A file of the size given that takes no room (sparse): one of 2 GB and
// more, which the engine refuses with a long error.
inline bool MakeSparseFile(const std::string& path, off_t size) {
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    fclose(file);
    return truncate(path.c_str(), size) == 0;
}

}  // namespace onscreen
