// Processes, named mutexes, program start and the command line.
//
// A named mutex is one object for every process of the user on this machine
// (the host has no sessions: "Global\" and "Local\" name two namespaces that
// both reach all the user's processes). It exists while some process holds a
// handle to it, and ownership taken by a wait excludes other processes too.
// Lock files in $XDG_RUNTIME_DIR (or /tmp) under "taviro-objects-<uid>" carry
// it across processes; the locks go away with the last handle or the process.
#pragma once

#include "core/handles.h"
#include "core/sync.h"
#include "core/types.h"

#ifndef SW_HIDE
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11
#define SW_MAX 11
#endif

#ifndef SE_ERR_FNF
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_DLLNOTFOUND 32
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#endif

#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_CLASSNAME 0x00000001
#define SEE_MASK_CLASSKEY 0x00000003
#define SEE_MASK_IDLIST 0x00000004
#define SEE_MASK_INVOKEIDLIST 0x0000000C
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_CONNECTNETDRV 0x00000080
#define SEE_MASK_NOASYNC 0x00000100
#define SEE_MASK_FLAG_DDEWAIT SEE_MASK_NOASYNC
#define SEE_MASK_DOENVSUBST 0x00000200
#define SEE_MASK_FLAG_NO_UI 0x00000400
#define SEE_MASK_UNICODE 0x00004000
#define SEE_MASK_NO_CONSOLE 0x00008000
#define SEE_MASK_NOZONECHECKS 0x00800000
#define SEE_MASK_WAITFORINPUTIDLE 0x02000000
// This platform's own bit: the program started, and every process it starts
// in turn, ends with the caller's process however the caller ends (a guard
// process ends the child's process group once the caller is gone).
#define TAV_SEE_MASK_END_WITH_CALLER 0x80000000

#define MUTEX_ALL_ACCESS 0x001F0001
#define MUTEX_MODIFY_STATE 0x0001
#define CREATE_MUTEX_INITIAL_OWNER 0x00000001
#define PROCESS_TERMINATE 0x0001
#define PROCESS_QUERY_INFORMATION 0x0400
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000
#define PROCESS_ALL_ACCESS 0x001FFFFF
#define CREATE_NEW_CONSOLE 0x00000010
#define CREATE_NO_WINDOW 0x08000000
#define DETACHED_PROCESS 0x00000008
#define NORMAL_PRIORITY_CLASS 0x00000020
#define CREATE_UNICODE_ENVIRONMENT 0x00000400
#define STARTF_USESHOWWINDOW 0x00000001
#define STARTF_USESTDHANDLES 0x00000100

typedef struct _SHELLEXECUTEINFOW {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    union {
        HANDLE hIcon;
        HANDLE hMonitor;
    };
    HANDLE hProcess;
} SHELLEXECUTEINFOW, *LPSHELLEXECUTEINFOW;

typedef struct _SHELLEXECUTEINFOA {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    union {
        HANDLE hIcon;
        HANDLE hMonitor;
    };
    HANDLE hProcess;
} SHELLEXECUTEINFOA, *LPSHELLEXECUTEINFOA;
typedef SHELLEXECUTEINFOW SHELLEXECUTEINFO;
typedef LPSHELLEXECUTEINFOW LPSHELLEXECUTEINFO;

typedef struct _STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
} STARTUPINFOW, *LPSTARTUPINFOW;
typedef STARTUPINFOW STARTUPINFO;
typedef LPSTARTUPINFOW LPSTARTUPINFO;

typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// ---------------------------------------------------------------- mutexes
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName);
HANDLE CreateMutexExW(LPSECURITY_ATTRIBUTES lpMutexAttributes, LPCWSTR lpName, DWORD dwFlags, DWORD dwDesiredAccess);
HANDLE OpenMutexW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
BOOL ReleaseMutex(HANDLE hMutex);

// ---------------------------------------------------------------- starting programs
// Starts an executable (Windows-form or POSIX path; a bare name is looked
// for beside the executable, in the current folder and along PATH, also
// with ".exe" added). The verb must be NULL, "open" or "runas". The
// parameters are split by the platform's command-line rules; the child gets
// /dev/null as input and its own session (no terminal); a script without an
// interpreter line runs under /bin/sh. The "open" verb (or none) on a
// document, a folder or an address ("http:", "https:", "mailto:", "file:"
// ...) hands it to the desktop's opener, xdg-open, when one is on PATH (the
// parameters are not passed); without one such targets fail with
// SE_ERR_NOASSOC (ERROR_NO_ASSOCIATION), as other verbs on them do. A
// missing file fails with SE_ERR_FNF, a missing folder with SE_ERR_PNF.
// Success answers 42. With TAV_SEE_MASK_END_WITH_CALLER (ShellExecuteExW)
// the program and all it starts end when this process ends, also by a
// signal that cannot be caught.
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                        INT nShowCmd);
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* pExecInfo);
// Hands a document, a folder or an address to the desktop's opener
// (xdg-open on PATH) without ever running it as a program, and does not
// wait for it. FALSE with ERROR_NO_ASSOCIATION when there is no opener.
BOOL TavOpenWithDesktop(LPCWSTR target);
// 8-bit texts are taken in the ANSI code page.
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo);
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                        INT nShowCmd);
// hThread of the result is signalled with the process and answers its exit code.
BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
                    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                    LPVOID lpEnvironment, LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation);

// ---------------------------------------------------------------- process objects
// A child killed by a signal other than TerminateProcess ends with 128 + signal.
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
// A child started here ends together with every process it started that
// stayed in its process group (each child runs in a session of its own).
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);
DWORD GetProcessId(HANDLE Process);
DWORD GetCurrentProcessId();
HANDLE GetCurrentProcess();
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
[[noreturn]] void ExitProcess(UINT uExitCode);

// ---------------------------------------------------------------- command line
// Splits a command line by the platform's rules; the array is one block to
// release with LocalFree.
LPWSTR* CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs);
// This process's own command line, rebuilt from its arguments with quoting.
LPWSTR GetCommandLineW();
// Quotes one argument so that CommandLineToArgvW gives it back unchanged.
std::wstring TavQuoteArgument(const std::wstring& arg);

#define CreateMutex CreateMutexW
#define CreateMutexEx CreateMutexExW
#define OpenMutex OpenMutexW
#define ShellExecute ShellExecuteW
#define ShellExecuteEx ShellExecuteExW
#define CreateProcess CreateProcessW
#define GetCommandLine GetCommandLineW
