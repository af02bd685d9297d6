// The store on disk: where it lives, persistence, the stored bytes, several
// processes at once, and damaged, locked or unreadable files.
#include "registry/registry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// mkdtemp replaces the X's in the buffer it is given, so the template goes into a writable vector
// and the finished name is read back from there. An unset or empty TMPDIR falls back to /tmp.
std::string makeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/taviro-reg-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    // The vector was filled from the string's characters alone, so the terminator that mkdtemp
    // needs is added by hand.
    buf.push_back(0);
    EXPECT_NE(nullptr, mkdtemp(buf.data()));
    return buf.data();
}

// Reads the raw bytes, NULs included. A file that cannot be opened gives an empty vector, the same
// as an empty file.
std::vector<char> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Replaces the whole content. Inserting a std::string writes size() bytes, so NULs inside it reach
// the file too.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// Gives each test its own folder and database file. The store and its timeout are set through
// calls that take no handle, so they hold for the whole process: a test that changes them affects
// what follows until SetUp sets them again.
class RegistryStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir();
        db = dir + "/registry.db";
        TavRegistrySetStore(db.c_str());
        // Long enough for writers that queue behind each other; the tests about a held store lower
        // it for themselves.
        TavRegistrySetBusyTimeout(10000);
    }
    void TearDown() override {
        // Moves off the file first, so that no connection is open on it when its folder is
        // removed.
        TavRegistrySetStore(":memory:");
        // A test that stops early can leave a file without permissions, hence the chmod. The
        // semicolon lets rm run even when chmod fails, and the status checked is that of rm, the
        // last command.
        std::string cmd = "chmod -R u+rwx '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'";
        EXPECT_EQ(0, std::system(cmd.c_str()));
    }
    // Creates the key with any missing parents, sets the value and returns the first error met.
    // The key is closed whether or not the value could be set, so repeated calls hold no handles.
    static LSTATUS writeDword(const wchar_t* path, const wchar_t* name, DWORD v) {
        HKEY k = nullptr;
        LSTATUS e = RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
        if (e) return e;
        e = RegSetValueExW(k, name, 0, REG_DWORD, (const BYTE*)&v, sizeof v);
        RegCloseKey(k);
        return e;
    }
    // Opens a fresh handle for each read, so the answer comes from the store and not from a handle
    // the test kept. When the key does not open, v keeps the caller's value.
    static LSTATUS readDword(const wchar_t* path, const wchar_t* name, DWORD& v) {
        HKEY k = nullptr;
        LSTATUS e = RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &k);
        if (e) return e;
        DWORD cb = sizeof v;
        e = RegQueryValueExW(k, name, nullptr, nullptr, (LPBYTE)&v, &cb);
        RegCloseKey(k);
        return e;
    }
    std::string dir, db;
};

TEST_F(RegistryStore, DefaultLocationFollowsTheEnvironment) {
    const char* saved = std::getenv("TAVIRO_REGISTRY");
    // Copied at once: the pointer from getenv may no longer be valid after the setenv and unsetenv
    // calls below.
    std::string savedValue = saved ? saved : "";
    unsetenv("TAVIRO_REGISTRY");
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    // A null path selects the default location. The test calls this again after it changes the
    // environment, so that the new setting is picked up.
    TavRegistrySetStore(nullptr);
    std::string expected = dir + "/config/taviro/registry.db";
    EXPECT_EQ(expected, TavRegistryStorePath());
    EXPECT_EQ(ERROR_SUCCESS, writeDword(L"Software\\Loc", L"v", 1));  // folders are created
    struct stat st;
    EXPECT_EQ(0, stat(expected.c_str(), &st));

    // XDG_CONFIG_HOME is still set here, so this also shows that TAVIRO_REGISTRY wins over it.
    setenv("TAVIRO_REGISTRY", db.c_str(), 1);
    TavRegistrySetStore(nullptr);
    EXPECT_EQ(db, TavRegistryStorePath());
    DWORD v = 0;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, readDword(L"Software\\Loc", L"v", v));  // another store
    // The environment belongs to the process, so later tests would see the change. Unset and set
    // are told apart by the saved pointer, as both could give an empty savedValue.
    if (saved) setenv("TAVIRO_REGISTRY", savedValue.c_str(), 1);
    else unsetenv("TAVIRO_REGISTRY");
}

TEST_F(RegistryStore, ValuesPersistAndAreStoredAsThePlatformStoresThem) {
    HKEY k = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\Persist", &k));
    // Three wchar_t here, one each for the letter, the accented letter and the emoji; with the NUL
    // that makes the 4 characters expected from the query below.
    const std::wstring text = L"Aé\U0001F600";
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(k, L"Text", 0, REG_SZ, (const BYTE*)text.c_str(),
                                            (DWORD)((text.size() + 1) * sizeof(TCHAR))));
    DWORD d = 0x11223344;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(k, L"Number", 0, REG_DWORD, (const BYTE*)&d, 4));
    RegCloseKey(k);

    TavRegistrySetStore(db.c_str());  // closes the connection: the next access reopens the file
    DWORD v = 0;
    ASSERT_EQ(ERROR_SUCCESS, readDword(L"Software\\Persist", L"Number", v));
    EXPECT_EQ(0x11223344u, v);
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyW(HKEY_CURRENT_USER, L"Software\\Persist", &k));
    wchar_t buf[8] = {};
    DWORD cb = sizeof buf;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(k, L"Text", nullptr, nullptr, (LPBYTE)buf, &cb));
    EXPECT_EQ(text, buf);
    EXPECT_EQ(4 * sizeof(TCHAR), cb);
    RegCloseKey(k);

    // In the file: UTF-16LE with a surrogate pair and the NUL; the DWORD as its 4 bytes.
    TavRegistrySetStore(":memory:");
    sqlite3* raw = nullptr;
    // Opened with SQLite directly and read-only, so the check sees the stored bytes without the
    // registry code converting them back.
    ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr));
    sqlite3_stmt* s = nullptr;
    // Rowid order is the order of insertion here, so row 0 is "Text" and row 1 is "Number".
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(raw, "SELECT type, data FROM value ORDER BY rowid", -1, &s, nullptr));
    std::vector<std::vector<unsigned char>> rows;
    std::vector<int> types;
    while (sqlite3_step(s) == SQLITE_ROW) {
        types.push_back(sqlite3_column_int(s, 0));
        auto p = (const unsigned char*)sqlite3_column_blob(s, 1);
        // Copied before the next step, because SQLite's blob pointer is valid only until the
        // statement moves on.
        rows.emplace_back(p, p + sqlite3_column_bytes(s, 1));
    }
    sqlite3_finalize(s);
    sqlite3_close(raw);
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(REG_SZ, types[0]);
    // Ten bytes: 2 for A, 2 for U+00E9, 4 for the emoji and 2 for the NUL. U+1F600 less 0x10000 is
    // 0xF600; its upper ten bits give 0xD83D and its lower ten 0xDE00, each stored low byte first.
    EXPECT_EQ((std::vector<unsigned char>{'A', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}), rows[0]);
    EXPECT_EQ(REG_DWORD, types[1]);
    EXPECT_EQ((std::vector<unsigned char>{0x44, 0x33, 0x22, 0x11}), rows[1]);
}

TEST_F(RegistryStore, ProcessesWritingAtOnceLoseNothing) {
    constexpr int kChildren = 4, kWrites = 60;
    // Leaves no connection open at the fork. An SQLite connection must not be used on both sides
    // of one, so each process opens its own at its first write.
    TavRegistrySetStore(db.c_str());
    std::vector<pid_t> pids;
    for (int c = 0; c < kChildren; ++c) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int bad = 0;
            for (int i = 0; i < kWrites; ++i) {
                wchar_t own[64], name[32];
                // One key belongs to this child alone and the other is shared by the children, so
                // the test covers writes to separate keys as well as to one key. Shared names
                // carry both c and i, so no two writes there hit the same value.
                swprintf(own, 64, L"Software\\Conc\\Child%d", c);
                swprintf(name, 32, L"c%d_%d", c, i);
                for (LSTATUS e : {writeDword(own, L"last", (DWORD)i),
                                  writeDword(L"Software\\Conc\\Shared", name, (DWORD)(c * 1000 + i))})
                    if (e != ERROR_SUCCESS) {
                        std::fprintf(stderr, "writer %d, write %d: error %ld\n", c, i, (long)e);
                        ++bad;
                    }
            }
            // Leaves without returning into the test framework; otherwise the child would run
            // TearDown as well and remove the folder the others are still using.
            _exit(bad ? 1 : 0);
        }
        pids.push_back(pid);
    }
    // The parent writes too, through its own connection.
    for (int i = 0; i < kWrites; ++i) EXPECT_EQ(ERROR_SUCCESS, writeDword(L"Software\\Conc\\Parent", L"v", i));
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HKEY shared = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Conc\\Shared", 0, KEY_READ, &shared));
    DWORD values = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(shared, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                              nullptr, nullptr, nullptr, nullptr));
    // 4 children with 60 names each make 240 values; a smaller count means that a write reported
    // as successful was lost.
    EXPECT_EQ((DWORD)(kChildren * kWrites), values);
    RegCloseKey(shared);
    for (int c = 0; c < kChildren; ++c) {
        wchar_t own[64], name[32];
        swprintf(own, 64, L"Software\\Conc\\Child%d", c);
        DWORD v = 0;
        EXPECT_EQ(ERROR_SUCCESS, readDword(own, L"last", v));
        // Each child writes 0 to 59 in order, so the last value to stay is 59.
        EXPECT_EQ((DWORD)kWrites - 1, v);
        swprintf(name, 32, L"c%d_%d", c, kWrites - 1);
        EXPECT_EQ(ERROR_SUCCESS, readDword(L"Software\\Conc\\Shared", name, v));
        // For child 3 this is the value c3_59, holding 3 * 1000 + 59 = 3059.
        EXPECT_EQ((DWORD)(c * 1000 + kWrites - 1), v);
    }
}

// The parent keeps one handle open all the time and has already run its queries when the child
// changes the store. A result or read position kept from the first round would show up as old data
// in the second.
TEST_F(RegistryStore, RepeatedReadsSeeWhatAnotherProcessChangedBetweenThem) {
    HKEY k = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\Seen", &k));
    for (const wchar_t* sub : {L"b", L"c"}) {
        HKEY s = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyW(k, sub, &s));
        RegCloseKey(s);
    }
    DWORD v = 1, cb = sizeof v;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(k, L"v", 0, REG_DWORD, (const BYTE*)&v, sizeof v));
    auto keys = [&] {
        std::vector<std::wstring> out;
        wchar_t name[16];
        LSTATUS rc;
        // The loop ends on any error, so the check after it tells a real end of the list from a
        // failure halfway.
        for (DWORD i = 0; (rc = RegEnumKeyW(k, i, name, 16)) == ERROR_SUCCESS; ++i) out.push_back(name);
        EXPECT_EQ(ERROR_NO_MORE_ITEMS, rc);
        return out;
    };
    auto valueNames = [&] {
        std::vector<std::wstring> out;
        wchar_t name[16];
        DWORD cch;
        // The call replaces cch with the length of the name, so the capacity of 16 is put back
        // before each step.
        for (DWORD i = 0; cch = 16, RegEnumValueW(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr) == 0; ++i)
            out.push_back(name);
        return out;
    };
    // Every query once, so that the next ones run again what was run here.
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(k, L"v", nullptr, nullptr, (LPBYTE)&v, &cb));
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"c"}), keys());
    EXPECT_EQ((std::vector<std::wstring>{L"v"}), valueNames());

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        HKEY c = nullptr;
        // The child counts its failures and reports them by exit code, since a failed expectation
        // in its own copy of the process would not reach the parent.
        int bad = RegOpenKeyW(HKEY_CURRENT_USER, L"Software\\Seen", &c) != ERROR_SUCCESS;
        DWORD two = 2;
        bad += RegSetValueExW(c, L"v", 0, REG_DWORD, (const BYTE*)&two, sizeof two) != ERROR_SUCCESS;
        bad += RegSetValueExW(c, L"w", 0, REG_DWORD, (const BYTE*)&two, sizeof two) != ERROR_SUCCESS;
        bad += RegDeleteKeyW(c, L"c") != ERROR_SUCCESS;
        HKEY a = nullptr;
        bad += RegCreateKeyW(c, L"a", &a) != ERROR_SUCCESS;
        _exit(bad ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The size is both input and output, so it is set again before the same query is repeated.
    cb = sizeof v;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(k, L"v", nullptr, nullptr, (LPBYTE)&v, &cb));
    EXPECT_EQ(2u, v);
    // The child removed c and added a, so b and c have become a and b: one change ahead of the old
    // first entry, one behind it.
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b"}), keys());
    EXPECT_EQ((std::vector<std::wstring>{L"v", L"w"}), valueNames());
    // The parent's own writes still go through afterwards.
    v = 3;
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(k, L"v", 0, REG_DWORD, (const BYTE*)&v, sizeof v));
    EXPECT_EQ(ERROR_SUCCESS, readDword(L"Software\\Seen", L"v", v));
    EXPECT_EQ(3u, v);
    RegCloseKey(k);
}

TEST_F(RegistryStore, DamagedFilesGiveErrorsAndAreLeftAlone) {
    // The first case is a full block without SQLite's signature. The second has the 16 signature
    // bytes and only two more, so the header breaks off.
    struct Case {
        const char* what;
        // A std::string built with a length, as the second case contains NULs that would end a C
        // string.
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(4096, '\x5A')},
        {"truncated header", std::string("SQLite format 3\0\x10\x00", 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(db, c.bytes);
        // Set again for each case, so that the new content is met by a new connection and nothing
        // carries over from the case before.
        TavRegistrySetStore(db.c_str());
        HKEY k = nullptr;
        LSTATUS e = RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &k);
        // Either code will do, as it depends on how far SQLite gets before it notices the damage.
        // Opening, writing and counting are each tried, because a write is the call most tempted
        // to create a new store.
        EXPECT_TRUE(e == ERROR_BADDB || e == ERROR_REGISTRY_CORRUPT) << e;
        DWORD v = 1;
        e = RegSetValueExW(HKEY_CURRENT_USER, L"v", 0, REG_DWORD, (const BYTE*)&v, 4);
        EXPECT_TRUE(e == ERROR_BADDB || e == ERROR_REGISTRY_CORRUPT) << e;
        e = RegQueryInfoKeyW(HKEY_CURRENT_USER, nullptr, nullptr, nullptr, &v, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr);
        EXPECT_TRUE(e == ERROR_BADDB || e == ERROR_REGISTRY_CORRUPT) << e;
        std::vector<char> after = readFile(db);
        EXPECT_EQ(c.bytes, std::string(after.begin(), after.end()));  // not deleted, not recreated
    }

    // Another program's SQLite database is not taken over.
    std::remove(db.c_str());
    sqlite3* raw = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(db.c_str(), &raw));
    // A sound SQLite file with a foreign table, so the refusal must come from looking at the
    // content and not from an SQLite error.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(raw, "CREATE TABLE notes(x)", nullptr, nullptr, nullptr));
    sqlite3_close(raw);
    TavRegistrySetStore(db.c_str());
    EXPECT_EQ(ERROR_BADDB, writeDword(L"Software\\X", L"v", 1));

    // A store whose pages were damaged after it was written: errors, never a crash.
    std::remove(db.c_str());
    TavRegistrySetStore(db.c_str());
    // Enough keys to fill the file well past the 8192 bytes asserted below, so there is plenty to
    // damage behind the first 4096.
    for (int i = 0; i < 200; ++i) {
        wchar_t path[64];
        swprintf(path, 64, L"Software\\Many\\Key%03d", i);
        ASSERT_EQ(ERROR_SUCCESS, writeDword(path, L"value with a longer name", (DWORD)i));
    }
    // Closes the file, so that its content is complete when read and no connection is open while
    // the bytes change.
    TavRegistrySetStore(":memory:");
    std::vector<char> bytes = readFile(db);
    ASSERT_GT(bytes.size(), 8192u);
    // The first 4096 bytes stay, and with them SQLite's header. The file still looks like a
    // database and the damage is met only when the content is read.
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = (char)0xA5;
    writeFile(db, std::string(bytes.begin(), bytes.end()));
    TavRegistrySetStore(db.c_str());
    HKEY many = nullptr;
    LSTATUS e = RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Many", 0, KEY_READ, &many);
    // The open may already fail, or succeed without touching a damaged part. In that case the
    // count has to walk the subkeys, and its result is the one judged.
    if (e == ERROR_SUCCESS) {
        DWORD subKeys = 0;
        e = RegQueryInfoKeyW(many, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr);
        RegCloseKey(many);
    }
    EXPECT_TRUE(e == ERROR_REGISTRY_CORRUPT || e == ERROR_BADDB) << e;
}

TEST_F(RegistryStore, UnreadableStoreGivesErrorsUntilRepaired) {
    ASSERT_EQ(ERROR_SUCCESS, writeDword(L"Software\\Perm", L"v", 7));
    // Drops the connection made by the write above, so that the next access has to open the file
    // under its new permissions.
    TavRegistrySetStore(db.c_str());
    DWORD v = 0;
    if (geteuid() != 0) {
        ASSERT_EQ(0, chmod(db.c_str(), 0));
        EXPECT_EQ(ERROR_ACCESS_DENIED, readDword(L"Software\\Perm", L"v", v));
        EXPECT_EQ(ERROR_ACCESS_DENIED, writeDword(L"Software\\Perm", L"v", 8));
        // Readable but not writable: reads work, writes are refused.
        ASSERT_EQ(0, chmod(db.c_str(), 0444));
        TavRegistrySetStore(db.c_str());
        EXPECT_EQ(ERROR_SUCCESS, readDword(L"Software\\Perm", L"v", v));
        // Still 7: the write of 8 tried while the file was closed to everyone has left no trace.
        EXPECT_EQ(7u, v);
        EXPECT_EQ(ERROR_ACCESS_DENIED, writeDword(L"Software\\Perm", L"v", 8));
        // No new TavRegistrySetStore follows. The read and write at the end must recover by
        // themselves, though the last connection could only read.
        ASSERT_EQ(0, chmod(db.c_str(), 0600));
    } else {
        // Permissions do not hold for root: a folder in place of the file instead.
        std::string other = dir + "/folder.db";
        ASSERT_EQ(0, mkdir(other.c_str(), 0700));
        TavRegistrySetStore(other.c_str());
        // SQLite cannot open a folder as a database. The same cause is reported as CANTREAD to a
        // reader and CANTWRITE to a writer.
        EXPECT_EQ(ERROR_CANTREAD, readDword(L"Software\\Perm", L"v", v));
        EXPECT_EQ(ERROR_CANTWRITE, writeDword(L"Software\\Perm", L"v", 8));
        // A root that would otherwise count as empty must report the failure too, and not answer
        // zero subkeys.
        EXPECT_EQ(ERROR_CANTREAD, RegQueryInfoKeyW(HKEY_LOCAL_MACHINE, nullptr, nullptr, nullptr, &v, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, nullptr, nullptr));
        TavRegistrySetStore(db.c_str());
    }
    // A failure is not remembered: once the file is usable, so is the store.
    v = 0;
    EXPECT_EQ(ERROR_SUCCESS, readDword(L"Software\\Perm", L"v", v));
    EXPECT_EQ(7u, v);
    EXPECT_EQ(ERROR_SUCCESS, writeDword(L"Software\\Perm", L"v", 8));
}

// A store whose first use finds it held by another process waits and tries
// again as every write does: it opens the file anew for each try.
TEST_F(RegistryStore, AStoreHeldAtItsFirstUseIsTriedAgainLikeAnyWrite) {
    // The pipe orders the two processes: the parent starts its write only after the child has the
    // lock and is watching.
    int held[2];
    ASSERT_EQ(0, pipe(held));
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Holds the store until the writer opens it a second time (10 s at most).
        sqlite3* other = nullptr;
        // The watch is added after the child has opened the file itself, so only opens by others
        // are counted, and the file exists by then.
        int watch = inotify_init1(IN_NONBLOCK);
        if (sqlite3_open(db.c_str(), &other) != SQLITE_OK ||
            sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK || watch < 0 ||
            inotify_add_watch(watch, db.c_str(), IN_OPEN) < 0)
            _exit(2);
        if (write(held[1], "h", 1) != 1) _exit(2);
        int opens = 0;
        // 200 polls of 50 ms make the limit of 10 s.
        for (int waited = 0; opens < 2 && waited < 200; ++waited) {
            pollfd p{watch, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            // Events are read through a cast pointer, so the buffer needs the alignment of the
            // struct.
            alignas(inotify_event) char buf[4096];
            ssize_t n = read(watch, buf, sizeof buf);
            // One read can deliver several events, so all are walked; a failed read gives -1 and
            // skips the loop.
            for (ssize_t at = 0; at < n;) {
                auto* ev = reinterpret_cast<inotify_event*>(buf + at);
                opens += (ev->mask & IN_OPEN) != 0;
                // Events vary in size: the fixed part is followed by len bytes of name.
                at += (ssize_t)(sizeof(inotify_event) + ev->len);
            }
        }
        _exit(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 3);
    }
    char c = 0;
    ASSERT_EQ(1, read(held[0], &c, 1));
    TavRegistrySetBusyTimeout(1000);
    // The lock goes at the second open. A writer that merely waited on its first connection would
    // be waiting for a holder that waits for it.
    EXPECT_EQ(ERROR_SUCCESS, writeDword(L"Software\\First", L"v", 7));
    int status = 0;
    ASSERT_EQ(holder, waitpid(holder, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(held[0]);
    close(held[1]);
    DWORD v = 0;
    EXPECT_EQ(ERROR_SUCCESS, readDword(L"Software\\First", L"v", v));
    EXPECT_EQ(7u, v);
}

TEST_F(RegistryStore, LockedStoreGivesErrorsAfterWaiting) {
    ASSERT_EQ(ERROR_SUCCESS, writeDword(L"Software\\Lock", L"v", 1));
    sqlite3* other = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(db.c_str(), &other));
    // The exclusive transaction shuts out readers here as well as writers, so both calls below run
    // into it.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr));
    // Short, because both calls are meant to use up their wait and fail.
    TavRegistrySetBusyTimeout(50);
    DWORD v = 0;
    EXPECT_EQ(ERROR_CANTWRITE, writeDword(L"Software\\Lock", L"v", 2));
    EXPECT_EQ(ERROR_CANTREAD, readDword(L"Software\\Lock", L"v", v));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(other);
    // Works again with no new TavRegistrySetStore: the timeouts have left the store usable.
    EXPECT_EQ(ERROR_SUCCESS, writeDword(L"Software\\Lock", L"v", 3));
    EXPECT_EQ(ERROR_SUCCESS, readDword(L"Software\\Lock", L"v", v));
    EXPECT_EQ(3u, v);
}

}  // namespace
