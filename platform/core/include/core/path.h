// Path mapping between Windows-form paths and the host file system.
//
// Drive Z: is the POSIX root: "Z:\home\me\a.pdf" is /home/me/a.pdf. Both
// separators are accepted; a POSIX path ("/home/me/a.pdf") and a path rooted
// at "\" are taken as paths on Z:. Relative paths are resolved against the
// current directory. Other drive letters are unmapped unless the environment
// variable TAVIRO_DRIVE_<letter> names a host folder for them (for example
// TAVIRO_DRIVE_C=/srv/c). UNC paths ("\\server\share") name mounted network
// shares (core/netshare.h); others are refused.
// Names go to the host as UTF-8; bytes that are not valid UTF-8 come back as
// the code points U+DC80..U+DCFF so that every host name round-trips.
#pragma once

#include "core/types.h"

#include <string>
#include <string_view>

// UTF-32 text <-> UTF-8 bytes of the host (see above for invalid bytes).
std::string TavNarrowUtf8(std::wstring_view text);
std::wstring TavWidenUtf8(std::string_view bytes);

// Full Windows-form path ("X:\a\b", upper-case drive letter, backslashes,
// "." and ".." resolved lexically, a trailing separator kept). Returns false
// (and sets the last error) for UNC paths and empty input.
bool TavFullWindowsPath(LPCWSTR path, std::wstring& out);

// Host path of a Windows-form, POSIX or relative path. Empty (last error set
// to ERROR_PATH_NOT_FOUND or ERROR_BAD_PATHNAME) when it cannot be mapped.
std::string TavPathToPosix(LPCWSTR path);

// Windows form of a host path: absolute paths get drive Z:, relative paths
// only have their separators turned into backslashes.
std::wstring TavPathFromPosix(const std::string& path);

// Host folder a drive letter maps to ("" for Z:, i.e. the root); false when
// the drive is unmapped.
bool TavDriveRoot(wchar_t letter, std::string& hostRoot);

// Case-insensitive wildcard match with '*' and '?' (upper-case ordinal).
bool TavWildcardMatch(std::wstring_view pattern, std::wstring_view name);

// Case-insensitive ordinal comparison as the file system orders names.
int TavCompareNamesNoCase(std::wstring_view a, std::wstring_view b);
