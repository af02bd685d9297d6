#pragma once

// Locales of the C library for tests: compiled once with localedef into a
// folder of the build (no change to the machine), and the environment set
// to one of them for the test's time.

#include "TestPaths.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace taviro_test {

inline std::string TestLocaleDir() { return std::string(kBinaryDir) + "/test-locales"; }

// Compiles the locales ("de_DE", …, UTF-8) that the folder lacks. Several
// test programs may ask at once: a lock keeps them apart. Answers false
// when localedef could not make one.
inline bool MakeTestLocales(std::initializer_list<const char*> names) {
    namespace fs = std::filesystem;
    const fs::path dir = TestLocaleDir();
    std::error_code ec;
    fs::create_directories(dir, ec);
    const int lock = ::open((dir / ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock < 0) return false;
    ::flock(lock, LOCK_EX);
    bool ok = true;
    for (const char* name : names) {
        const fs::path target = dir / (std::string(name) + ".UTF-8");
        if (fs::exists(target / "LC_TIME")) continue;
        const fs::path work = dir / (std::string(name) + ".part");
        fs::remove_all(work, ec);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            ::execlp("localedef", "localedef", "-c", "-i", name, "-f", "UTF-8", work.c_str(), (char*)nullptr);
            ::_exit(127);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) < 0 || !fs::exists(work / "LC_TIME")) {
            ok = false;
            continue;
        }
        fs::rename(work, target, ec);
        if (ec) ok = false;
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return ok;
}

// Sets the locale variables (LANG to `lang`, the others as given, the rest
// unset) and LOCPATH to the tests' folder; the destructor puts back what was
// there.
class ScopedLocaleEnv {
public:
    explicit ScopedLocaleEnv(const std::string& lang,
                             std::initializer_list<std::pair<const char*, const char*>> others = {}) {
        for (const char* v : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MONETARY", "LC_MEASUREMENT", "LC_PAPER",
                              "LC_CTYPE", "LANG", "LOCPATH"}) {
            const char* old = std::getenv(v);
            saved_.push_back({v, old ? std::string(old) : std::string(), old != nullptr});
            ::unsetenv(v);
        }
        // The machine's own locales where it has them (tools/deps.sh makes
        // them): the C library leaks a little at every locale it opens
        // through LOCPATH.
        // A name neither has stays missing either way.
        bool fromFolder = false;
        for (const std::string& name : Names(lang, others))
            fromFolder = fromFolder || (!Installed(name) && std::filesystem::exists(
                                                                std::filesystem::path(TestLocaleDir()) / name / "LC_TIME"));
        if (fromFolder) ::setenv("LOCPATH", TestLocaleDir().c_str(), 1);
        if (!lang.empty()) ::setenv("LANG", lang.c_str(), 1);
        for (const auto& [name, value] : others) ::setenv(name, value, 1);
    }
    ~ScopedLocaleEnv() {
        for (const Saved& s : saved_) {
            if (s.set) ::setenv(s.name, s.value.c_str(), 1);
            else ::unsetenv(s.name);
        }
    }
    ScopedLocaleEnv(const ScopedLocaleEnv&) = delete;
    ScopedLocaleEnv& operator=(const ScopedLocaleEnv&) = delete;

private:
    static std::vector<std::string> Names(const std::string& lang,
                                          std::initializer_list<std::pair<const char*, const char*>> others) {
        std::vector<std::string> names;
        if (!lang.empty()) names.push_back(lang);
        for (const auto& [name, value] : others) names.push_back(value);
        return names;
    }
    static bool Installed(const std::string& name) {
        if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return true;
        locale_t l = ::newlocale(LC_ALL_MASK, name.c_str(), (locale_t)0);
        if (l == (locale_t)0) return false;
        ::freelocale(l);
        return true;
    }
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved_;
};

} // namespace taviro_test
