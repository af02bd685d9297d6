// Shared parts of the wizard's tests: scratch folders, files on the host and
// the temporary folder the run's work folder goes to.
#pragma once

#include "core/cstring.h"
#include "core/path.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace apptest {

// How long a test waits for what it needs to see: far above what a loaded
// machine takes (two cores, a cold build of the whole tree beside the
// tests). A wait that comes true returns at once; only a fault waits it out.
inline constexpr int kPatienceSeconds = 300;

// Polls a condition until it comes true or the patience runs out; whether
// it came true.
template <typename Condition>
bool WaitPatiently(Condition condition, int seconds = kPatienceSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// "timeout N " before a command line that waits for the display (xdotool
// search --sync): N the patience.
inline std::string PatientTimeout() { return "timeout " + std::to_string(kPatienceSeconds) + " "; }

inline std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void RemoveHostTree(const std::string& path) {
    std::system(("chmod -R u+w '" + path + "' 2>/dev/null; rm -rf '" + path + "'").c_str());
}

// Removes the folders /tmp/taviro-app-<tag>-<pid>-XXXXXX of runs whose
// process has ended: a run that was killed (a time-out, a crash) could not
// remove its own. A folder of a live process stays.
inline void RemoveFoldersOfEndedRuns() {
    DIR* tmp = opendir("/tmp");
    if (tmp == nullptr) return;
    const std::string prefix = "taviro-app-";
    while (const dirent* entry = readdir(tmp)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const size_t last = name.rfind('-');
        const size_t before = last == std::string::npos || last == 0 ? std::string::npos : name.rfind('-', last - 1);
        if (before == std::string::npos || before + 1 >= last) continue;
        const std::string digits = name.substr(before + 1, last - before - 1);
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = (pid_t)std::stol(digits);
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) RemoveHostTree("/tmp/" + name);
    }
    closedir(tmp);
}

// A fresh folder /tmp/taviro-app-<tag>-<pid>-XXXXXX, removed with all it
// holds; the first one of a process removes those that ended runs left.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag) {
        static const bool swept = (RemoveFoldersOfEndedRuns(), true);
        (void)swept;
        std::string path = "/tmp/taviro-app-" + tag + "-" + std::to_string(::getpid()) + "-XXXXXX";
        if (mkdtemp(path.data()) != nullptr) m_host = path;
    }
    ~ScratchDir() {
        if (!m_host.empty()) RemoveHostTree(m_host);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string Host(const std::string& name = std::string()) const {
        return name.empty() ? m_host : m_host + "/" + name;
    }
    // The folder (or an entry of it) in Windows form, without a trailing
    // backslash.
    CString Win(const std::string& name = std::string()) const { return TavPathFromPosix(Host(name)).c_str(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Host(name), std::ios::binary) << bytes;
    }
    void Touch(const std::string& name) const { Write(name, std::string()); }
    void MakeFolder(const std::string& name) const { mkdir(Host(name).c_str(), 0755); }

private:
    std::string m_host;
};

// Points the user's temporary folder at another place for a scope.
class TempFolderOverride {
public:
    explicit TempFolderOverride(const std::string& hostFolder) {
        const char* old = getenv("TMPDIR");
        m_hadOld = old != nullptr;
        if (m_hadOld) m_old = old;
        setenv("TMPDIR", hostFolder.c_str(), 1);
    }
    ~TempFolderOverride() {
        if (m_hadOld) setenv("TMPDIR", m_old.c_str(), 1);
        else unsetenv("TMPDIR");
    }
    TempFolderOverride(const TempFolderOverride&) = delete;
    TempFolderOverride& operator=(const TempFolderOverride&) = delete;

private:
    bool m_hadOld = false;
    std::string m_old;
};

// A child process of a test, killed and reaped when the test ends.
struct ChildProcess {
    pid_t pid = -1;
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// DISPLAY names a server for the test's span.
struct DisplayFor {
    explicit DisplayFor(const std::string& name) { setenv("DISPLAY", name.c_str(), 1); }
    ~DisplayFor() { unsetenv("DISPLAY"); }
};

}  // namespace apptest
