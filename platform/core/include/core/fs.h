// Files, folders, find handles, environment and the file-system queries.
// Paths are Windows-form (see core/path.h); every path returned is too.
#pragma once

#include "core/handles.h"
#include "core/path.h"
#include "core/types.h"

// ---------------------------------------------------------------- access, share, disposition
#ifndef GENERIC_READ
#define GENERIC_READ 0x80000000u
// Only GENERIC_READ is tested, so a header that defines it earlier must supply the other three
// generic bits as well.
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#endif
#ifndef DELETE
// Testing DELETE alone decides this whole group. An earlier definition of it must come with
// READ_CONTROL, SYNCHRONIZE and STANDARD_RIGHTS_REQUIRED, because the FILE_ masks below expand to
// them.
#define DELETE 0x00010000u
#define READ_CONTROL 0x00020000u
#define WRITE_DAC 0x00040000u
#define WRITE_OWNER 0x00080000u
#define SYNCHRONIZE 0x00100000u
// The union of DELETE, READ_CONTROL, WRITE_DAC and WRITE_OWNER; STANDARD_RIGHTS_ALL adds
// SYNCHRONIZE, giving 0x001F0000.
#define STANDARD_RIGHTS_REQUIRED 0x000F0000u
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define STANDARD_RIGHTS_ALL 0x001F0000u
#endif
#define FILE_READ_DATA 0x0001
// The same bit as FILE_READ_DATA: the kind of object opened decides the meaning. FILE_ADD_FILE and
// FILE_WRITE_DATA share a bit in the same way.
#define FILE_LIST_DIRECTORY 0x0001
#define FILE_WRITE_DATA 0x0002
#define FILE_ADD_FILE 0x0002
#define FILE_APPEND_DATA 0x0004
#define FILE_READ_EA 0x0008
#define FILE_WRITE_EA 0x0010
#define FILE_EXECUTE 0x0020
#define FILE_READ_ATTRIBUTES 0x0080
#define FILE_WRITE_ATTRIBUTES 0x0100
// Comes to 0x001F01FF: 0x000F0000, 0x00100000 and the nine low file-specific bits.
#define FILE_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x1FF)
// Comes to 0x00120089. It shares READ_CONTROL and SYNCHRONIZE with FILE_GENERIC_WRITE
// (0x00120116), so a test for read access must look at FILE_READ_DATA, not at any overlap with
// this mask.
#define FILE_GENERIC_READ (STANDARD_RIGHTS_READ | FILE_READ_DATA | FILE_READ_ATTRIBUTES | FILE_READ_EA | SYNCHRONIZE)
#define FILE_GENERIC_WRITE (STANDARD_RIGHTS_WRITE | FILE_WRITE_DATA | FILE_WRITE_ATTRIBUTES | FILE_WRITE_EA | FILE_APPEND_DATA | SYNCHRONIZE)

#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004

// Dispositions are alternatives, not bits to combine. CREATE_ALWAYS empties a file that exists,
// while OPEN_ALWAYS keeps its contents.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

// Attributes and the FILE_FLAG_ values travel in the same dwFlagsAndAttributes argument. They can
// be ORed because the attributes end at 0x4000 and the flags start at 0x00200000.
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_DEVICE 0x00000040
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define FILE_ATTRIBUTE_SPARSE_FILE 0x00000200
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
#define FILE_ATTRIBUTE_COMPRESSED 0x00000800
#define FILE_ATTRIBUTE_OFFLINE 0x00001000
#define FILE_ATTRIBUTE_NOT_CONTENT_INDEXED 0x00002000
#define FILE_ATTRIBUTE_ENCRYPTED 0x00004000
// All bits are set, so any attribute test succeeds on it: masked with FILE_ATTRIBUTE_DIRECTORY it
// gives 0x10, and a failed query would look like a folder. Compare with this value before masking.
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
#define FILE_FLAG_POSIX_SEMANTICS 0x01000000u
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000u

// The numbers equal those of CFile's begin, current and end, so the two sets must stay in step if
// a seek origin is passed through unchanged.
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
// This is also the low half of a real offset such as 0x1FFFFFFFF. With a high half in use, the
// value alone does not prove failure, and the last error has to decide.
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)

#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002
#define FILE_TYPE_PIPE 0x0003

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004
#define MOVEFILE_WRITE_THROUGH 0x00000008

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

// Selectors for GetStdHandle, not handles: (DWORD)-10 is 0xFFFFFFF6.
#define STD_INPUT_HANDLE ((DWORD)-10)
#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define STD_ERROR_HANDLE ((DWORD)-12)

// ---------------------------------------------------------------- structures
typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    union {
        struct {
            // The two halves of a 64-bit file position: 0x100000005 is stored as Offset 5 and
            // OffsetHigh 1.
            DWORD Offset;
            DWORD OffsetHigh;
        };
        // Shares storage with Offset and OffsetHigh, so writing it overwrites the position.
        PVOID Pointer;
    };
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    // The size is ((ULONGLONG)nFileSizeHigh << 32) | nFileSizeLow; widen before shifting. 5 GiB is
    // stored as high 1 and low 0x40000000. The high half comes first, so the pair cannot be read
    // as one little-endian 64-bit integer.
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    // The bare entry name, without the folder that was searched; a caller must put the folder in
    // front before opening it.
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
} WIN32_FIND_DATAW, *PWIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;
typedef WIN32_FIND_DATAW WIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAW LPWIN32_FIND_DATA;

// Has the same leading fields, in the same order, as WIN32_FIND_DATAW, but carries no name.
typedef struct _WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA, *LPWIN32_FILE_ATTRIBUTE_DATA;

typedef struct _BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    // Both index halves together with dwVolumeSerialNumber identify a file; compare all three to
    // tell whether two handles refer to the same one.
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION, *LPBY_HANDLE_FILE_INFORMATION;

// GetFileExMaxInfoLevel only marks the end of the range; it is not a level to request.
typedef enum _GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel } GET_FILEEX_INFO_LEVELS;

// ---------------------------------------------------------------- files
// Share modes hold between all handles of the machine (this process and
// others using this layer); a conflicting open fails with
// ERROR_SHARING_VIOLATION. Handles opened for attributes only (no read,
// write or delete access) take part in no share check.
HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// At the end of a disk file a synchronous read succeeds with a count of 0, so a read loop must
// test the count as well as the result.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped);
// Without lpDistanceToMoveHigh the distance is a signed 32-bit value. With it, the pointed-to
// value supplies the high half and receives the new high half.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod);
BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod);
// INVALID_FILE_SIZE can likewise be the low half of a real size; GetFileSizeEx keeps the result
// and the size apart.
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize);
// Takes no length: the file is cut or extended at the current position, so seek there first.
BOOL SetEndOfFile(HANDLE hFile);
BOOL FlushFileBuffers(HANDLE hFile);
BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime);
// A null time pointer leaves that time unchanged.
BOOL SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                 const FILETIME* lpLastWriteTime);
DWORD GetFileType(HANDLE hFile);
BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation);
HANDLE GetStdHandle(DWORD nStdHandle);
// Host descriptor behind a file handle (-1 when it is none); for platform code.
int TavFileDescriptor(HANDLE hFile);

BOOL DeleteFileW(LPCWSTR lpFileName);
BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);
// Has no flags, so replacing an existing file needs MoveFileExW with MOVEFILE_REPLACE_EXISTING.
BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags);
BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL RemoveDirectoryW(LPCWSTR lpPathName);

// Entries come sorted by name compared case-insensitively, "." and ".."
// first for a folder listing, as the original file system returns them.
HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData);
// FALSE also marks the normal end of a listing, told from a failure by ERROR_NO_MORE_FILES.
BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData);
// Find handles end here, not in CloseHandle.
BOOL FindClose(HANDLE hFindFile);

// READONLY follows the write permission bits, HIDDEN marks dot names,
// ARCHIVE is reported for regular files (NORMAL when nothing else applies
// is only used on input).
DWORD GetFileAttributesW(LPCWSTR lpFileName);
// The buffer is untyped: for GetFileExInfoStandard it must be a WIN32_FILE_ATTRIBUTE_DATA.
BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation);
// Takes the complete set, not a change to it; read the current attributes first to alter one bit.
BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes);

// ---------------------------------------------------------------- folders and names
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
// On success the result is the length without the terminator; for a short buffer it is the size
// needed including it. A result not below nBufferLength therefore means nothing usable was stored.
DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer);
BOOL SetCurrentDirectoryW(LPCWSTR lpPathName);
// $TMPDIR or /tmp, with a trailing backslash.
DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
// With uUnique 0 a free name is chosen and the file is created, so the caller has to delete it;
// another value only forms the name.
UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName);
UINT GetDriveTypeW(LPCWSTR lpRootPathName);
// One bit for each letter, A being bit 0, so C: is 0x4.
DWORD GetLogicalDrives();
// lpFilePart receives a pointer into lpBuffer and is valid only as long as that buffer.
DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart);
// Looks for a file in lpPath (folders separated by ';'), or when it is NULL
// beside the executable, in the current folder and along $PATH; lpExtension
// is added when the name has none.
DWORD SearchPathW(LPCWSTR lpPath, LPCWSTR lpFileName, LPCWSTR lpExtension, DWORD nBufferLength, LPWSTR lpBuffer,
                  LPWSTR* lpFilePart);
DWORD GetLongPathNameW(LPCWSTR lpszShortPath, LPWSTR lpszLongPath, DWORD cchBuffer);
DWORD GetShortPathNameW(LPCWSTR lpszLongPath, LPWSTR lpszShortPath, DWORD cchBuffer);
BOOL GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                         PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes);
// The Windows folder is $TAVIRO_WINDIR when set, else the user's data folder
// for the platform ($XDG_DATA_HOME or ~/.local/share, + "/taviro/windows");
// the system folder is its "system32" subfolder. Neither is created here.
UINT GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize);
UINT GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize);

// No sizes are passed, so each buffer must hold the longest part possible; the _s form takes a
// size for each.
void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext);
int _wsplitpath_s(const wchar_t* path, wchar_t* drive, size_t driveSize, wchar_t* dir, size_t dirSize,
                  wchar_t* fname, size_t fnameSize, wchar_t* ext, size_t extSize);
void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname, const wchar_t* ext);
int _wmakepath_s(wchar_t* path, size_t size, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname,
                 const wchar_t* ext);

// ---------------------------------------------------------------- environment
DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize);
// A null value removes the variable.
BOOL SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue);
DWORD ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize);

// ---------------------------------------------------------------- plain names
#define CreateFile CreateFileW
// These macros replace the bare word wherever it appears, class members included. A class with a
// method called DeleteFile must be declared and used with this header in effect in both places, or
// the names will not match.
#define DeleteFile DeleteFileW
#define CopyFile CopyFileW
#define MoveFile MoveFileW
#define MoveFileEx MoveFileExW
#define CreateDirectory CreateDirectoryW
#define RemoveDirectory RemoveDirectoryW
#define FindFirstFile FindFirstFileW
#define FindNextFile FindNextFileW
#define GetFileAttributes GetFileAttributesW
#define GetFileAttributesEx GetFileAttributesExW
#define SetFileAttributes SetFileAttributesW
#define GetModuleFileName GetModuleFileNameW
#define GetCurrentDirectory GetCurrentDirectoryW
#define SetCurrentDirectory SetCurrentDirectoryW
#define GetTempPath GetTempPathW
#define GetTempFileName GetTempFileNameW
#define GetDriveType GetDriveTypeW
#define GetFullPathName GetFullPathNameW
#define SearchPath SearchPathW
#define GetLongPathName GetLongPathNameW
#define GetShortPathName GetShortPathNameW
#define GetDiskFreeSpaceEx GetDiskFreeSpaceExW
#define GetWindowsDirectory GetWindowsDirectoryW
#define GetSystemDirectory GetSystemDirectoryW
#define GetEnvironmentVariable GetEnvironmentVariableW
#define SetEnvironmentVariable SetEnvironmentVariableW
#define ExpandEnvironmentStrings ExpandEnvironmentStringsW
// The _t names go straight to the wide functions, so callers must pass wchar_t text.
#define _tsplitpath _wsplitpath
#define _tsplitpath_s _wsplitpath_s
#define _tmakepath _wmakepath
#define _tmakepath_s _wmakepath_s
