// Sounds: the desktop's sound theme played by a player program, the X bell
// when none can play.
#include "platform/user/src/user_internal.h"

#include "core/path.h"
#include "user/display.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <spawn.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tsound {
namespace {

std::atomic<TAVBELLPROC> g_bell{nullptr};

// Players still running, ended by SND_PURGE.
std::mutex g_playersLock;
std::set<pid_t> g_players;

// A player that runs longer than this is stopped: no sound takes so long.
constexpr int kLongestSoundMs = 10000;

// The sound names the program asks for and the sound theme's names for them.
struct Alias {
    const wchar_t* name;
    const char* event;
};
constexpr Alias kAliases[] = {
    {L"MenuPopup", "menu-popup"},
    {L"MenuCommand", "menu-click"},
    {L"SystemAsterisk", "dialog-information"},
    {L"SystemExclamation", "dialog-warning"},
    {L"SystemHand", "dialog-error"},
    {L"SystemQuestion", "dialog-question"},
    {L"SystemDefault", "bell"},
    {L".Default", "bell"},
};

const char* EventOf(LPCWSTR name) {
    for (const Alias& a : kAliases)
        if (wcscasecmp(a.name, name) == 0) return a.event;
    return nullptr;
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A program along PATH, looked for at each call.
bool FindProgram(const char* name, std::string& out) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    const std::string p = path;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        if (end > start) {
            std::string candidate = p.substr(start, end - start) + "/" + name;
            if (IsRegularFile(candidate) && access(candidate.c_str(), X_OK) == 0) {
                out = candidate;
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

// The theme's file for an event, along the data folders; the default theme
// is the only one every desktop has.
std::string ThemeFile(const char* event) {
    std::vector<std::string> roots;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home != nullptr && *home == '/') roots.push_back(home);
    else if (const char* h = std::getenv("HOME"); h != nullptr && *h == '/')
        roots.push_back(std::string(h) + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs != nullptr && *dirs ? dirs : "/usr/local/share:/usr/share";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (end > start && list[start] == '/') roots.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& root : roots)
        for (const char* sub : {"/stereo/", "/"})
            for (const char* ext : {".oga", ".ogg", ".wav"}) {
                std::string file = root + "/sounds/freedesktop" + sub + event + ext;
                if (IsRegularFile(file)) return file;
            }
    return std::string();
}

// Runs a player and waits for it; true when it played (ended with 0) or
// was stopped by a signal (a purge: no other sound stands in for it).
bool RunPlayer(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    std::unique_lock<std::mutex> lock(g_playersLock);
    const int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return false;
    g_players.insert(pid);
    lock.unlock();
    int status = 0;
    bool ended = false;
    for (int waited = 0; !ended; waited += 5) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) {
            ended = r == pid;
            break;
        }
        if (waited >= kLongestSoundMs) kill(pid, SIGKILL);
        usleep(5000);
    }
    lock.lock();
    g_players.erase(pid);
    return ended && (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
}

// What is to be played: an event of the sound theme or a file.
struct Sound {
    std::string event;       // theme name, or empty
    std::string description;  // shown by players that name what they play
    std::string file;        // a file instead of an event
};

bool HasPlayer() {
    std::string unused;
    for (const char* name : {"canberra-gtk-play", "paplay", "pw-play", "aplay"})
        if (FindProgram(name, unused)) return true;
    return false;
}

// Plays through the first player that can: the theme's own player, then
// the sound servers' players with the theme's file. False when none did.
bool PlayThroughDesktop(const Sound& s) {
    std::string program;
    if (FindProgram("canberra-gtk-play", program)) {
        const std::vector<std::string> args = s.file.empty()
                                                  ? std::vector<std::string>{"-i", s.event, "-d", s.description}
                                                  : std::vector<std::string>{"-f", s.file, "-d", s.description};
        if (RunPlayer(program, args)) return true;
    }
    const std::string file = s.file.empty() ? ThemeFile(s.event.c_str()) : s.file;
    if (file.empty()) return false;
    for (const char* name : {"paplay", "pw-play"})
        if (FindProgram(name, program) && RunPlayer(program, {file})) return true;
    // The plain sound card player knows wave files only.
    const bool wave = file.size() > 4 && strcasecmp(file.c_str() + file.size() - 4, ".wav") == 0;
    return wave && FindProgram("aplay", program) && RunPlayer(program, {"-q", file});
}

bool RingBell() {
    TAVBELLPROC bell = g_bell.load();
    return bell != nullptr && bell() != FALSE;
}

// The whole of one request; `fallback` rings the bell when nothing played.
bool Play(const Sound& s, bool fallback) {
    if (PlayThroughDesktop(s)) return true;
    return fallback && RingBell();
}

void PurgePlayers() {
    std::lock_guard<std::mutex> lock(g_playersLock);
    for (pid_t pid : g_players) kill(pid, SIGTERM);
}

bool AnyPlaying() {
    std::lock_guard<std::mutex> lock(g_playersLock);
    return !g_players.empty();
}

// Plays now, or on a thread of its own when asynchronous; an asynchronous
// request answers whether something can play at all.
BOOL Start(const Sound& s, bool fallback, bool async) {
    if (!async) return Play(s, fallback) ? TRUE : FALSE;
    const bool canPlay = HasPlayer() || (fallback && g_bell.load() != nullptr);
    if (!canPlay) return FALSE;
    std::thread([s, fallback] { Play(s, fallback); }).detach();
    return TRUE;
}

}  // namespace
}  // namespace tsound

void TavSetDisplayBell(TAVBELLPROC proc) { tsound::g_bell = proc; }

BOOL MessageBeep(UINT type) {
    // The simple beep is the bell itself.
    if (type == 0xFFFFFFFF) return tsound::RingBell() ? TRUE : FALSE;
    LPCWSTR alias = L"SystemDefault";
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: alias = L"SystemHand"; break;
    case MB_ICONQUESTION: alias = L"SystemQuestion"; break;
    case MB_ICONEXCLAMATION: alias = L"SystemExclamation"; break;
    case MB_ICONASTERISK: alias = L"SystemAsterisk"; break;
    default: break;
    }
    tsound::Sound s;
    s.event = tsound::EventOf(alias);
    s.description = "Alert";
    return tsound::Start(s, true, true);
}

BOOL PlaySoundW(LPCWSTR sound, HMODULE, DWORD flags) {
    if (sound == nullptr || (flags & SND_PURGE) != 0) {
        tsound::PurgePlayers();
        return TRUE;
    }
    // Sounds held in memory or in resources, numbered aliases and loops are
    // not played here.
    if ((flags & SND_ALIAS_ID) == SND_ALIAS_ID || (flags & (SND_MEMORY | SND_RESOURCE | SND_LOOP)) != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    if ((flags & SND_NOSTOP) != 0 && tsound::AnyPlaying()) return FALSE;
    const bool fallback = (flags & SND_NODEFAULT) == 0;
    const bool async = (flags & SND_ASYNC) != 0;
    tsound::Sound s;
    s.description = TavNarrowUtf8(sound);
    const char* event = (flags & SND_FILENAME) != 0 ? nullptr : tsound::EventOf(sound);
    if (event != nullptr) {
        s.event = event;
    } else if ((flags & SND_ALIAS) == 0) {
        s.file = TavPathToPosix(sound);
        if (s.file.empty() || !tsound::IsRegularFile(s.file)) s.file.clear();
    }
    // An unknown alias or a missing file is the default sound, or none.
    if (s.event.empty() && s.file.empty()) {
        if (!fallback) return FALSE;
        s.event = "bell";
    }
    return tsound::Start(s, fallback, async);
}
