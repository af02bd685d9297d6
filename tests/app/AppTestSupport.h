// Shared parts of the wizard's tests: scratch folders, files on the host and
// the temporary folder the run's work folder goes to.
#pragma once

#include "core/cstring.h"
#include "core/path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace apptest {

inline std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh folder /tmp/taviro-app-<tag>-XXXXXX, removed with all it holds.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag) {
        std::string path = "/tmp/taviro-app-" + tag + "-XXXXXX";
        if (mkdtemp(path.data()) != nullptr) m_host = path;
    }
    ~ScratchDir() {
        if (!m_host.empty()) std::system(("chmod -R u+w '" + m_host + "' 2>/dev/null; rm -rf '" + m_host + "'").c_str());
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

}  // namespace apptest
