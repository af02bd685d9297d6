/*
 * Answers the Win32 module calls from a table held in the process instead of loading libraries,
 * and answers version, processor and memory queries from fixed values, sysconf, sysinfo and /proc.
 * Registration puts a module and its exports under a normalised key; the handle and load calls
 * normalise their name the same way to find that entry, and GetProcAddress goes on from the handle
 * to the export map. A library therefore has to be registered before a load of it can succeed.
 * Threads share the table, and the public functions take its lock before they search or change it.
 */
#include "core/module.h"

#include "core/path.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/sysinfo.h>
#include <unistd.h>
#include <vector>

namespace {

struct Module {
    std::wstring key;  // upper case, without ".DLL"
    // A made-up number that identifies the entry, not an address to read from.
    HMODULE handle;
    long loads = 0;
    // Keyed by the exact name, so export names are case-sensitive while module names are not.
    std::map<std::string, void*> exports;
};

struct ModuleTable {
    std::mutex lock;
    // Each Module has its own allocation, so a pointer from FindModule stays good when the vector
    // grows.
    std::vector<std::unique_ptr<Module>> modules;
};

// Created on first use and not deleted, so calls made very early or during exit still find it.
ModuleTable& Modules() {
    static auto* table = new ModuleTable;  // filled by static initialisers of other files
    return *table;
}

// Turns a path or bare name into the table's key: "C:\lib\User32.dll" becomes "USER32".
// Registration and lookup must both go through here or they will not meet.
std::wstring ModuleKey(std::wstring_view name) {
    size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring_view::npos) name = name.substr(slash + 1);
    std::wstring key;
    for (wchar_t c : name) key += (c >= L'a' && c <= L'z') ? (wchar_t)(c - 32) : c;
    while (!key.empty() && (key.back() == L' ' || key.back() == L'.')) key.pop_back();
    // The size test keeps a name that is just ".DLL" whole, so this step cannot yield the empty
    // key, which stands for the executable.
    if (key.size() > 4 && key.compare(key.size() - 4, 4, L".DLL") == 0) key.resize(key.size() - 4);
    return key;
}

std::wstring ExecutableKey() {
    char buf[4096];
    // readlink writes no terminating NUL; the returned length alone marks the end of the path.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::wstring();
    std::wstring key = ModuleKey(TavWidenUtf8(std::string_view(buf, (size_t)n)));
    if (key.size() > 4 && key.compare(key.size() - 4, 4, L".EXE") == 0) key.resize(key.size() - 4);
    return key;
}

// Callers ask this before they search the table, so the program's own name gives the executable's
// instance even if a module is registered under that name.
bool IsExecutableName(const std::wstring& key) {
    if (key.empty()) return true;
    std::wstring k = key;
    if (k.size() > 4 && k.compare(k.size() - 4, 4, L".EXE") == 0) k.resize(k.size() - 4);
    return k == ExecutableKey();
}

// With the table locked.
Module* FindModule(const std::wstring& key) {
    for (auto& m : Modules().modules)
        if (m->key == key) return m.get();
    return nullptr;
}

Module* FindModule(HMODULE h) {
    for (auto& m : Modules().modules)
        if (m->handle == h) return m.get();
    return nullptr;
}

// Call with the table locked. A key that is already present returns its entry, so registering
// twice keeps the handle and the exports.
Module* AddModule(const std::wstring& key) {
    if (Module* m = FindModule(key)) return m;
    auto& list = Modules().modules;
    auto m = std::make_unique<Module>();
    m->key = key;
    // Derived from the list's length: the first module gets 0x10010000, the second 0x10020000.
    // This stays unique because entries are not removed.
    m->handle = (HMODULE)(ULONG_PTR)(0x10000000u + 0x10000u * (unsigned)(list.size() + 1));
    list.push_back(std::move(m));
    return list.back().get();
}

// Gives each byte the character of the same number. The cast through unsigned char keeps bytes
// from 0x80 up from turning negative; a null pointer gives an empty string.
std::wstring Widen(LPCSTR s) {
    std::wstring w;
    for (; s && *s; ++s) w += (wchar_t)(unsigned char)*s;
    return w;
}

}  // namespace

void TavRegisterModule(LPCWSTR module) {
    std::lock_guard<std::mutex> g(Modules().lock);
    AddModule(ModuleKey(module ? module : L""));
}

// Adds the module when it is new. A null module files the export under the empty key, where
// GetProcAddress looks for the executable's own; a repeated name takes the newer address.
void TavRegisterExport(LPCWSTR module, const char* name, void* address) {
    if (!name) return;
    std::lock_guard<std::mutex> g(Modules().lock);
    AddModule(ModuleKey(module ? module : L""))->exports[name] = address;
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
    if (!lpModuleName) return TAV_EXE_INSTANCE;
    std::wstring key = ModuleKey(lpModuleName);
    if (IsExecutableName(key)) return TAV_EXE_INSTANCE;
    std::lock_guard<std::mutex> g(Modules().lock);
    if (Module* m = FindModule(key)) return m->handle;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
    if (!lpModuleName) return TAV_EXE_INSTANCE;
    return GetModuleHandleW(Widen(lpModuleName).c_str());
}

HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
    if (!lpLibFileName || !*lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::wstring key = ModuleKey(lpLibFileName);
    if (IsExecutableName(key)) return TAV_EXE_INSTANCE;
    std::lock_guard<std::mutex> g(Modules().lock);
    Module* m = FindModule(key);
    if (!m) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ++m->loads;
    return m->handle;
}

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) { return LoadLibraryExW(lpLibFileName, nullptr, 0); }

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
    if (!lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadLibraryExW(Widen(lpLibFileName).c_str(), nullptr, 0);
}

BOOL FreeLibrary(HMODULE hLibModule) {
    if (hLibModule == TAV_EXE_INSTANCE) return TRUE;
    std::lock_guard<std::mutex> g(Modules().lock);
    Module* m = FindModule(hLibModule);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (m->loads > 0) --m->loads;  // registered modules stay present
    return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    // An ordinal arrives as a small number in the pointer's place, so it has to be refused before
    // the pointer is read as text.
    if (!lpProcName || IS_INTRESOURCE(lpProcName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard<std::mutex> g(Modules().lock);
    Module* m = (!hModule || hModule == TAV_EXE_INSTANCE) ? FindModule(std::wstring()) : FindModule(hModule);
    if (!m) {
        // The executable's handle is good even when it has registered nothing, so that case
        // reports a missing procedure, not a missing module.
        if (hModule && hModule != TAV_EXE_INSTANCE) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    auto it = m->exports.find(lpProcName);
    if (it == m->exports.end()) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(it->second);
}

// ---------------------------------------------------------------- system
namespace {

// Shared by the A and W forms. The caller must set the size field first: it tells the short
// structure from the extended one, and another size fails.
template <class Info, class Char>
BOOL FillVersion(Info* info, size_t baseSize, size_t exSize, void (*copy)(Char*, const char*)) {
    if (!info || (info->dwOSVersionInfoSize != baseSize && info->dwOSVersionInfoSize != exSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 7601;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    copy(info->szCSDVersion, "Service Pack 1");
    return TRUE;
}

void CopyW(WCHAR* out, const char* s) {
    size_t i = 0;
    for (; s[i]; ++i) out[i] = (WCHAR)s[i];
    out[i] = 0;
}

void CopyA(CHAR* out, const char* s) { std::strcpy(out, s); }

template <class Ex>
void FillVersionEx(Ex* ex) {
    ex->wServicePackMajor = 1;
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = VER_SUITE_SINGLEUSERTS;
    ex->wProductType = VER_NT_WORKSTATION;
    ex->wReserved = 0;
}

}  // namespace

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
    if (!FillVersion<OSVERSIONINFOW, WCHAR>(info, sizeof(OSVERSIONINFOW), sizeof(OSVERSIONINFOEXW), CopyW))
        return FALSE;
    // The extended fields are written only when the caller's size says there is room for them.
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) FillVersionEx(reinterpret_cast<OSVERSIONINFOEXW*>(info));
    return TRUE;
}

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
    if (!FillVersion<OSVERSIONINFOA, CHAR>(info, sizeof(OSVERSIONINFOA), sizeof(OSVERSIONINFOEXA), CopyA))
        return FALSE;
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXA)) FillVersionEx(reinterpret_cast<OSVERSIONINFOEXA*>(info));
    return TRUE;
}

// Packs build 7601 in the high word, minor 1 in the second byte and major 6 in the lowest:
// 0x1DB10106.
DWORD GetVersion() { return (7601u << 16) | (1u << 8) | 6u; }

BOOL IsWow64Process(HANDLE hProcess, PBOOL Wow64Process) {
    if (!Wow64Process) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *Wow64Process = FALSE;
    return TRUE;
}

void GetSystemInfo(LPSYSTEM_INFO si) {
    if (!si) return;
    std::memset(si, 0, sizeof *si);
#if defined(__x86_64__)
    si->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    si->dwProcessorType = PROCESSOR_AMD_X8664;
#elif defined(__aarch64__)
    si->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
#elif defined(__i386__)
    si->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    si->dwProcessorType = PROCESSOR_INTEL_PENTIUM;
#else
    si->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
    long page = sysconf(_SC_PAGESIZE);
    si->dwPageSize = page > 0 ? (DWORD)page : 4096;
    si->lpMinimumApplicationAddress = (LPVOID)(ULONG_PTR)0x10000;
    si->lpMaximumApplicationAddress = (LPVOID)(ULONG_PTR)(sizeof(void*) == 8 ? 0x7FFFFFFEFFFFULL : 0x7FFEFFFFULL);
    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    si->dwNumberOfProcessors = cpus > 0 ? (DWORD)cpus : 1;
    // Capped at the mask's width because shifting by the full width is undefined. Four processors
    // give 0xF; 64 or more on a 64-bit build give all ones.
    unsigned bits = si->dwNumberOfProcessors >= sizeof(DWORD_PTR) * 8 ? sizeof(DWORD_PTR) * 8 : si->dwNumberOfProcessors;
    si->dwActiveProcessorMask = bits >= sizeof(DWORD_PTR) * 8 ? ~(DWORD_PTR)0 : (((DWORD_PTR)1 << bits) - 1);
    si->dwAllocationGranularity = 65536;
    si->wProcessorLevel = 6;
}

void GetNativeSystemInfo(LPSYSTEM_INFO si) { GetSystemInfo(si); }

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX ms) {
    if (!ms || ms->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct sysinfo si;
    if (sysinfo(&si) != 0) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    uint64_t unit = si.mem_unit ? si.mem_unit : 1;
    uint64_t total = (uint64_t)si.totalram * unit;
    // A first estimate, kept when /proc/meminfo cannot be read or has no MemAvailable line.
    uint64_t avail = ((uint64_t)si.freeram + si.bufferram) * unit;
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    uint64_t kb;
    // Reads a label and its number, then skips the rest of the line with its unit. The loop ends
    // at the first line of another shape.
    while (meminfo >> label >> kb) {
        if (label == "MemAvailable:") {
            avail = kb * 1024;
            break;
        }
        meminfo.ignore(64, '\n');
    }
    // Keeps the unsigned subtraction below from wrapping. With 8000 in total and 2000 available
    // the load is 75.
    if (avail > total) avail = total;
    ms->ullTotalPhys = total;
    ms->ullAvailPhys = avail;
    ms->dwMemoryLoad = total ? (DWORD)((total - avail) * 100 / total) : 0;
    ms->ullTotalPageFile = total + (uint64_t)si.totalswap * unit;
    ms->ullAvailPageFile = avail + (uint64_t)si.freeswap * unit;
    ms->ullTotalVirtual = sizeof(void*) == 8 ? 0x7FFFFFFE0000ULL : 0x7FFE0000ULL;
    ms->ullAvailVirtual = ms->ullTotalVirtual;
    ms->ullAvailExtendedVirtual = 0;
    return TRUE;
}

// A failed query leaves the caller's structure untouched.
void GlobalMemoryStatus(LPMEMORYSTATUS ms) {
    if (!ms) return;
    MEMORYSTATUSEX ex;
    ex.dwLength = sizeof ex;
    if (!GlobalMemoryStatusEx(&ex)) return;
    ms->dwLength = sizeof *ms;
    ms->dwMemoryLoad = ex.dwMemoryLoad;
    ms->dwTotalPhys = (SIZE_T)ex.ullTotalPhys;
    ms->dwAvailPhys = (SIZE_T)ex.ullAvailPhys;
    ms->dwTotalPageFile = (SIZE_T)ex.ullTotalPageFile;
    ms->dwAvailPageFile = (SIZE_T)ex.ullAvailPageFile;
    ms->dwTotalVirtual = (SIZE_T)ex.ullTotalVirtual;
    ms->dwAvailVirtual = (SIZE_T)ex.ullAvailVirtual;
}
