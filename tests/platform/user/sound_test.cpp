// Sounds go to the desktop's player programs, found along PATH, with the
// sound theme's names or files; without any player they fail quietly.
#include "core/path.h"
#include "user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A folder that is the whole PATH, holding stand-in players that append
// their name and arguments to a log and end with the given code, and the
// data folder where the sound theme is looked for.
class FakePlayers {
public:
    // Each map entry becomes an executable shell script that logs its name and arguments and exits
    // with the mapped code: {"paplay", 1} logs "paplay ..." and then fails. Arguments are joined
    // by spaces through $*, so the log cannot show where one ends and the next begins.
    explicit FakePlayers(const std::map<std::string, int>& players) {
        // mkdtemp writes the generated name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char dir[] = "/tmp/soundXXXXXX";
        m_dir = mkdtemp(dir);
        m_log = m_dir + "/log.txt";
        for (const auto& [name, code] : players) {
            const std::string script = m_dir + "/" + name;
            // The temporary stream closes at the end of the statement. The script is then complete
            // on disk, and no longer open for writing, before it is made executable and run.
            std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"" << name << " $*\" >> '" << m_log << "'\nexit "
                                  << code << "\n";
            chmod(script.c_str(), 0755);
        }
        // The environment belongs to the whole process, so one object's lifetime decides which
        // players every later lookup sees. XDG_DATA_DIRS names a folder that is never created,
        // which keeps sound themes installed on the host out of the results.
        Save("PATH", m_dir.c_str());
        Save("XDG_DATA_HOME", (m_dir + "/data").c_str());
        Save("XDG_DATA_DIRS", (m_dir + "/none").c_str());
    }
    // A variable that was unset before is removed again, not left as an empty string, since
    // programs may treat the two differently.
    ~FakePlayers() {
        for (const auto& [name, value] : m_saved) {
            if (value.first) setenv(name.c_str(), value.second.c_str(), 1);
            else unsetenv(name.c_str());
        }
        // With an error code the removal reports failure instead of throwing, which inside a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    // A file of the default theme; answers its path.
    std::string Theme(const std::string& name) const {
        // This path lies below the XDG_DATA_HOME set by the constructor, so the file counts as
        // part of the user's own theme.
        const std::string folder = m_dir + "/data/sounds/freedesktop/stereo";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/" + name) << "sound";
        return folder + "/" + name;
    }
    const std::string& Dir() const { return m_dir; }
    // The log, once it has `lines` lines (at most two seconds).
    std::string Log(int lines = 0) const {
        std::string text;
        // Reads the whole log afresh up to 200 times, 10 ms apart. With `lines` 0 the first read
        // is enough, which suits calls that wait for the player; asynchronous ones need the number
        // of lines expected. After the last try the text is returned as it is, so a missing line
        // shows up in the caller's comparison.
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(m_log);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (std::count(text.begin(), text.end(), '\n') >= lines) break;
            usleep(10000);
        }
        return text;
    }
    // The scripts append with >>, which creates the file anew, so removing it is enough to start
    // an empty log.
    void ClearLog() const { unlink(m_log.c_str()); }

private:
    // Keeps the old value as a copy, because setenv may invalidate the pointer getenv returned.
    // Call it once per variable: a second call would record the test's own value as the one to
    // restore.
    void Save(const char* name, const char* value) {
        const char* old = getenv(name);
        m_saved[name] = {old != nullptr, old != nullptr ? old : ""};
        setenv(name, value, 1);
    }
    std::string m_dir, m_log;
    // The flag tells whether the variable existed, so an empty value and an unset one are restored
    // differently.
    std::map<std::string, std::pair<bool, std::string>> m_saved;
};

// There is no SND_ASYNC here, so PlaySoundW returns after the player has ended and the log can be
// read at once. SND_NODEFAULT makes an unknown name fail instead of ringing the bell.
constexpr DWORD kMenuFlags = SND_ALIAS | SND_NODEFAULT | SND_NOWAIT;

// The log proves the order of attempts as well as the result: a failing canberra-gtk-play leaves
// its line first, followed by that of the next player tried. An empty log means that no player was
// started.
TEST(Sound, SoundsGoToTheFirstPlayerThatPlaysThem) {
    const struct {
        const char* name;
        std::map<std::string, int> players;
        const char* themeFile;  // of the default theme, or null
        LPCWSTR sound;
        BOOL played;
        const char* log;  // "<file>" stands for the theme file
    } cases[] = {
        {"the theme's player", {{"canberra-gtk-play", 0}, {"paplay", 0}}, nullptr, L"MenuPopup", TRUE,
         "canberra-gtk-play -i menu-popup -d MenuPopup\n"},
        {"command", {{"canberra-gtk-play", 0}}, nullptr, L"MenuCommand", TRUE,
         "canberra-gtk-play -i menu-click -d MenuCommand\n"},
        {"the theme's player fails: the server's", {{"canberra-gtk-play", 1}, {"paplay", 0}}, "menu-popup.oga",
         L"MenuPopup", TRUE, "canberra-gtk-play -i menu-popup -d MenuPopup\npaplay <file>\n"},
        {"pipewire's player", {{"pw-play", 0}}, "menu-click.ogg", L"MenuCommand", TRUE, "pw-play <file>\n"},
        {"the card's player takes wave files", {{"aplay", 0}}, "menu-click.wav", L"MenuCommand", TRUE,
         "aplay -q <file>\n"},
        {"and no other", {{"aplay", 0}}, "menu-click.oga", L"MenuCommand", FALSE, ""},
        {"no theme file", {{"canberra-gtk-play", 1}, {"paplay", 0}}, nullptr, L"MenuPopup", FALSE,
         "canberra-gtk-play -i menu-popup -d MenuPopup\n"},
        {"every player fails", {{"paplay", 1}, {"aplay", 1}}, "menu-popup.wav", L"MenuPopup", FALSE,
         "paplay <file>\naplay -q <file>\n"},
        {"an unknown sound without the default", {{"canberra-gtk-play", 0}}, nullptr, L"NoSuchSound", FALSE, ""},
    };
    for (const auto& c : cases) {
        // Built anew for each row, so its destructor restores PATH and deletes the scripts before
        // the next row installs its own.
        FakePlayers players(c.players);
        std::string expect = c.log;
        if (c.themeFile != nullptr) {
            const std::string file = players.Theme(c.themeFile);
            for (size_t at; (at = expect.find("<file>")) != std::string::npos;) expect.replace(at, 6, file);
        }
        EXPECT_EQ(c.played, ::PlaySoundW(c.sound, nullptr, kMenuFlags)) << c.name;
        EXPECT_EQ(expect, players.Log()) << c.name;
    }
}

TEST(Sound, FilesAlertsAndTheDefaultSound) {
    FakePlayers players({{"canberra-gtk-play", 0}});
    // A file by its Windows path, given to the player by its host path.
    const std::string file = players.Dir() + "/ding.wav";
    std::ofstream(file) << "wave";
    // The player must receive the host path after -f, while the description after -d keeps the
    // Windows path exactly as the caller gave it.
    const std::wstring windowsPath = TavPathFromPosix(file);
    EXPECT_TRUE(::PlaySoundW(windowsPath.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT));
    EXPECT_EQ("canberra-gtk-play -f " + file + " -d " + TavNarrowUtf8(windowsPath) + "\n", players.Log());
    players.ClearLog();
    // A missing file or an unknown name is the default sound, unless refused.
    EXPECT_FALSE(::PlaySoundW(L"Z:\\no\\such.wav", nullptr, SND_FILENAME | SND_NODEFAULT));
    EXPECT_TRUE(::PlaySoundW(L"Z:\\no\\such.wav", nullptr, SND_FILENAME));
    EXPECT_TRUE(::PlaySoundW(L"NoSuchSound", nullptr, SND_ALIAS));
    // The refused call above left no line, so the log holds just the two bells, each described by
    // the name that was asked for.
    EXPECT_EQ("canberra-gtk-play -i bell -d Z:\\no\\such.wav\ncanberra-gtk-play -i bell -d NoSuchSound\n",
              players.Log(2));
    players.ClearLog();
    // Sounds that cannot be played here are refused.
    for (DWORD flags : {(DWORD)SND_MEMORY, (DWORD)SND_RESOURCE, (DWORD)SND_ALIAS_ID, (DWORD)(SND_ASYNC | SND_LOOP)}) {
        ::SetLastError(0);
        // The last error was cleared first, so the code checked next must come from this call and
        // not from an earlier round.
        EXPECT_FALSE(::PlaySoundW(L"MenuPopup", nullptr, flags)) << flags;
        EXPECT_EQ((DWORD)ERROR_NOT_SUPPORTED, ::GetLastError()) << flags;
    }
    // The alerts play without waiting, each its own sound.
    const struct {
        UINT type;
        const char* event;
    } alerts[] = {
        {MB_OK, "bell"},
        {MB_ICONHAND, "dialog-error"},
        {MB_ICONQUESTION, "dialog-question"},
        {MB_ICONEXCLAMATION, "dialog-warning"},
        {MB_ICONASTERISK, "dialog-information"},
    };
    for (const auto& a : alerts) {
        EXPECT_TRUE(::MessageBeep(a.type)) << a.event;
        // MessageBeep may return before the script has written, so wait for one line. Clearing the
        // log after each alert keeps the next wait from being satisfied by an old line.
        EXPECT_EQ(std::string("canberra-gtk-play -i ") + a.event + " -d Alert\n", players.Log(1)) << a.event;
        players.ClearLog();
    }
    EXPECT_TRUE(::PlaySoundW(L"SystemQuestion", nullptr, SND_ALIAS | SND_ASYNC));
    EXPECT_EQ("canberra-gtk-play -i dialog-question -d SystemQuestion\n", players.Log(1));
}

TEST(Sound, WithoutAnyPlayerOrDisplaySoundsFailQuietlyAtOnce) {
    // PATH is now an empty folder, so every search for a player comes up empty, whatever the host
    // has installed.
    FakePlayers players({});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(::PlaySoundW(L"MenuPopup", nullptr, kMenuFlags));
    EXPECT_FALSE(::PlaySoundW(L"SystemAsterisk", nullptr, SND_ALIAS));
    EXPECT_FALSE(::PlaySoundW(L"SystemAsterisk", nullptr, SND_ALIAS | SND_ASYNC));
    EXPECT_FALSE(::MessageBeep(MB_ICONHAND));
    EXPECT_FALSE(::MessageBeep(0xFFFFFFFF));
    // Purging succeeds even though nothing is playing.
    EXPECT_TRUE(::PlaySoundW(nullptr, nullptr, SND_PURGE));
    // Nothing is waited for: far below what a hung player would take.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(Sound, PurgeStopsThePlayersStillRunning) {
    FakePlayers players({});
    const std::string pidFile = players.Dir() + "/pid";
    const std::string script = players.Dir() + "/canberra-gtk-play";
    // The process id is written to a temporary file and renamed, so the test never reads a
    // half-written number. mv and sleep need full paths because PATH holds only the test folder,
    // and exec keeps the id, so the recorded process is the one sleeping.
    std::ofstream(script) << "#!/bin/sh\necho $$ > '" << pidFile << ".tmp'\n/bin/mv '" << pidFile << ".tmp' '" << pidFile
                          << "'\nexec /bin/sleep 30\n";
    chmod(script.c_str(), 0755);
    ASSERT_TRUE(::PlaySoundW(L"MenuPopup", nullptr, SND_ALIAS | SND_ASYNC));
    pid_t pid = 0;
    for (int i = 0; i < 200 && pid == 0; ++i) {
        // A file that is absent leaves pid at 0, which means "try again".
        std::ifstream(pidFile) >> pid;
        if (pid == 0) usleep(10000);
    }
    ASSERT_NE(pid, 0);
    EXPECT_FALSE(::PlaySoundW(L"MenuCommand", nullptr, SND_ALIAS | SND_NOSTOP)) << "one is playing";
    EXPECT_TRUE(::PlaySoundW(nullptr, nullptr, SND_PURGE));
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        // Signal 0 sends nothing and only asks whether the process exists. One that has ended but
        // was not yet reaped still counts as existing. The wait is about two seconds, far less
        // than the 30 the player sleeps, so it cannot pass by running out.
        gone = kill(pid, 0) != 0;
        if (!gone) usleep(10000);
    }
    EXPECT_TRUE(gone) << "the player still runs";
}

}  // namespace
