// The registry: keys and typed values under the predefined roots, kept in an
// SQLite database shared by every process of the user.
//
// Text crosses this interface as wchar_t (4 bytes here) with sizes in bytes of
// wchar_t, and is stored as UTF-16LE, as the original platform stores it:
// - RegSetValueEx of REG_SZ, REG_EXPAND_SZ or REG_MULTI_SZ takes cbData / 4
//   whole characters (give (len + 1) * sizeof(TCHAR) to store the NUL; none
//   is added) and stores them as UTF-16LE, characters past U+FFFF as
//   surrogate pairs. Every other type is stored byte for byte.
// - RegQueryValueEx and RegEnumValue hand string types back as wchar_t and
//   report their sizes (also RegQueryInfoKey's longest value) in bytes of
//   wchar_t; a NULL buffer answers the size, a small one ERROR_MORE_DATA
//   with the size needed. Name lengths count characters without the NUL.
// - Names of keys and values compare without case and keep their case;
//   "\" separates levels, one trailing "\" is allowed. Subkeys enumerate
//   in the order of their upper-cased names, values in the order first set.
// - HKEY_CURRENT_USER is the user's store; HKEY_LOCAL_MACHINE,
//   HKEY_CLASSES_ROOT and HKEY_USERS are readable, empty, and refuse writes
//   with ERROR_ACCESS_DENIED, as does a handle opened without the right
//   (KEY_SET_VALUE for values, KEY_CREATE_SUB_KEY for new subkeys).
// - A store that cannot be used gives ERROR_BADDB (not a registry store),
//   ERROR_REGISTRY_CORRUPT (damaged), ERROR_ACCESS_DENIED (no permission, or
//   a read-only file on writes), ERROR_CANTREAD/ERROR_CANTWRITE (locked by
//   another process past the time-out, or not a file), or
//   ERROR_REGISTRY_IO_FAILED. The file is never deleted or recreated.
// - REG_OPTION_VOLATILE keys are not supported (ERROR_NOT_SUPPORTED).
#pragma once

#include "core/types.h"

typedef LONG LSTATUS;

// Predefined keys.
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))

// Access rights.
#ifndef DELETE
#define DELETE 0x00010000L
#endif
#ifndef READ_CONTROL
#define READ_CONTROL 0x00020000L
#endif
#ifndef SYNCHRONIZE
#define SYNCHRONIZE 0x00100000L
#endif
#ifndef STANDARD_RIGHTS_READ
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define STANDARD_RIGHTS_ALL 0x001F0000L
#endif
#ifndef GENERIC_READ
#define GENERIC_READ 0x80000000L
#define GENERIC_WRITE 0x40000000L
#define GENERIC_EXECUTE 0x20000000L
#define GENERIC_ALL 0x10000000L
#endif
#ifndef MAXIMUM_ALLOWED
#define MAXIMUM_ALLOWED 0x02000000L
#endif
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_32KEY 0x0200
#define KEY_WOW64_64KEY 0x0100
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE 0x20019
#define KEY_ALL_ACCESS 0xF003F

// Options and dispositions of RegCreateKeyEx.
#define REG_OPTION_RESERVED 0x00000000L
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_OPTION_CREATE_LINK 0x00000002L
#define REG_OPTION_BACKUP_RESTORE 0x00000004L
#define REG_OPTION_OPEN_LINK 0x00000008L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11
#define REG_QWORD_LITTLE_ENDIAN 11

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                        REGSAM samDesired, const SECURITY_ATTRIBUTES* lpSecurityAttributes, PHKEY phkResult,
                        LPDWORD lpdwDisposition);
LSTATUS RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult);
LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LSTATUS RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult);
LSTATUS RegCloseKey(HKEY hKey);
LSTATUS RegFlushKey(HKEY hKey);
LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                       DWORD cbData);
LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData);
LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                      LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime);
LSTATUS RegEnumKeyW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD cchName);
LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         PFILETIME lpftLastWriteTime);

// The plain names (TCHAR is wchar_t). Functions rather than macros, so that
// member functions of the same names elsewhere are left alone.
inline LSTATUS RegCreateKeyEx(HKEY k, LPCWSTR sub, DWORD r, LPWSTR cls, DWORD opt, REGSAM sam,
                              const SECURITY_ATTRIBUTES* sa, PHKEY out, LPDWORD disp) {
    return RegCreateKeyExW(k, sub, r, cls, opt, sam, sa, out, disp);
}
inline LSTATUS RegCreateKey(HKEY k, LPCWSTR sub, PHKEY out) { return RegCreateKeyW(k, sub, out); }
inline LSTATUS RegOpenKeyEx(HKEY k, LPCWSTR sub, DWORD opt, REGSAM sam, PHKEY out) {
    return RegOpenKeyExW(k, sub, opt, sam, out);
}
inline LSTATUS RegOpenKey(HKEY k, LPCWSTR sub, PHKEY out) { return RegOpenKeyW(k, sub, out); }
inline LSTATUS RegSetValueEx(HKEY k, LPCWSTR name, DWORD r, DWORD type, const BYTE* data, DWORD cb) {
    return RegSetValueExW(k, name, r, type, data, cb);
}
inline LSTATUS RegQueryValueEx(HKEY k, LPCWSTR name, LPDWORD r, LPDWORD type, LPBYTE data, LPDWORD cb) {
    return RegQueryValueExW(k, name, r, type, data, cb);
}
inline LSTATUS RegDeleteKey(HKEY k, LPCWSTR sub) { return RegDeleteKeyW(k, sub); }
inline LSTATUS RegDeleteValue(HKEY k, LPCWSTR name) { return RegDeleteValueW(k, name); }
inline LSTATUS RegEnumKeyEx(HKEY k, DWORD i, LPWSTR name, LPDWORD cch, LPDWORD r, LPWSTR cls, LPDWORD cchCls,
                            PFILETIME ft) {
    return RegEnumKeyExW(k, i, name, cch, r, cls, cchCls, ft);
}
inline LSTATUS RegEnumKey(HKEY k, DWORD i, LPWSTR name, DWORD cch) { return RegEnumKeyW(k, i, name, cch); }
inline LSTATUS RegEnumValue(HKEY k, DWORD i, LPWSTR name, LPDWORD cch, LPDWORD r, LPDWORD type, LPBYTE data,
                            LPDWORD cb) {
    return RegEnumValueW(k, i, name, cch, r, type, data, cb);
}
inline LSTATUS RegQueryInfoKey(HKEY k, LPWSTR cls, LPDWORD cchCls, LPDWORD r, LPDWORD subKeys, LPDWORD maxSub,
                               LPDWORD maxCls, LPDWORD values, LPDWORD maxName, LPDWORD maxValue, LPDWORD sd,
                               PFILETIME ft) {
    return RegQueryInfoKeyW(k, cls, cchCls, r, subKeys, maxSub, maxCls, values, maxName, maxValue, sd, ft);
}

// Where the store lives: $TAVIRO_REGISTRY when set (":memory:" for a private
// in-memory store), else $XDG_CONFIG_HOME/taviro/registry.db, else
// ~/.config/taviro/registry.db. The database is opened on first use and the
// connection kept for the process.
//
// TavRegistrySetStore switches to another store at run time (a POSIX path or
// ":memory:"; NULL goes back to the default above): the current connection is
// closed and every handle opened so far becomes invalid. For tests.
void TavRegistrySetStore(const char* path);
// How long one access waits for another process's lock before it gives up
// (ERROR_CANTREAD/ERROR_CANTWRITE after a few such waits); 10 s by default.
void TavRegistrySetBusyTimeout(int milliseconds);
// The path of the store in use (or that will be used on first access).
const char* TavRegistryStorePath();
