// Keys, values, enumeration and access rights on a private in-memory store.
#include "registry/registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every test starts on an empty store, and some depend on it: one expects the first subkey of
// Software to be the key it has just made. The helpers wrap the calls that need a byte size, so
// that the tests can state names and values only.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { TavRegistrySetStore(":memory:"); }
    void TearDown() override { TavRegistrySetStore(":memory:"); }

    // Uses EXPECT, as ASSERT cannot be used in a function that returns a value. After a failure
    // the test goes on with a null handle, and the path in the message tells which key it was.
    HKEY create(HKEY parent, const wchar_t* path, REGSAM sam = KEY_ALL_ACCESS, DWORD* disp = nullptr) {
        HKEY k = nullptr;
        EXPECT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, sam, nullptr, &k, disp))
            << "creating " << testing::PrintToString(std::wstring(path));
        return k;
    }
    // The size is in bytes and includes the NUL, so "abc" is passed as 4 * sizeof(TCHAR).
    static LSTATUS setString(HKEY k, const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
        return RegSetValueExW(k, name, 0, type, (const BYTE*)text.c_str(),
                              (DWORD)((text.size() + 1) * sizeof(TCHAR)));
    }
    static LSTATUS setDword(HKEY k, const wchar_t* name, DWORD v) {
        return RegSetValueExW(k, name, 0, REG_DWORD, (const BYTE*)&v, sizeof v);
    }
    // Asks for the size first and then for the data in a buffer of exactly that size. A failure
    // gives an empty vector, just like an empty value, so a caller that must tell them apart
    // passes rc.
    static std::vector<BYTE> query(HKEY k, const wchar_t* name, DWORD* type = nullptr, LSTATUS* rc = nullptr) {
        DWORD cb = 0;
        LSTATUS e = RegQueryValueExW(k, name, nullptr, type, nullptr, &cb);
        std::vector<BYTE> out(cb);
        if (e == ERROR_SUCCESS) e = RegQueryValueExW(k, name, nullptr, type, out.data(), &cb);
        if (rc) *rc = e;
        out.resize(e == ERROR_SUCCESS ? cb : 0);
        return out;
    }
};

// Copies raw memory, so expected data can be compared byte for byte with what query returns.
std::vector<BYTE> bytesOf(const void* p, size_t n) { return std::vector<BYTE>((const BYTE*)p, (const BYTE*)p + n); }

TEST_F(Registry, ValuesOfEveryTypeRoundTrip) {
    HKEY k = create(HKEY_CURRENT_USER, L"Software\\Taviro Test\\Values");
    const std::wstring text = L"Grüße \U0001F600 \u20AC";  // a character outside the BMP too
    // The compiler adds one more NUL to the two written out. The array has 10 characters, and the
    // case below drops the last: 9 remain, ending in the NUL of "two" and the one that closes the
    // list.
    const wchar_t multi[] = L"one\0two\0\0";
    const BYTE binary[] = {0, 1, 2, 0xFE, 0xFF};
    const DWORD dword = 0xDEADBEEF;
    const ULONGLONG qword = 0x0123456789ABCDEFull;
    struct Case {
        const wchar_t* name;
        DWORD type;
        std::vector<BYTE> data;
    } cases[] = {
        {L"sz", REG_SZ, bytesOf(text.c_str(), (text.size() + 1) * sizeof(TCHAR))},
        {L"expand", REG_EXPAND_SZ, bytesOf(L"%TEMP%\\x", 9 * sizeof(TCHAR))},
        {L"multi", REG_MULTI_SZ, bytesOf(multi, sizeof multi - sizeof(TCHAR))},
        {L"empty sz", REG_SZ, bytesOf(L"", sizeof(TCHAR))},
        {L"binary", REG_BINARY, bytesOf(binary, sizeof binary)},
        {L"empty binary", REG_BINARY, {}},
        {L"dword", REG_DWORD, bytesOf(&dword, sizeof dword)},
        {L"qword", REG_QWORD, bytesOf(&qword, sizeof qword)},
        {L"none", REG_NONE, bytesOf("\x01\x02\x03", 3)},
        {nullptr, REG_SZ, bytesOf(L"default", 8 * sizeof(TCHAR))},  // the key's default value
    };
    // All values are written before any is read, so one that overwrote another would be found.
    for (const auto& c : cases)
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(k, c.name, 0, c.type, c.data.data(), (DWORD)c.data.size()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? std::string(c.name, c.name + wcslen(c.name)) : std::string("(default)"));
        // Starts at a number that no case uses, so a type that is never filled in cannot pass.
        DWORD type = 99;
        LSTATUS rc = 0;
        EXPECT_EQ(c.data, query(k, c.name, &type, &rc));
        EXPECT_EQ(ERROR_SUCCESS, rc);
        EXPECT_EQ(c.type, type);
    }
    // The default value is also the one with the empty name.
    EXPECT_EQ(cases[9].data, query(k, L""));
    RegCloseKey(k);
}

TEST_F(Registry, SizeProtocolOfQueries) {
    HKEY k = create(HKEY_CURRENT_USER, L"Software\\Taviro Test");
    ASSERT_EQ(ERROR_SUCCESS, setString(k, L"Name", L"abc"));
    ASSERT_EQ(ERROR_SUCCESS, setDword(k, L"Count", 7));

    // NULL buffer answers the size, in bytes of wchar_t for text.
    DWORD type = 0, cb = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(k, L"Name", nullptr, &type, nullptr, &cb));
    EXPECT_EQ(REG_SZ, type);
    EXPECT_EQ(4 * sizeof(TCHAR), cb);
    // Neither buffer nor size: an existence test.
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(k, L"Name", nullptr, nullptr, nullptr, nullptr));

    // A small buffer: ERROR_MORE_DATA, the size needed, the buffer untouched.
    wchar_t buf[8] = {L'x', L'x', L'x', L'x'};
    // Room for two characters where the value needs four, "abc" and its NUL.
    cb = 2 * sizeof(TCHAR);
    EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExW(k, L"Name", nullptr, nullptr, (LPBYTE)buf, &cb));
    EXPECT_EQ(4 * sizeof(TCHAR), cb);
    // The 'x' put there beforehand shows that no part of the text was copied.
    EXPECT_EQ(L'x', buf[0]);
    cb = sizeof buf;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(k, L"Name", nullptr, nullptr, (LPBYTE)buf, &cb));
    EXPECT_STREQ(L"abc", buf);
    EXPECT_EQ(4 * sizeof(TCHAR), cb);

    // Four bytes asked for a DWORD; a larger value does not fit.
    DWORD v = 0;
    cb = sizeof v;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(k, L"Count", nullptr, nullptr, (LPBYTE)&v, &cb));
    EXPECT_EQ(7u, v);
    // A double has 8 bytes and the text 4 characters of 4 bytes, 16 in all. This is the pattern of
    // a caller that reads a fixed-size number and finds a longer value.
    double d = 0;
    cb = sizeof d;
    EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExW(k, L"Name", nullptr, nullptr, (LPBYTE)&d, &cb));

    // Missing values and keys; a buffer without a size.
    cb = sizeof v;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(k, L"Missing", nullptr, nullptr, (LPBYTE)&v, &cb));
    // A null name means the default value, which was never set here; the other values of the key
    // do not stand in for it.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(k, nullptr, nullptr, nullptr, nullptr, &cb));
    // With no size the call cannot know how much room the buffer has, so it refuses even though
    // the value exists.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryValueExW(k, L"Count", nullptr, nullptr, (LPBYTE)&v, nullptr));
    HKEY missing = nullptr;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\No Such Key", 0, KEY_READ, &missing));
    // A failed open leaves no handle behind that a caller could take for a valid one.
    EXPECT_EQ(nullptr, missing);
    RegCloseKey(k);
}

TEST_F(Registry, NamesIgnoreCaseAndKeepIt) {
    HKEY k = create(HKEY_CURRENT_USER, L"Software\\Ärger\\MyApp");
    ASSERT_EQ(ERROR_SUCCESS, setDword(k, L"WindowRect", 1));
    ASSERT_EQ(ERROR_SUCCESS, setDword(k, L"WINDOWRECT", 2));  // the same value
    RegCloseKey(k);

    DWORD disp = 0;
    HKEY again = create(HKEY_CURRENT_USER, L"SOFTWARE\\ärger\\myapp", KEY_ALL_ACCESS, &disp);
    // Opened and not created: the path matched in another case, including the letter outside
    // ASCII.
    EXPECT_EQ((DWORD)REG_OPENED_EXISTING_KEY, disp);
    DWORD v = 0, cb = sizeof v;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(again, L"windowrect", nullptr, nullptr, (LPBYTE)&v, &cb));
    // The second write replaced the data of the first, so one value exists and holds 2.
    EXPECT_EQ(2u, v);
    wchar_t name[64];
    // On input the capacity, NUL included; on output the length without it.
    DWORD cch = 64;
    ASSERT_EQ(ERROR_SUCCESS, RegEnumValueW(again, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
    EXPECT_STREQ(L"WindowRect", name);  // the first spelling stays
    RegCloseKey(again);

    HKEY sw = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"software", 0, KEY_READ, &sw));
    cch = 64;
    ASSERT_EQ(ERROR_SUCCESS, RegEnumKeyExW(sw, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
    // The key too keeps the spelling it was created with, although it was opened as "ärger" later.
    EXPECT_STREQ(L"Ärger", name);
    RegCloseKey(sw);
}

TEST_F(Registry, PathsAndDispositions) {
    DWORD disp = 0;
    HKEY k = create(HKEY_CURRENT_USER, L"Software\\Key\\", KEY_ALL_ACCESS, &disp);
    // Created with a trailing backslash and found below without one, so the backslash is not part
    // of the name.
    EXPECT_EQ((DWORD)REG_CREATED_NEW_KEY, disp);
    ASSERT_EQ(ERROR_SUCCESS, setDword(k, L"v", 5));
    RegCloseKey(k);

    // With and without one trailing backslash: the same key.
    for (const wchar_t* path : {L"Software\\Key", L"Software\\Key\\"}) {
        HKEY h = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, 0x19, &h));
        DWORD v = 0, cb = sizeof v;
        EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(h, L"v", nullptr, nullptr, (LPBYTE)&v, &cb));
        EXPECT_EQ(5u, v);
        RegCloseKey(h);
    }
    HKEY h = nullptr;
    // Only a single backslash at the end is tolerated. Two at the end, one at the start or a
    // doubled one in the middle make an empty name within the path, which is refused.
    EXPECT_EQ(ERROR_BAD_PATHNAME, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Key\\\\", 0, KEY_READ, &h));
    EXPECT_EQ(ERROR_BAD_PATHNAME, RegOpenKeyExW(HKEY_CURRENT_USER, L"\\Software", 0, KEY_READ, &h));
    EXPECT_EQ(ERROR_BAD_PATHNAME, RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\\\Key", &h));

    // Relative to an open key; RegOpenKey/RegCreateKey with no subkey hand back the same handle.
    HKEY sw = nullptr, key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyW(HKEY_CURRENT_USER, L"Software", &sw));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyW(sw, L"KEY", &key));
    HKEY same = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyW(key, L"", &same));
    // It is the very same handle and not a second one, so it must be closed once only: the single
    // close below ends the use of both variables.
    EXPECT_EQ(key, same);
    EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyW(key, nullptr, &same));
    EXPECT_EQ(key, same);
    EXPECT_EQ(ERROR_SUCCESS, RegFlushKey(key));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
    // A closed handle is recognised as such, both by a second close and by a write through it.
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(key));
    EXPECT_EQ(ERROR_INVALID_HANDLE, setDword(key, L"v", 1));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(sw));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(HKEY_CURRENT_USER));  // predefined: nothing to close
}

TEST_F(Registry, EnumerationOrderAndKeyInfo) {
    HKEY k = create(HKEY_CURRENT_USER, L"Software\\Enum");
    // Created out of order and in mixed case, so that neither insertion order nor plain comparison
    // gives the expected list.
    for (const wchar_t* sub : {L"beta", L"Alpha", L"gamma", L"ALPHA2", L"a_b"}) RegCloseKey(create(k, sub));
    ASSERT_EQ(ERROR_SUCCESS, setDword(k, L"z", 1));
    ASSERT_EQ(ERROR_SUCCESS, setString(k, L"a", L"longest text"));
    ASSERT_EQ(ERROR_SUCCESS, setDword(k, L"middle", 3));
    ASSERT_EQ(ERROR_SUCCESS, setDword(k, L"Z", 4));  // rewrites "z" in place

    // Subkeys in the order of their upper-cased names, values in the order first set.
    std::vector<std::wstring> keys, values;
    wchar_t name[64];
    DWORD cch;
    LSTATUS rc;
    // The comma expression puts the capacity back before each call, since the call overwrites cch
    // with the length of the name.
    for (DWORD i = 0; cch = 64, (rc = RegEnumKeyExW(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr)) == 0; ++i) {
        EXPECT_EQ(wcslen(name), cch);
        keys.push_back(name);
    }
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, rc);
    // The underscore shows which case is compared. In upper case L comes before _, so ALPHA2
    // precedes A_B; in lower case _ comes before l, and a_b would be first.
    EXPECT_EQ((std::vector<std::wstring>{L"Alpha", L"ALPHA2", L"a_b", L"beta", L"gamma"}), keys);
    for (DWORD i = 0; cch = 64, (rc = RegEnumValueW(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr)) == 0; ++i)
        values.push_back(name);
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, rc);
    // Writing "Z" changed the data of "z" but neither its place nor its spelling.
    EXPECT_EQ((std::vector<std::wstring>{L"z", L"a", L"middle"}), values);
    EXPECT_EQ(ERROR_SUCCESS, RegEnumKeyW(k, 1, name, 64));
    EXPECT_STREQ(L"ALPHA2", name);

    // Buffers too small for the name or the data.
    cch = 5;  // "Alpha" needs 6 with its NUL
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyExW(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
    // This call takes the capacity by value, so it can report that the buffer is too small but not
    // how much is needed.
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyW(k, 0, name, 5));
    cch = 64;
    wchar_t data[4];
    DWORD cb = sizeof data, type = 0;
    // Index 1 is "a" with "longest text": 12 characters and the NUL make 13, and the buffer holds
    // 4. The name fits, so the data alone causes the error, and size and type are still filled in.
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueW(k, 1, name, &cch, nullptr, &type, (LPBYTE)data, &cb));
    EXPECT_EQ(13 * sizeof(TCHAR), cb);
    EXPECT_EQ((DWORD)REG_SZ, type);

    DWORD subKeys = 0, maxSub = 0, nValues = 0, maxName = 0, maxValue = 0;
    FILETIME ft = {};
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &nValues,
                                              &maxName, &maxValue, nullptr, &ft));
    EXPECT_EQ(5u, subKeys);
    EXPECT_EQ(6u, maxSub);   // "ALPHA2", characters without NUL
    EXPECT_EQ(3u, nValues);
    EXPECT_EQ(6u, maxName);  // "middle"
    // In bytes and with the NUL, unlike the two name lengths, which count characters without it.
    EXPECT_EQ(13 * sizeof(TCHAR), maxValue);
    EXPECT_NE(0u, ft.dwHighDateTime);

    HKEY leaf = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(k, L"gamma", 0, KEY_READ, &leaf));
    // The variables still hold the parent's numbers, so a result the call failed to set for an
    // empty key would make the sum below non-zero.
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(leaf, nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &nValues,
                                              &maxName, &maxValue, nullptr, nullptr));
    EXPECT_EQ(0u, subKeys + maxSub + nValues + maxName + maxValue);
    cch = 64;
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumKeyExW(leaf, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
    // Set again, as the failed call before may have changed it.
    cch = 64;
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumValueW(leaf, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
    RegCloseKey(leaf);
    RegCloseKey(k);
}

TEST_F(Registry, DeletingKeysAndValues) {
    HKEY parent = create(HKEY_CURRENT_USER, L"Software\\Del");
    HKEY child = create(parent, L"Child");
    ASSERT_EQ(ERROR_SUCCESS, setDword(child, L"v", 1));

    // Deletion does not go down the tree: a key with subkeys is refused and stays whole.
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Del"));  // has a subkey
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKeyW(parent, L"Nope"));
    // Values are found without regard to case here as well, so "V" removes "v", and the second
    // attempt finds nothing.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueW(child, L"V"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValueW(child, L"v"));
    ASSERT_EQ(ERROR_SUCCESS, setDword(child, L"v", 1));
    // The child handle is still open at this point, which the checks below build on.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(parent, L"child"));  // its values go with it

    // A handle on the deleted key reports so.
    EXPECT_EQ(ERROR_KEY_DELETED, setDword(child, L"v", 2));
    DWORD cb = 0;
    EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueExW(child, L"v", nullptr, nullptr, nullptr, &cb));
    HKEY h = nullptr;
    // Creating a subkey through the stale handle must not bring the deleted key back.
    EXPECT_EQ(ERROR_KEY_DELETED, RegCreateKeyW(child, L"x", &h));
    RegCloseKey(child);

    // Re-created, it is a new, empty key.
    child = create(parent, L"Child");
    // The value set before the deletion is gone, so the new key has not picked up data left over
    // under the same path.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(child, L"v", nullptr, nullptr, nullptr, &cb));
    RegCloseKey(child);
    // The child goes first, since the parent could not be deleted while it exists.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Del\\Child"));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Del\\"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyW(HKEY_CURRENT_USER, L"Software\\Del", &h));
    // An empty path names the key of the handle itself, here a predefined root.
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyW(HKEY_CURRENT_USER, L""));  // a root stays
    RegCloseKey(parent);
}

// The threads share one store but each has its own key, so a value read back wrongly points to
// calls that mixed with each other.
TEST_F(Registry, ThreadsReadAndWriteAtOnce) {
    constexpr int kThreads = 4, kRounds = 200;
    // The threads only count failures and the main thread judges the sum, so a failure in one does
    // not stop the others.
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &bad] {
            wchar_t path[48];
            swprintf(path, 48, L"Software\\Threads\\T%d", t);
            HKEY k = nullptr;
            if (RegCreateKeyW(HKEY_CURRENT_USER, path, &k) != ERROR_SUCCESS) {
                ++bad;
                return;
            }
            for (int i = 0; i < kRounds; ++i) {
                // The thread's number is in the value: thread 2 writes 2000 to 2199, so data from
                // another thread can never match.
                DWORD v = (DWORD)(t * 1000 + i), got = 0, cb = sizeof got;
                bad += setDword(k, L"v", v) != ERROR_SUCCESS;
                bad += RegQueryValueExW(k, L"v", nullptr, nullptr, (LPBYTE)&got, &cb) != ERROR_SUCCESS || got != v;
                wchar_t name[16];
                // Reads the root the threads have in common while others write. Index 0 exists,
                // since this thread has already created Software, and the name fits in 16
                // characters.
                bad += RegEnumKeyW(HKEY_CURRENT_USER, 0, name, 16) != ERROR_SUCCESS;
            }
            RegCloseKey(k);
        });
    }
    // Joined before the count is read, so it is final.
    for (auto& th : threads) th.join();
    EXPECT_EQ(0, bad.load());
    HKEY k = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyW(HKEY_CURRENT_USER, L"Software\\Threads", &k));
    DWORD subKeys = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr));
    // The threads may create the shared parents at the same moment. Four subkeys under one Threads
    // key show that no thread's key was lost.
    EXPECT_EQ((DWORD)kThreads, subKeys);
    RegCloseKey(k);
}

TEST_F(Registry, ReadOnlyHandlesRefuseWrites) {
    HKEY w = create(HKEY_CURRENT_USER, L"Software\\RO\\Existing");
    ASSERT_EQ(ERROR_SUCCESS, setDword(w, L"v", 1));
    RegCloseKey(w);

    // Three masks that allow reading but not writing; each must refuse to set, to delete and to
    // create.
    for (REGSAM sam : {(REGSAM)0x19, (REGSAM)KEY_READ, (REGSAM)KEY_QUERY_VALUE}) {
        HKEY r = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\RO", 0, sam, &r));
        EXPECT_EQ(ERROR_ACCESS_DENIED, setDword(r, L"v", 2));
        EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteValueW(r, L"v"));
        HKEY sub = nullptr;
        // Asking for full access to the new key does not help: what counts is the right of the
        // handle it is created through.
        EXPECT_EQ(ERROR_ACCESS_DENIED, RegCreateKeyExW(r, L"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr));
        // An existing subkey opens through it.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(r, L"Existing", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr));
        RegCloseKey(sub);
        RegCloseKey(r);
    }
    HKEY r = nullptr;
    // The opposite case: a handle that may write but not read. Setting works, while querying and
    // enumerating are refused.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\RO\\Existing", 0, KEY_SET_VALUE, &r));
    DWORD cb = 0;
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegQueryValueExW(r, L"v", nullptr, nullptr, nullptr, &cb));
    wchar_t name[8];
    DWORD cch = 8;
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegEnumKeyExW(r, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, setDword(r, L"v", 3));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyW(r, L""));  // deleting itself needs DELETE
    RegCloseKey(r);

    // The value was changed only by the handle that may.
    HKEY check = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\RO\\Existing", 0, KEY_READ, &check));
    DWORD v = 0;
    cb = sizeof v;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(check, L"v", nullptr, nullptr, (LPBYTE)&v, &cb));
    EXPECT_EQ(3u, v);
    RegCloseKey(check);
}

TEST_F(Registry, MachineAndClassesRootsAreEmptyAndReadOnly) {
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS}) {
        // Starts at 9, so that the zeros expected below must come from the call.
        DWORD subKeys = 9, values = 9;
        EXPECT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(root, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                                                  nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(0u, subKeys);
        EXPECT_EQ(0u, values);
        HKEY k = nullptr;
        // Opening reports that the key is missing, while creating it is refused for lack of
        // access, so a caller can tell the two apart.
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(root, L"SOFTWARE", 0, KEY_READ, &k));
        EXPECT_EQ(ERROR_ACCESS_DENIED,
                  RegCreateKeyExW(root, L"SOFTWARE\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr));
        EXPECT_EQ(ERROR_ACCESS_DENIED, setDword(root, L"v", 1));
        EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteValueW(root, L"v"));
        // A handle to the root itself, whatever access it asks for, writes nothing either.
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(root, nullptr, 0, KEY_ALL_ACCESS, &k));
        EXPECT_EQ(ERROR_ACCESS_DENIED, setDword(k, L"v", 1));
        RegCloseKey(k);
    }
}

TEST_F(Registry, StringsWithoutTerminatorOrWholeCharacters) {
    HKEY k = create(HKEY_CURRENT_USER, L"Software\\Odd");
    // No NUL given: none is added.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(k, L"bare", 0, REG_SZ, (const BYTE*)L"ab", 2 * sizeof(TCHAR)));
    // The value comes back with exactly two characters, so a reader of stored text cannot count on
    // a terminator.
    EXPECT_EQ(bytesOf(L"ab", 2 * sizeof(TCHAR)), query(k, L"bare"));
    // A size that is not a whole number of characters keeps the whole ones.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(k, L"cut", 0, REG_SZ, (const BYTE*)L"xyz", 2 * sizeof(TCHAR) + 3));
    // 2 * 4 + 3 makes 11 bytes: two whole characters of 4 bytes are kept and the 3 bytes left over
    // are dropped.
    EXPECT_EQ(bytesOf(L"xy", 2 * sizeof(TCHAR)), query(k, L"cut"));
    // A NULL pointer with a size is refused; with size 0 it sets empty data.
    EXPECT_EQ(ERROR_NOACCESS, RegSetValueExW(k, L"bad", 0, REG_BINARY, nullptr, 4));
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(k, L"nothing", 0, REG_BINARY, nullptr, 0));
    // Starts as an error code, so success has to be reported by the query. Without it, the empty
    // result could also mean that the value is missing.
    LSTATUS rc = 1;
    EXPECT_TRUE(query(k, L"nothing", nullptr, &rc).empty());
    EXPECT_EQ(ERROR_SUCCESS, rc);
    RegCloseKey(k);
}

}  // namespace
