// Reading and writing one value through the registry against the same work
// on SQLite directly, with statements prepared once.
//
//   bench_registry_value_access_bench [--count N] [--file]
//
// Each round sets a DWORD value N times (RegSetValueEx) and reads it N times
// (RegQueryValueEx) on an open key; the baseline does the same row with one
// prepared insert-or-update and one prepared select on a connection of its
// own, each in its own transaction as the registry's are. Both stores are in
// memory, or files in a temporary folder with --file. Prints the median of
// each over the rounds, timed in turns, and the ratios.
#include "registry/registry.h"
#include "bench/BenchTiming.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

struct Direct {
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* get = nullptr;

    bool open(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
        if (sqlite3_exec(db,
                         "CREATE TABLE value(key INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL,"
                         " type INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(key, fold))",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        return sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db,
                                  "INSERT INTO value(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)"
                                  " ON CONFLICT(key, fold) DO UPDATE SET type=excluded.type, data=excluded.data",
                                  -1, &put, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "SELECT type, data FROM value WHERE key=? AND fold=?", -1, &get, nullptr) ==
                   SQLITE_OK;
    }
    ~Direct() {
        for (sqlite3_stmt* s : {begin, commit, put, get}) sqlite3_finalize(s);
        sqlite3_close(db);
    }
    static bool run(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    bool write(DWORD v) {
        bool ok = run(begin);
        sqlite3_bind_int64(put, 1, 5);
        sqlite3_bind_text(put, 2, "Count", 5, SQLITE_TRANSIENT);
        sqlite3_bind_text(put, 3, "COUNT", 5, SQLITE_TRANSIENT);
        sqlite3_bind_int64(put, 4, REG_DWORD);
        sqlite3_bind_blob(put, 5, &v, sizeof v, SQLITE_TRANSIENT);
        ok = run(put) && ok;
        return run(commit) && ok;
    }
    bool read(DWORD& v) {
        bool ok = run(begin);
        sqlite3_bind_int64(get, 1, 5);
        sqlite3_bind_text(get, 2, "COUNT", 5, SQLITE_TRANSIENT);
        ok = sqlite3_step(get) == SQLITE_ROW && sqlite3_column_bytes(get, 1) == sizeof v && ok;
        if (ok) std::memcpy(&v, sqlite3_column_blob(get, 1), sizeof v);
        sqlite3_reset(get);
        return run(commit) && ok;
    }
};

}  // namespace

int main(int argc, char** argv) {
    int n = 2000, rounds = 7;
    bool file = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) n = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--file") == 0) file = true;
    }
    char folder[] = "/tmp/taviro-regbench-XXXXXX";
    if (file && !mkdtemp(folder)) return 1;
    const std::string regPath = file ? std::string(folder) + "/registry.db" : ":memory:";
    const std::string directPath = file ? std::string(folder) + "/direct.db" : ":memory:";

    TavRegistrySetStore(regPath.c_str());
    HKEY k = nullptr;
    if (RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\Bench\\Values", &k) != ERROR_SUCCESS) return 1;
    Direct direct;
    if (!direct.open(directPath)) return 1;

    bool failed = false;
    DWORD sink = 0;
    auto regWrites = [&] {
        for (int i = 0; i < n; ++i)
            failed |= RegSetValueExW(k, L"Count", 0, REG_DWORD, (const BYTE*)&i, sizeof i) != ERROR_SUCCESS;
    };
    auto regReads = [&] {
        for (int i = 0; i < n; ++i) {
            DWORD v = 0, cb = sizeof v;
            failed |= RegQueryValueExW(k, L"Count", nullptr, nullptr, (LPBYTE)&v, &cb) != ERROR_SUCCESS;
            sink += v;
        }
    };
    auto directWrites = [&] {
        for (int i = 0; i < n; ++i) failed |= !direct.write((DWORD)i);
    };
    auto directReads = [&] {
        for (int i = 0; i < n; ++i) {
            DWORD v = 0;
            failed |= !direct.read(v);
            sink += v;
        }
    };
    regWrites();  // warm both
    directWrites();
    auto [rw, dw] = benchtiming::MedianPairMs(rounds, regWrites, directWrites);
    auto [rr, dr] = benchtiming::MedianPairMs(rounds, regReads, directReads);
    RegCloseKey(k);
    TavRegistrySetStore(":memory:");
    if (file) {
        unlink(regPath.c_str());
        unlink(directPath.c_str());
        rmdir(folder);
    }
    if (failed) {
        std::fprintf(stderr, "an access failed\n");
        return 1;
    }
    const double us = 1000.0 / n;
    std::printf("%s store, %d accesses per round (checksum %u)\n", file ? "file" : "memory", n, (unsigned)sink);
    std::printf("writes: registry %.2f us, direct %.2f us, ratio %.2f\n", rw * us, dw * us, rw / dw);
    std::printf("reads:  registry %.2f us, direct %.2f us, ratio %.2f\n", rr * us, dr * us, rr / dr);
    return 0;
}
