// The registry kept in SQLite.
//
// Tables: key(id, parent, name, fold, class, written) with one row per key
// (the predefined roots have fixed ids and parent 0) and value(key, name,
// fold, type, data). `fold` is the upper-cased name: names compare without
// case and keep the case they were created with. Subkeys enumerate in the
// order of their folded names, values in the order they were first set.
// String values are stored as UTF-16LE.

#include "registry/registry.h"

#include "core/unicode.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <locale.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>
#include <wctype.h>

namespace {

// Implements the registry calls on one SQLite connection per process. A typical call takes the
// lock of the single Registry object, turns its HKEY into a key id with access rights through
// resolve, and hands its database work as a body to transact. transact opens the store on first
// use, wraps the body in a transaction and repeats it when another process holds the store. Inside
// a body, SQL goes through Stmt, and errors leave as a thrown Fail that becomes an LSTATUS.
// Results reach the caller's buffers only after the commit.
constexpr int kApplicationId = 0x54415652;  // "TAVR"
constexpr int kSchemaVersion = 1;
constexpr int kAttempts = 4;  // after the busy time-out of each

// initSchema writes these ids into the store, and RegDeleteKeyW takes any id up to kUsers for a
// root, so renumbering them would break existing stores.
enum RootId : sqlite3_int64 { kClassesRoot = 1, kCurrentUser = 2, kLocalMachine = 3, kUsers = 4 };

// ---------------------------------------------------------------- text
std::string toUtf8(const std::wstring& s) {
    std::string out;
    out.reserve(s.size());
    // Each wchar_t is a whole code point, so there are no surrogate pairs to join.
    for (wchar_t wc : s) TavAppendUtf8(out, (uint32_t)wc);
    return out;
}

// Lenient: a byte that does not start a valid sequence stands for itself.
std::wstring fromUtf8(const unsigned char* p, size_t n) {
    std::wstring out;
    size_t i = 0;
    while (i < n) {
        unsigned char b = p[i];
        // The leading bits give the length of the sequence; 0 marks a byte that cannot start one.
        // For C3 A9, C3 >> 5 is 6, so two bytes; C3 & 1F is 3, and 3 << 6 | 29 gives E9.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the data is treated like a bad byte, which also keeps
        // p[i + k] inside the buffer.
        if (len == 0 || i + len > n) {
            out += (wchar_t)b;
            ++i;
            continue;
        }
        uint32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        // Only the first byte is consumed, so a valid character right after a damaged one is still
        // decoded.
        if (!ok) {
            out += (wchar_t)b;
            ++i;
            continue;
        }
        out += (wchar_t)c;
        i += len;
    }
    return out;
}

locale_t foldLocale() {
    // A fixed locale keeps the folding independent of setlocale. It is looked up once, under two
    // spellings; when the system has neither it is null and fold changes ASCII letters only.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
        if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", (locale_t)0);
        return l;
    }();
    return loc;
}

// The result is stored in the fold columns and compared there by SQL, so writes and lookups must
// both go through this function. Changing the mapping would make names already stored under the
// old one impossible to find.
std::wstring fold(const std::wstring& s) {
    std::wstring out(s);
    locale_t loc = foldLocale();
    for (auto& c : out) {
        if (c < 0x80) {
            if (c >= L'a' && c <= L'z') c = (wchar_t)(c - 32);
        } else if (loc) {
            c = (wchar_t)towupper_l((wint_t)c, loc);
        }
    }
    return out;
}

bool isStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

sqlite3_int64 fileTimeNow() {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    // FILETIME counts steps of 100 ns from the year 1601 while the clock counts from 1970; the
    // constant is the distance between the two in such steps.
    return (sqlite3_int64)(ns / 100) + 116444736000000000LL;
}

void putFileTime(PFILETIME ft, sqlite3_int64 t) {
    if (!ft) return;
    // The 64-bit time is split into halves: 0x100000002 gives low 2 and high 1.
    ft->dwLowDateTime = (DWORD)((uint64_t)t & 0xFFFFFFFFu);
    ft->dwHighDateTime = (DWORD)((uint64_t)t >> 32);
}

// ---------------------------------------------------------------- state
struct Handle {
    // Only the row id is held, so a key can be deleted behind an open handle; its row is then
    // missing and calls that look for it answer ERROR_KEY_DELETED.
    sqlite3_int64 id;
    DWORD access;
    // Copied from the parent handle on each open or create, so keys below a read-only root stay
    // unwritable whatever access was asked for.
    bool readOnlyRoot;
};

// A prepared statement of the open connection; `busy` while a Stmt holds it.
struct CachedStmt {
    sqlite3_stmt* stmt = nullptr;
    bool busy = false;
};

// The fields are read and changed under mu. The connection is opened with SQLITE_OPEN_NOMUTEX, so
// mu is also what keeps two threads from using it at once.
struct Registry {
    std::mutex mu;
    bool pathChosen = false;
    std::string path;
    sqlite3* db = nullptr;
    // The keys are views, so the SQL text must outlive the map. A Stmt keeps a pointer to its
    // CachedStmt, which stays valid while the map grows because unordered_map does not move its
    // elements.
    std::unordered_map<std::string_view, CachedStmt> stmts;  // of db, by their SQL text (literals)
    unsigned forks = 0;  // forkCount() when db was opened
    std::vector<sqlite3*> inherited;  // connections of a parent process, never used again
    std::unordered_map<uintptr_t, Handle> handles;
    // Values only count upwards and are not reset when TavRegistrySetStore empties the table, so a
    // stale handle fails instead of naming another key.
    uintptr_t next = 0x1000;
    int busyMs = 10000;
};

// Forks of this process's ancestors so far, counted in each child: a
// connection opened at another count was inherited. Cheaper than asking the
// kernel for the process id at every access.
std::atomic<unsigned> g_forks{0};

unsigned forkCount() { return g_forks.load(std::memory_order_relaxed); }

Registry& reg() {
    static Registry* r = [] {
        // The hook is registered before a connection can exist, since r is reached only through
        // reg(). A fork after opening therefore always changes the count in the child.
        pthread_atfork(nullptr, nullptr, [] { g_forks.fetch_add(1, std::memory_order_relaxed); });
        return new Registry;  // lives until exit, also for late callers
    }();
    return *r;
}

// Whether db is a connection of this process, not one inherited across fork.
bool ownDb(const Registry& r) { return r.db && r.forks == forkCount(); }

std::string defaultPath() {
    // A variable that is set but empty counts as unset here and below. Without a usable HOME the
    // store lands under .config in the current directory.
    if (const char* e = std::getenv("TAVIRO_REGISTRY"); e && *e) return e;
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        base = x;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/taviro/registry.db";
}

const std::string& storePath(Registry& r) {
    // The environment is read once and the answer kept; later changes to it have no effect until
    // TavRegistrySetStore(NULL) drops the choice.
    if (!r.pathChosen) {
        r.path = defaultPath();
        r.pathChosen = true;
    }
    return r.path;
}

bool makeDirs(const std::string& dir) {
    if (dir.empty()) return true;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = dir.find_last_of('/');
    // Parents are made first. For /a/b/c with only /a present, the recursion goes up to /a, finds
    // it, and creates /a/b and then /a/b/c on the way back.
    if (slash != std::string::npos && slash > 0 && !makeDirs(dir.substr(0, slash))) return false;
    // Another process may create the same directory between the stat and the mkdir, so EEXIST
    // counts as success.
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

LSTATUS mapError(sqlite3* db, int rc, bool write) {
    // The low byte is the primary result code, so extended codes fall into the same case. A lock
    // held past the wait ends in default, where write picks the answer.
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return ERROR_SUCCESS;
    case SQLITE_NOTADB:
        return ERROR_BADDB;
    case SQLITE_CORRUPT:
        return ERROR_REGISTRY_CORRUPT;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ERROR_ACCESS_DENIED;
    case SQLITE_CANTOPEN: {
        // SQLite has one code for a failed open; the system's errno tells missing permission from
        // other causes.
        int e = db ? sqlite3_system_errno(db) : 0;
        if (e == EACCES || e == EPERM || e == EROFS) return ERROR_ACCESS_DENIED;
        return write ? ERROR_CANTWRITE : ERROR_CANTREAD;
    }
    case SQLITE_IOERR:
        return ERROR_REGISTRY_IO_FAILED;
    case SQLITE_NOMEM:
        return ERROR_OUTOFMEMORY;
    default:
        return write ? ERROR_CANTWRITE : ERROR_CANTREAD;
    }
}

// Closes the connection of this process with the statements prepared on it.
void closeDb(Registry& r) {
    // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones and
    // would leave it open.
    for (auto& [sql, c] : r.stmts) sqlite3_finalize(c.stmt);
    r.stmts.clear();
    sqlite3_close(r.db);
    r.db = nullptr;
}

// Leaves a connection inherited across fork untouched, statements included:
// it must not be used by two processes.
void dropInherited(Registry& r) {
    r.inherited.push_back(r.db);
    // This only forgets the statements; finalizing them would touch the parent's connection. With
    // db null, the next ensureOpen opens a new one.
    r.stmts.clear();
    r.db = nullptr;
}

// ---------------------------------------------------------------- statements
// A statement of the open connection is prepared on its first use and kept:
// it is reset and its bindings cleared when the Stmt goes, and bound afresh by
// the next one, so each use reads what is committed at that time. A statement
// whose SQL is in use already (or of a connection not open yet) is prepared
// for this use only. SQL given here must be a string literal.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) {
        Registry& r = reg();
        // ensureOpen sets r.db only after initSchema has succeeded, so statements of the setup
        // never enter the cache and cannot outlive a connection that is closed on failure.
        if (db == r.db) {
            CachedStmt& c = r.stmts[std::string_view(sql)];
            if (!c.busy) {
                // When preparing fails, s_ stays null and rc_ keeps the error. Binds then do
                // nothing and step() returns rc_, so a caller may check at either place; the next
                // use of this SQL tries to prepare it again.
                if (!c.stmt) rc_ = sqlite3_prepare_v2(db, sql, -1, &c.stmt, nullptr);
                if (c.stmt) {
                    c.busy = true;
                    cached_ = &c;
                    s_ = c.stmt;
                }
                return;
            }
        }
        rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr);
    }
    ~Stmt() {
        if (!cached_) {
            sqlite3_finalize(s_);
            return;
        }
        // A query left on a row would keep its read going past the COMMIT, so it is reset as soon
        // as its scope ends. Clearing the bindings also frees the copied text and blobs.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        cached_->busy = false;
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    int prepared() const { return rc_; }
    Stmt& bind(int i, sqlite3_int64 v) {
        if (s_) sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Stmt& bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because callers pass
        // temporaries such as toUtf8(...) that are gone before step().
        if (s_) sqlite3_bind_text(s_, i, v.data(), (int)v.size(), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& bindBlob(int i, const void* p, size_t n) {
        // A null pointer would bind SQL NULL, which the NOT NULL data column refuses, so a value
        // of zero bytes is bound with a non-null pointer.
        if (s_) sqlite3_bind_blob(s_, i, n ? p : "", (int)n, SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& bindNull(int i) {
        if (s_) sqlite3_bind_null(s_, i);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return s_ ? sqlite3_step(s_) : rc_; }
    // Columns count from 0 while bind positions count from 1. The readers here make sense only
    // after step() returned SQLITE_ROW.
    sqlite3_int64 i64(int c) { return sqlite3_column_int64(s_, c); }
    bool isNull(int c) { return sqlite3_column_type(s_, c) == SQLITE_NULL; }
    std::wstring text(int c) {
        // The text is fetched before its size, because the call may convert the column and
        // sqlite3_column_bytes then measures the UTF-8 form. SQL NULL gives an empty string.
        const unsigned char* p = sqlite3_column_text(s_, c);
        return fromUtf8(p, p ? (size_t)sqlite3_column_bytes(s_, c) : 0);
    }
    std::vector<unsigned char> blob(int c) {
        const unsigned char* p = (const unsigned char*)sqlite3_column_blob(s_, c);
        int n = sqlite3_column_bytes(s_, c);
        // SQLite returns a null pointer for a blob of zero length too, so an empty value becomes
        // an empty vector.
        return p ? std::vector<unsigned char>(p, p + n) : std::vector<unsigned char>();
    }

private:
    sqlite3_stmt* s_ = nullptr;
    CachedStmt* cached_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Unlike run, this accepts several statements in one string and leaves nothing in the cache.
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs one statement without rows, such as BEGIN or COMMIT, through the cache.
int run(sqlite3* db, const char* sql) {
    Stmt s(db, sql);
    if (s.prepared() != SQLITE_OK) return s.prepared();
    int rc = s.step();
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Thrown inside a transaction body to leave it with a result.
struct Fail {
    int sqlite;    // an SQLite result code, or
    LSTATUS code;  // a result of our own when sqlite is SQLITE_OK
};

void check(int rc) {
    // A row and the end of the rows both pass; callers that need to tell them apart look at the
    // code themselves.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw Fail{rc, 0};
}

int initSchema(sqlite3* db) {
    int appId = 0, tables = 0;
    {
        Stmt s(db, "PRAGMA application_id");
        if (s.prepared() != SQLITE_OK) return s.prepared();
        int rc = s.step();
        if (rc != SQLITE_ROW) return rc;
        appId = (int)s.i64(0);
    }
    // A store already set up is recognised without taking the write lock. A new SQLite file
    // carries the id 0; any other value marks the file of another program.
    if (appId == kApplicationId) return SQLITE_OK;
    if (appId != 0) return SQLITE_NOTADB;
    // Two processes may both have read 0. BEGIN IMMEDIATE takes the write lock, so the later one
    // waits here, reads the id again inside the transaction and finds the tables made.
    int rc = exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    try {
        {
            Stmt s(db, "PRAGMA application_id");
            check(s.prepared());
            check(s.step());
            appId = (int)s.i64(0);
        }
        if (appId == 0) {
            {
                Stmt s(db, "SELECT count(*) FROM sqlite_master");
                check(s.prepared());
                check(s.step());
                tables = (int)s.i64(0);
            }
            if (tables != 0) throw Fail{SQLITE_NOTADB, 0};  // someone else's database
            // AUTOINCREMENT never gives out the id of a deleted key again, so an old handle cannot
            // come to mean a newer key. The UNIQUE pairs forbid names that differ only in case,
            // and (key, fold) is the conflict that RegSetValueExW updates on.
            check(exec(db,
                       "CREATE TABLE key(id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL,"
                       " name TEXT NOT NULL, fold TEXT NOT NULL, class TEXT,"
                       " written INTEGER NOT NULL DEFAULT 0, UNIQUE(parent, fold));"
                       "CREATE TABLE value(key INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL,"
                       " type INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(key, fold));"));
            const char* names[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
            for (int i = 0; i < 4; ++i) {
                Stmt s(db, "INSERT INTO key(id, parent, name, fold, written) VALUES(?, 0, ?, ?, ?)");
                // The roots get the explicit ids 1 to 4 and later keys count on from there. Their
                // names are upper case already, so the name serves as its own fold.
                s.bind(1, i + 1).bind(2, std::string(names[i])).bind(3, std::string(names[i])).bind(4, fileTimeNow());
                check(s.step());
            }
            char sql[96];
            std::snprintf(sql, sizeof sql, "PRAGMA application_id=%d; PRAGMA user_version=%d", kApplicationId,
                          kSchemaVersion);
            check(exec(db, sql));
        }
        check(exec(db, "COMMIT"));
    } catch (const Fail& f) {
        exec(db, "ROLLBACK");
        // The throws in this block all carry an SQLite error, so the result here is never
        // SQLITE_OK.
        return f.sqlite;
    }
    return SQLITE_OK;
}

// Waits for a busy store in short steps until the time-out has passed on the
// clock. SQLite's own wait sleeps ever longer (up to 100 ms a step),
// so under contention a writer that had waited long looked rarely and lost
// the store to newer writers again and again until it gave up.
int waitWhileBusy(void* timeoutMs, int count) {
    thread_local std::chrono::steady_clock::time_point since;
    const auto now = std::chrono::steady_clock::now();
    // SQLite passes 0 on the first call of each wait, which restarts the clock. Returning 0 ends
    // the wait with SQLITE_BUSY, anything else makes SQLite try again; with a limit of 0 the first
    // call gives up.
    if (count == 0) since = now;
    const int limit = *static_cast<const int*>(timeoutMs);
    if (now - since >= std::chrono::milliseconds(limit)) return 0;
    // 1 ms more a step up to 8 ms, give or take half, so that waiters do not
    // look in step with each other.
    thread_local unsigned jitter = (unsigned)getpid();
    jitter = jitter * 1103515245u + 12345u;
    // The first call has step 1000 and sleeps 500 to 1499 us; from the eighth on, step stays 8000
    // and the sleep is 4000 to 11999 us.
    const int step = std::min(count + 1, 8) * 1000;
    std::this_thread::sleep_for(std::chrono::microseconds(step / 2 + (int)((jitter >> 8) % (unsigned)step)));
    return 1;
}

bool isBusy(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }

// Opens the store when it is not open yet; `busy` tells a store that another
// process held past the wait, so that the caller tries again as for any write.
LSTATUS ensureOpen(Registry& r, bool write, bool& busy) {
    busy = false;
    if (r.db && !ownDb(r)) {
        // Inherited across fork: a connection must not be shared between
        // processes. Keep it untouched and open our own.
        dropInherited(r);
    }
    if (r.db) return ERROR_SUCCESS;
    const std::string& path = storePath(r);
    if (path != ":memory:") {
        size_t slash = path.find_last_of('/');
        if (slash != std::string::npos && slash > 0 && !makeDirs(path.substr(0, slash)))
            return errno == EACCES ? ERROR_ACCESS_DENIED : (write ? ERROR_CANTWRITE : ERROR_CANTREAD);
        struct stat st;
        // A path that exists but is not a regular file, such as a directory or a pipe, is refused
        // before SQLite opens it.
        if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return write ? ERROR_CANTWRITE : ERROR_CANTREAD;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        // The handler gets the address of busyMs, so TavRegistrySetBusyTimeout also acts on an
        // open connection. It is installed before initSchema, whose first read can already meet
        // another process's lock.
        sqlite3_busy_handler(db, waitWhileBusy, &r.busyMs);
        sqlite3_extended_result_codes(db, 0);
        rc = initSchema(db);
    }
    if (rc != SQLITE_OK) {
        // Mapped before the close, because mapError asks db for the system's errno. A failed open
        // can still leave a connection to close.
        LSTATUS e = mapError(db, rc, write);
        sqlite3_close(db);
        busy = isBusy(rc);
        return e;
    }
    r.db = db;
    r.forks = forkCount();
    return ERROR_SUCCESS;
}

// Runs body inside one transaction, retrying while the store is busy.
template <typename F>
LSTATUS transact(Registry& r, bool write, F&& body) {
    const auto pause = [&](int attempt) {
        // The pauses between the four attempts are 20, 40 and 60 ms. A short time-out caps them:
        // with busyMs 0 each is 1 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(20 * (attempt + 1), r.busyMs + 1)));
    };
    for (int attempt = 0;; ++attempt) {
        // The first use sets the store up, which waits for other processes too.
        bool busy = false;
        LSTATUS e = ensureOpen(r, write, busy);
        if (e != ERROR_SUCCESS) {
            if (!busy || attempt + 1 >= kAttempts) return e;
            pause(attempt);
            continue;
        }
        // A write takes its lock at BEGIN. Starting as a reader and upgrading later could fail
        // without any wait once another process had written in between.
        int rc = run(r.db, write ? "BEGIN IMMEDIATE" : "BEGIN");
        LSTATUS result = ERROR_SUCCESS;
        if (rc == SQLITE_OK) {
            bool failed = false;
            try {
                // An error code returned by body is still committed, so body may return one only
                // before it has changed anything; after a change it must throw. It can run several
                // times, so it has to set its outputs afresh on each run.
                result = body(r.db);
                rc = run(r.db, "COMMIT");
            } catch (const Fail& f) {
                failed = true;
                rc = f.sqlite;
                result = f.code;
            }
            // A COMMIT that met a busy store leaves the transaction open, and the next BEGIN would
            // fail inside it.
            if (failed || rc != SQLITE_OK) run(r.db, "ROLLBACK");
        }
        // A Fail thrown by failWith comes out here too: rc is SQLITE_OK and result holds its code,
        // after the rollback.
        if (rc == SQLITE_OK) return result;
        int prim = rc & 0xFF;
        if (isBusy(rc) && attempt + 1 < kAttempts) {
            pause(attempt);
            continue;
        }
        LSTATUS mapped = mapError(r.db, rc, write);
        if (prim == SQLITE_READONLY || prim == SQLITE_NOTADB || prim == SQLITE_CORRUPT || prim == SQLITE_CANTOPEN ||
            prim == SQLITE_IOERR) {
            // Open afresh next time: the file may have been repaired or made writable.
            closeDb(r);
        }
        return mapped;
    }
}

[[noreturn]] void failWith(LSTATUS code) { throw Fail{SQLITE_OK, code}; }

// ---------------------------------------------------------------- keys
DWORD normalizeAccess(REGSAM sam) {
    DWORD a = sam & ~(DWORD)(KEY_WOW64_32KEY | KEY_WOW64_64KEY);
    // Generic bits are turned into key rights and then masked off, so later checks test single key
    // bits. GENERIC_READ gives KEY_READ (0x20019); MAXIMUM_ALLOWED gives KEY_ALL_ACCESS (0xF003F),
    // which includes DELETE.
    if (a & GENERIC_READ) a |= KEY_READ;
    if (a & GENERIC_WRITE) a |= KEY_WRITE;
    if (a & GENERIC_EXECUTE) a |= KEY_EXECUTE;
    if (a & (GENERIC_ALL | MAXIMUM_ALLOWED)) a |= KEY_ALL_ACCESS;
    return a & KEY_ALL_ACCESS;
}

// The roots are constants and never stand in the handle table; any other value must come from
// newHandle and still be open. Callers turn false into ERROR_INVALID_HANDLE, which covers a null
// handle as well.
bool resolve(Registry& r, HKEY h, Handle& out) {
    uintptr_t v = (uintptr_t)h;
    if (h == HKEY_CURRENT_USER) out = {kCurrentUser, KEY_ALL_ACCESS, false};
    else if (h == HKEY_LOCAL_MACHINE) out = {kLocalMachine, KEY_READ, true};
    else if (h == HKEY_CLASSES_ROOT) out = {kClassesRoot, KEY_READ, true};
    else if (h == HKEY_USERS) out = {kUsers, KEY_READ, true};
    else {
        auto it = r.handles.find(v);
        if (it == r.handles.end()) return false;
        out = it->second;
    }
    return true;
}

bool isPredefined(HKEY h) {
    return h == HKEY_CURRENT_USER || h == HKEY_LOCAL_MACHINE || h == HKEY_CLASSES_ROOT || h == HKEY_USERS;
}

HKEY newHandle(Registry& r, const Handle& h) {
    // Each call gives a new value, 0x1000, 0x1004 and so on, even for a key that is open already,
    // so each handle is closed on its own.
    uintptr_t v = r.next;
    r.next += 4;
    r.handles[v] = h;
    return (HKEY)v;
}

// Splits a subkey path; one trailing backslash is allowed.
LSTATUS splitPath(LPCWSTR sub, std::vector<std::wstring>& parts) {
    parts.clear();
    // No path means the key of the handle itself: callers get no parts and their walk ends where
    // it starts.
    if (!sub || !*sub) return ERROR_SUCCESS;
    std::wstring s(sub);
    if (s[0] == L'\\') return ERROR_BAD_PATHNAME;
    if (s.back() == L'\\') s.pop_back();
    size_t start = 0;
    for (;;) {
        size_t bs = s.find(L'\\', start);
        std::wstring part = s.substr(start, bs == std::wstring::npos ? std::wstring::npos : bs - start);
        if (part.empty()) return ERROR_BAD_PATHNAME;
        if (part.size() > 255) return ERROR_INVALID_PARAMETER;
        parts.push_back(part);
        if (bs == std::wstring::npos) break;
        start = bs + 1;
    }
    return ERROR_SUCCESS;
}

// Whether a query bound to one key id gives a row.
bool anyRow(sqlite3* db, const char* sql, sqlite3_int64 id) {
    Stmt s(db, sql);
    check(s.prepared());
    s.bind(1, id);
    int rc = s.step();
    check(rc);
    return rc == SQLITE_ROW;
}

bool keyExists(sqlite3* db, sqlite3_int64 id) {
    return anyRow(db, "SELECT 1 FROM key WHERE id=?", id);
}

void requireKey(sqlite3* db, sqlite3_int64 id) {
    // The tables declare no foreign keys, so without this test a value or subkey could be inserted
    // under a key that another process has deleted.
    if (!keyExists(db, id)) failWith(ERROR_KEY_DELETED);
}

// Steps an enumeration query, bound to (key id, index), to its row; false
// past the last one, after checking that the key is still there.
bool stepToIndex(sqlite3* db, Stmt& s, sqlite3_int64 id, DWORD index) {
    check(s.prepared());
    s.bind(1, id).bind(2, (sqlite3_int64)index);
    int rc = s.step();
    check(rc);
    if (rc == SQLITE_ROW) return true;
    // No row means either an index past the end or a deleted key; the second lookup is paid only
    // in that case.
    requireKey(db, id);
    return false;
}

// The id of the child of `parent` named `name`, or 0.
sqlite3_int64 findChild(sqlite3* db, sqlite3_int64 parent, const std::wstring& name) {
    Stmt s(db, "SELECT id FROM key WHERE parent=? AND fold=?");
    check(s.prepared());
    // Searching by the folded name lets Software find SOFTWARE. The pair (parent, fold) is unique,
    // so at most one row comes, and 0 is free to mean none because ids start at 1.
    s.bind(1, parent).bind(2, toUtf8(fold(name)));
    int rc = s.step();
    check(rc);
    return rc == SQLITE_ROW ? s.i64(0) : 0;
}

void touch(sqlite3* db, sqlite3_int64 id) {
    // Sets the time that RegEnumKeyExW and RegQueryInfoKeyW report. It runs in the transaction of
    // the change itself, so a rollback takes back both.
    Stmt s(db, "UPDATE key SET written=? WHERE id=?");
    check(s.prepared());
    s.bind(1, fileTimeNow()).bind(2, id);
    check(s.step());
}

bool hasChildren(sqlite3* db, sqlite3_int64 id) {
    return anyRow(db, "SELECT 1 FROM key WHERE parent=? LIMIT 1", id);
}

// Copies text with its NUL into a buffer of *cch characters; the length
// without NUL goes back in *cch. ERROR_MORE_DATA when it does not fit.
LSTATUS copyName(const std::wstring& s, LPWSTR buf, LPDWORD cch) {
    // The NUL needs room but is not counted: Run needs *cch of at least 4 and sets it to 3. When
    // the text does not fit, nothing is written.
    if (*cch < s.size() + 1) return ERROR_MORE_DATA;
    std::wmemcpy(buf, s.c_str(), s.size() + 1);
    *cch = (DWORD)s.size();
    return ERROR_SUCCESS;
}

// The data of a value as the caller sees it: string types as wchar_t.
std::vector<unsigned char> callerData(DWORD type, const std::vector<unsigned char>& stored) {
    if (!isStringType(type)) return stored;
    // The size changes on the way: ab is stored in 4 bytes and comes back in 8. No NUL is added,
    // so the caller sees one only if it was stored.
    std::wstring w = TavFromUtf16LE(stored.data(), stored.size());
    std::vector<unsigned char> out(w.size() * sizeof(wchar_t));
    if (!w.empty()) std::memcpy(out.data(), w.data(), out.size());
    return out;
}

// Hands value data to the caller with the platform's size protocol.
LSTATUS giveData(const std::vector<unsigned char>& data, LPBYTE buf, LPDWORD cb) {
    DWORD need = (DWORD)data.size();
    // A null buf asks for the size and succeeds; with cb null too, the call just tells that the
    // value exists. Both callers refuse buf without cb beforehand, so *cb can be read here.
    if (buf) {
        if (*cb < need) {
            *cb = need;
            return ERROR_MORE_DATA;
        }
        if (need) std::memcpy(buf, data.data(), need);
    }
    if (cb) *cb = need;
    return ERROR_SUCCESS;
}

// A null name and an empty one mean the same value, the unnamed one of the key.
std::wstring nameOf(LPCWSTR name) { return name ? std::wstring(name) : std::wstring(); }

}  // namespace

// ---------------------------------------------------------------- store selection
void TavRegistrySetStore(const char* path) {
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    if (ownDb(r)) closeDb(r);
    else if (r.db) dropInherited(r);
    // Handles hold row ids of the old store, which could match unrelated keys in the new one. The
    // new store is opened by the next access, not here.
    r.handles.clear();
    if (path) {
        r.path = path;
        r.pathChosen = true;
    } else {
        r.pathChosen = false;
    }
}

void TavRegistrySetBusyTimeout(int milliseconds) {
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    r.busyMs = milliseconds;  // the open connection's wait reads it
}

const char* TavRegistryStorePath() {
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    // The pointer leads into r.path and is good only until the store is switched; a caller that
    // needs it longer has to copy it.
    return storePath(r).c_str();
}

// ---------------------------------------------------------------- keys
LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                        const SECURITY_ATTRIBUTES*, PHKEY phkResult, LPDWORD lpdwDisposition) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    if (dwOptions & (REG_OPTION_VOLATILE | REG_OPTION_CREATE_LINK)) return ERROR_NOT_SUPPORTED;
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    Handle parent;
    if (!resolve(r, hKey, parent)) return ERROR_INVALID_HANDLE;
    std::vector<std::wstring> parts;
    if (LSTATUS e = splitPath(lpSubKey, parts)) return e;
    DWORD disposition = REG_OPENED_EXISTING_KEY;
    sqlite3_int64 id = 0;
    LSTATUS e = transact(r, true, [&](sqlite3* db) -> LSTATUS {
        requireKey(db, parent.id);
        sqlite3_int64 cur = parent.id;
        // Set again on each run, because transact may repeat the body after an attempt that had
        // already created keys.
        disposition = REG_OPENED_EXISTING_KEY;
        // Walks down one level at a time and adds what is missing. With only A present, A\B\C
        // finds A, inserts B and C and reports a new key, as the last level decides. An empty path
        // gives a second handle to the same key.
        for (size_t i = 0; i < parts.size(); ++i) {
            sqlite3_int64 child = findChild(db, cur, parts[i]);
            if (!child) {
                // The right matters only when a level has to be made, so a handle without it can
                // still open existing keys through this call.
                if (parent.readOnlyRoot || !(parent.access & KEY_CREATE_SUB_KEY)) failWith(ERROR_ACCESS_DENIED);
                Stmt s(db, "INSERT INTO key(parent, name, fold, class, written) VALUES(?, ?, ?, ?, ?)");
                check(s.prepared());
                s.bind(1, cur).bind(2, toUtf8(parts[i])).bind(3, toUtf8(fold(parts[i])));
                // Only the last level gets the class; keys made on the way have none, and an
                // existing key keeps its own.
                if (lpClass && *lpClass && i + 1 == parts.size()) s.bind(4, toUtf8(lpClass));
                else s.bindNull(4);
                s.bind(5, fileTimeNow());
                check(s.step());
                child = sqlite3_last_insert_rowid(db);
                touch(db, cur);
                disposition = REG_CREATED_NEW_KEY;
            } else {
                disposition = REG_OPENED_EXISTING_KEY;
            }
            cur = child;
        }
        id = cur;
        return ERROR_SUCCESS;
    });
    // The handle is made after the commit, so a failed create leaves nothing to close.
    if (e != ERROR_SUCCESS) return e;
    *phkResult = newHandle(r, {id, normalizeAccess(samDesired), parent.readOnlyRoot});
    if (lpdwDisposition) *lpdwDisposition = disposition;
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    Handle parent;
    if (!resolve(r, hKey, parent)) return ERROR_INVALID_HANDLE;
    std::vector<std::wstring> parts;
    if (LSTATUS e = splitPath(lpSubKey, parts)) return e;
    sqlite3_int64 id = 0;
    LSTATUS e = transact(r, false, [&](sqlite3* db) -> LSTATUS {
        requireKey(db, parent.id);
        sqlite3_int64 cur = parent.id;
        for (const auto& p : parts) {
            cur = findChild(db, cur, p);
            // Returned rather than thrown: the body has only read, so there is nothing to undo.
            if (!cur) return ERROR_FILE_NOT_FOUND;
        }
        id = cur;
        return ERROR_SUCCESS;
    });
    // The access asked for becomes the rights of the new handle; from the parent handle comes only
    // the read-only mark.
    if (e != ERROR_SUCCESS) return e;
    *phkResult = newHandle(r, {id, normalizeAccess(samDesired), parent.readOnlyRoot});
    return ERROR_SUCCESS;
}

namespace {
// An empty sub key names the key itself: hKey, when it is valid.
LSTATUS sameKey(HKEY hKey, PHKEY phkResult) {
    // No new handle is made: the result is hKey itself, so closing one closes the other.
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    Handle h;
    if (!resolve(r, hKey, h)) return ERROR_INVALID_HANDLE;
    *phkResult = hKey;
    return ERROR_SUCCESS;
}
}  // namespace

LSTATUS RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    if (!lpSubKey || !*lpSubKey) return sameKey(hKey, phkResult);
    // MAXIMUM_ALLOWED becomes full access, yet below a read-only root the mark in the handle still
    // refuses writes.
    return RegCreateKeyExW(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED, nullptr, phkResult,
                           nullptr);
}

LSTATUS RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    if (!lpSubKey || !*lpSubKey) return sameKey(hKey, phkResult);
    return RegOpenKeyExW(hKey, lpSubKey, 0, MAXIMUM_ALLOWED, phkResult);
}

LSTATUS RegCloseKey(HKEY hKey) {
    if (isPredefined(hKey)) return ERROR_SUCCESS;
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    // Only the table entry goes; the connection stays open. Closing the same value twice fails the
    // second time.
    return r.handles.erase((uintptr_t)hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegFlushKey(HKEY hKey) {
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    Handle h;
    return resolve(r, hKey, h) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;  // every write is committed already
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    Handle h;
    if (!resolve(r, hKey, h)) return ERROR_INVALID_HANDLE;
    std::vector<std::wstring> parts;
    if (LSTATUS e = splitPath(lpSubKey, parts)) return e;
    // As on the platform, the access of hKey does not matter for a subkey;
    // deleting the key of hKey itself needs DELETE access.
    if (parts.empty() && !(h.access & DELETE)) return ERROR_ACCESS_DENIED;
    if (h.readOnlyRoot) return ERROR_ACCESS_DENIED;
    return transact(r, true, [&](sqlite3* db) -> LSTATUS {
        requireKey(db, h.id);
        sqlite3_int64 parentId = 0, cur = h.id;
        for (const auto& p : parts) {
            parentId = cur;
            cur = findChild(db, cur, p);
            if (!cur) return ERROR_FILE_NOT_FOUND;
        }
        // Reached through an empty path on a root handle. Keys made later have ids above kUsers.
        if (cur <= kUsers) return ERROR_ACCESS_DENIED;  // a predefined root
        // Subkeys have to be deleted first; otherwise they would keep a parent id that no longer
        // exists and could not be reached.
        if (hasChildren(db, cur)) return ERROR_ACCESS_DENIED;
        // An empty path leaves parentId at 0, so it is read from the row before that row is
        // deleted; touch needs it below.
        if (!parentId) {
            Stmt s(db, "SELECT parent FROM key WHERE id=?");
            check(s.prepared());
            s.bind(1, cur);
            check(s.step());
            parentId = s.i64(0);
        }
        // The tables have no cascade, so the values are removed explicitly, in the same
        // transaction as the key. Handles still open on the key stay in the table until closed.
        Stmt dv(db, "DELETE FROM value WHERE key=?");
        check(dv.prepared());
        dv.bind(1, cur);
        check(dv.step());
        Stmt dk(db, "DELETE FROM key WHERE id=?");
        check(dk.prepared());
        dk.bind(1, cur);
        check(dk.step());
        touch(db, parentId);
        return ERROR_SUCCESS;
    });
}

// ---------------------------------------------------------------- values
LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    Handle h;
    if (!resolve(r, hKey, h)) return ERROR_INVALID_HANDLE;
    if (h.readOnlyRoot || !(h.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    // Null data with a size of 0 is allowed and stores an empty value.
    if (!lpData && cbData) return ERROR_NOACCESS;
    std::vector<unsigned char> data;
    if (isStringType(dwType)) {
        // With 4-byte characters a cbData of 10 gives two and drops the last 2 bytes. Copying into
        // tmp avoids reading wchar_t through a byte pointer that may be unaligned. All this
        // happens before transact, so the store is not locked meanwhile and a repeated body reuses
        // the result.
        size_t n = cbData / sizeof(wchar_t);  // whole characters only
        std::vector<wchar_t> tmp(n);
        if (n) std::memcpy(tmp.data(), lpData, n * sizeof(wchar_t));
        data = TavToUtf16LE(tmp.data(), n);
    } else if (cbData) {
        data.assign(lpData, lpData + cbData);
    }
    std::wstring name = nameOf(lpValueName);
    return transact(r, true, [&](sqlite3* db) -> LSTATUS {
        requireKey(db, h.id);
        // Setting an existing name changes type and data in place: the row keeps its rowid, and so
        // its place in RegEnumValueW, and also the spelling it was first given.
        Stmt s(db,
               "INSERT INTO value(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)"
               " ON CONFLICT(key, fold) DO UPDATE SET type=excluded.type, data=excluded.data");
        check(s.prepared());
        s.bind(1, h.id).bind(2, toUtf8(name)).bind(3, toUtf8(fold(name))).bind(4, (sqlite3_int64)dwType);
        s.bindBlob(5, data.data(), data.size());
        check(s.step());
        touch(db, h.id);
        return ERROR_SUCCESS;
    });
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData) {
    if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    Handle h;
    if (!resolve(r, hKey, h)) return ERROR_INVALID_HANDLE;
    if (!(h.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    std::wstring name = nameOf(lpValueName);
    DWORD type = REG_NONE;
    std::vector<unsigned char> data;
    LSTATUS e = transact(r, false, [&](sqlite3* db) -> LSTATUS {
        Stmt s(db, "SELECT type, data FROM value WHERE key=? AND fold=?");
        check(s.prepared());
        s.bind(1, h.id).bind(2, toUtf8(fold(name)));
        int rc = s.step();
        check(rc);
        if (rc != SQLITE_ROW) {
            // Tells a deleted key (ERROR_KEY_DELETED) from a key that merely lacks this value.
            requireKey(db, h.id);
            return ERROR_FILE_NOT_FOUND;
        }
        type = (DWORD)s.i64(0);
        data = s.blob(1);
        return ERROR_SUCCESS;
    });
    if (e != ERROR_SUCCESS) return e;
    // Set before giveData, so the caller learns the type even when its buffer is too small.
    if (lpType) *lpType = type;
    return giveData(callerData(type, data), lpData, lpcbData);
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    Handle h;
    if (!resolve(r, hKey, h)) return ERROR_INVALID_HANDLE;
    if (h.readOnlyRoot || !(h.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    std::wstring name = nameOf(lpValueName);
    return transact(r, true, [&](sqlite3* db) -> LSTATUS {
        requireKey(db, h.id);
        Stmt s(db, "DELETE FROM value WHERE key=? AND fold=?");
        check(s.prepared());
        s.bind(1, h.id).bind(2, toUtf8(fold(name)));
        check(s.step());
        // sqlite3_changes speaks of the latest change only, so it is read before touch runs its
        // UPDATE.
        if (sqlite3_changes(db) == 0) return ERROR_FILE_NOT_FOUND;
        touch(db, h.id);
        return ERROR_SUCCESS;
    });
}

// ---------------------------------------------------------------- enumeration
LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                      LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
    if (!lpName || !lpcchName) return ERROR_INVALID_PARAMETER;
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    Handle h;
    if (!resolve(r, hKey, h)) return ERROR_INVALID_HANDLE;
    if (!(h.access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    std::wstring name, cls;
    sqlite3_int64 written = 0;
    LSTATUS e = transact(r, false, [&](sqlite3* db) -> LSTATUS {
        // The index is a position at the time of the call, not a cursor. After deleting subkey 0,
        // the former subkey 1 answers to 0, so a caller that deletes while enumerating should stay
        // at 0 or go from the end.
        Stmt s(db, "SELECT name, class, written FROM key WHERE parent=? ORDER BY fold LIMIT 1 OFFSET ?");
        if (!stepToIndex(db, s, h.id, dwIndex)) return ERROR_NO_MORE_ITEMS;
        name = s.text(0);
        if (!s.isNull(1)) cls = s.text(1);
        written = s.i64(2);
        return ERROR_SUCCESS;
    });
    if (e != ERROR_SUCCESS) return e;
    if (LSTATUS c = copyName(name, lpName, lpcchName)) return c;
    // With lpcchClass but no lpClass, only the length is reported, so that the caller can size a
    // buffer.
    if (lpClass && lpcchClass) {
        if (LSTATUS c = copyName(cls, lpClass, lpcchClass)) return c;
    } else if (lpcchClass) {
        *lpcchClass = (DWORD)cls.size();
    }
    putFileTime(lpftLastWriteTime, written);
    return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD cchName) {
    // The callee writes the length into this copy, so the caller learns the name only from its
    // NUL.
    DWORD cch = cchName;
    return RegEnumKeyExW(hKey, dwIndex, lpName, &cch, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    if (!lpValueName || !lpcchValueName) return ERROR_INVALID_PARAMETER;
    if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    Handle h;
    if (!resolve(r, hKey, h)) return ERROR_INVALID_HANDLE;
    if (!(h.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<unsigned char> data;
    LSTATUS e = transact(r, false, [&](sqlite3* db) -> LSTATUS {
        // The rowid keeps the order of first setting: after setting B, A and B again, index 0 is
        // still B and index 1 is A.
        Stmt s(db, "SELECT name, type, data FROM value WHERE key=? ORDER BY rowid LIMIT 1 OFFSET ?");
        if (!stepToIndex(db, s, h.id, dwIndex)) return ERROR_NO_MORE_ITEMS;
        name = s.text(0);
        type = (DWORD)s.i64(1);
        data = s.blob(2);
        return ERROR_SUCCESS;
    });
    if (e != ERROR_SUCCESS) return e;
    // A name that does not fit ends the call here, before type or data are handed out.
    if (LSTATUS c = copyName(name, lpValueName, lpcchValueName)) return c;
    if (lpType) *lpType = type;
    return giveData(callerData(type, data), lpData, lpcbData);
}

LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         PFILETIME lpftLastWriteTime) {
    Registry& r = reg();
    std::lock_guard<std::mutex> lock(r.mu);
    Handle h;
    if (!resolve(r, hKey, h)) return ERROR_INVALID_HANDLE;
    if (!(h.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    std::wstring cls;
    DWORD subKeys = 0, maxSub = 0, maxCls = 0, values = 0, maxName = 0, maxValue = 0;
    sqlite3_int64 written = 0;
    // The three queries share one transaction and so see the same state; counts and maxima agree
    // even while other processes write.
    LSTATUS e = transact(r, false, [&](sqlite3* db) -> LSTATUS {
        {
            Stmt s(db, "SELECT class, written FROM key WHERE id=?");
            check(s.prepared());
            s.bind(1, h.id);
            int rc = s.step();
            check(rc);
            if (rc != SQLITE_ROW) return ERROR_KEY_DELETED;
            if (!s.isNull(0)) cls = s.text(0);
            written = s.i64(1);
        }
        {
            Stmt s(db, "SELECT name, class FROM key WHERE parent=?");
            check(s.prepared());
            s.bind(1, h.id);
            for (int rc; (rc = s.step()) == SQLITE_ROW;) {
                ++subKeys;
                // Lengths are in characters without the NUL, so a buffer for the longest name
                // needs one more.
                maxSub = std::max(maxSub, (DWORD)s.text(0).size());
                if (!s.isNull(1)) maxCls = std::max(maxCls, (DWORD)s.text(1).size());
            }
        }
        {
            // Data is loaded only for the string types, whose size changes in conversion; for the
            // rest length(data) is enough and large blobs are not copied. The list 1, 2, 7 must
            // match isStringType.
            Stmt s(db,
                   "SELECT name, type, CASE WHEN type IN (1, 2, 7) THEN data END, length(data)"
                   " FROM value WHERE key=?");
            check(s.prepared());
            s.bind(1, h.id);
            for (int rc; (rc = s.step()) == SQLITE_ROW;) {
                ++values;
                maxName = std::max(maxName, (DWORD)s.text(0).size());
                DWORD type = (DWORD)s.i64(1);
                // A REG_SZ of ab with its NUL is stored in 6 bytes and counts as 12, while 6 bytes
                // of REG_BINARY count as 6. This matches what RegQueryValueExW reports.
                DWORD size = isStringType(type) ? (DWORD)callerData(type, s.blob(2)).size() : (DWORD)s.i64(3);
                maxValue = std::max(maxValue, size);
            }
        }
        return ERROR_SUCCESS;
    });
    if (e != ERROR_SUCCESS) return e;
    // A class buffer that is too small ends the call before the counts are written.
    if (lpClass && lpcchClass) {
        if (LSTATUS c = copyName(cls, lpClass, lpcchClass)) return c;
    } else if (lpcchClass) {
        *lpcchClass = (DWORD)cls.size();
    }
    if (lpcSubKeys) *lpcSubKeys = subKeys;
    if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = maxSub;
    if (lpcbMaxClassLen) *lpcbMaxClassLen = maxCls;
    if (lpcValues) *lpcValues = values;
    if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = maxName;
    if (lpcbMaxValueLen) *lpcbMaxValueLen = maxValue;
    // The store keeps no security descriptors, so their size is 0.
    if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
    putFileTime(lpftLastWriteTime, written);
    return ERROR_SUCCESS;
}
