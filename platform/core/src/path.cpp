/*
 * Translates between Windows paths in wide strings and host paths in UTF-8, and compares file
 * names without regard to case. A Windows path is first made absolute and freed of dots; after
 * that its drive letter or network share is swapped for a host directory. The way back asks for a
 * network name first and otherwise puts an absolute host path under Z:. Relative paths depend on
 * the current directory, which is read from the host when needed. A path that cannot be resolved
 * gives false or an empty string, with the last error set.
 */
#include "core/netshare.h"
#include "core/path.h"
#include "core/unicode.h"

#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <locale.h>
#include <wctype.h>
#include <unistd.h>
#include <vector>

std::string TavNarrowUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        uint32_t c = (uint32_t)wc;
        // TavWidenUtf8 stores such a byte as 0xDC00 plus its value, so 0xDCE9 turns back into the
        // single byte E9 and the host finds the file under its exact name.
        if (c >= 0xDC80 && c <= 0xDCFF)  // a host byte that was not UTF-8
            out.push_back((char)(c - 0xDC00));
        else
            TavAppendUtf8(out, c);
    }
    return out;
}

std::wstring TavWidenUtf8(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    size_t i = 0, n = bytes.size();
    while (i < n) {
        unsigned char b = (unsigned char)bytes[i];
        uint32_t c = 0;
        size_t len = 0;
        if (b < 0x80) { c = b; len = 1; }
        else if (b >= 0xC2 && b <= 0xDF) { c = b & 0x1F; len = 2; }
        else if (b >= 0xE0 && b <= 0xEF) { c = b & 0x0F; len = 3; }
        else if (b >= 0xF0 && b <= 0xF4) { c = b & 0x07; len = 4; }
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            unsigned char t = (unsigned char)bytes[i + k];
            if ((t & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values above 10FFFF are refused: E0 80 80 decodes to 0,
        // which is below 0x800. Accepting them would make the way back write other bytes than were
        // read.
        if (ok && ((len == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
                   (len == 4 && (c < 0x10000 || c > 0x10FFFF))))
            ok = false;
        if (!ok) {
            // One byte is consumed and decoding starts again at the next: E2 82 41 gives DCE2,
            // DC82 and the letter A.
            out.push_back((wchar_t)(0xDC00 + b));
            ++i;
        } else {
            out.push_back((wchar_t)c);
            i += len;
        }
    }
    return out;
}

// An empty hostRoot stands for the host's root directory, since callers append a tail that begins
// with a slash. Z is fixed to it; the other letters exist only when their environment variable
// holds an absolute path.
bool TavDriveRoot(wchar_t letter, std::string& hostRoot) {
    letter = (wchar_t)std::towupper(letter);
    if (letter < L'A' || letter > L'Z') return false;
    if (letter == L'Z') {
        hostRoot.clear();
        return true;
    }
    char name[] = "TAVIRO_DRIVE_?";
    name[13] = (char)letter;
    const char* v = std::getenv(name);
    if (!v || !*v || v[0] != '/') return false;
    hostRoot = v;
    while (hostRoot.size() > 1 && hostRoot.back() == '/') hostRoot.pop_back();
    if (hostRoot == "/") hostRoot.clear();
    return true;
}

namespace {

std::wstring CurrentDirectoryWindows() {
    std::vector<char> buf(4096);
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return L"Z:\\";
        buf.resize(buf.size() * 2);
    }
    return TavPathFromPosix(buf.data());
}

}  // namespace

namespace {

// "." and ".." of a path's parts resolved; ".." stops at the root.
std::vector<std::wstring> Parts(const std::wstring& rest) {
    std::vector<std::wstring> parts;
    size_t i = 0;
    while (i <= rest.size()) {
        size_t j = rest.find(L'\\', i);
        if (j == std::wstring::npos) j = rest.size();
        std::wstring part = rest.substr(i, j - i);
        if (part.empty() || part == L".") {
        } else if (part == L"..") {
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(part);
        }
        i = j + 1;
    }
    return parts;
}

std::wstring Joined(const std::wstring& root, const std::vector<std::wstring>& parts, bool trailing) {
    std::wstring out = root + L"\\";
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k) out += L'\\';
        out += parts[k];
    }
    if (trailing && !parts.empty()) out += L'\\';
    return out;
}

}  // namespace

bool TavFullWindowsPath(LPCWSTR path, std::wstring& out) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    std::wstring s(path);
    for (auto& c : s)
        if (c == L'/') c = L'\\';
    // Must run before the general prefix is cut: it turns \\?\UNC\srv\data into \\srv\data, where
    // the next line would leave UNC\srv\data, a relative path.
    if (s.rfind(L"\\\\?\\UNC\\", 0) == 0) s.erase(2, 6);
    if (s.rfind(L"\\\\?\\", 0) == 0 || s.rfind(L"\\\\.\\", 0) == 0) s.erase(0, 4);
    if (s.rfind(L"\\\\", 0) == 0) {
        // A network name: only the shares mounted here are known.
        std::string host;
        const size_t share = TavNetworkShareOf(s, host);
        if (!share) {
            SetLastError(ERROR_BAD_PATHNAME);
            return false;
        }
        std::wstring rest = s.substr(share);
        const bool trailing = rest.size() > 1 && rest.back() == L'\\';
        out = Joined(s.substr(0, share), Parts(rest), trailing);
        if (out.size() == share + 1 && !(rest.size() == 1 && rest[0] == L'\\')) out.pop_back();
        return true;
    }
    wchar_t drive = L'Z';
    std::wstring rest;
    if (s.size() >= 2 && s[1] == L':' && std::iswalpha(s[0]) && s[0] < 0x80) {
        drive = (wchar_t)std::towupper(s[0]);
        rest = s.substr(2);
        if (rest.empty() || rest[0] != L'\\') {
            // Drive-relative: the current directory when it is on that drive.
            std::wstring cwd = CurrentDirectoryWindows();
            // On a different drive there is no remembered directory, so the path starts at that
            // drive's root: D:x becomes D:\x while the current directory is on Z.
            std::wstring base = (wchar_t)std::towupper(cwd[0]) == drive ? cwd.substr(2) : std::wstring(L"\\");
            rest = rest.empty() ? base : base + L"\\" + rest;
        }
    } else if (!s.empty() && s[0] == L'\\') {
        rest = s;
    } else {
        std::wstring cwd = CurrentDirectoryWindows();
        // The current directory may be on a network share.
        if (cwd.rfind(L"\\\\", 0) == 0) return TavFullWindowsPath((cwd + L"\\" + s).c_str(), out);
        drive = cwd[0];
        rest = cwd.substr(2) + L"\\" + s;
    }
    const bool trailing = rest.size() > 1 && rest.back() == L'\\';
    const std::vector<std::wstring> parts = Parts(rest);
    out = Joined(std::wstring(1, drive) + L":", parts, trailing);
    // A folder on a mounted network share goes by its network name.
    std::string root;
    if (TavDriveRoot(drive, root)) {
        std::string host = root;
        for (const std::wstring& p : parts) host += "/" + TavNarrowUtf8(p);
        std::wstring name;
        if (TavNetworkNameOfHostPath(host.empty() ? "/" : host, name)) out = trailing ? name + L"\\" : name;
    }
    return true;
}

std::string TavPathToPosix(LPCWSTR path) {
    std::wstring full;
    if (!TavFullWindowsPath(path, full)) return std::string();
    std::string root;
    std::wstring tail;
    if (full.rfind(L"\\\\", 0) == 0) {
        const size_t share = TavNetworkShareOf(full, root);
        if (!share) {
            SetLastError(ERROR_BAD_PATHNAME);
            return std::string();
        }
        if (root == "/") root.clear();
        tail = full.substr(share);
        if (tail.empty()) tail = L"\\";
    } else {
        if (!TavDriveRoot(full[0], root)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return std::string();
        }
        tail = full.substr(2);
    }
    for (auto& c : tail)
        if (c == L'\\') c = L'/';
    if (!root.empty() && tail == L"/") return root;
    return root + TavNarrowUtf8(tail);
}

std::wstring TavPathFromPosix(const std::string& path) {
    std::wstring name;
    if (TavNetworkNameOfHostPath(path, name)) {
        if (path.size() > 1 && path.back() == '/') name += L'\\';
        return name;
    }
    std::wstring w = TavWidenUtf8(path);
    for (auto& c : w)
        if (c == L'/') c = L'\\';
    // A relative host path gets no drive. Repeated leading slashes shrink to one, so //home
    // becomes Z:\home when it has no network name.
    if (!path.empty() && path[0] == '/') {
        size_t k = 0;
        while (k + 1 < w.size() && w[k] == L'\\' && w[k + 1] == L'\\') ++k;
        return L"Z:" + w.substr(k);
    }
    return w;
}

namespace {
// Upper case independent of the process locale.
wchar_t Up(wchar_t c) {
    if (c < 0x80) return (c >= L'a' && c <= L'z') ? (wchar_t)(c - 32) : c;
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
    return utf8 ? (wchar_t)towupper_l((wint_t)c, utf8) : (wchar_t)std::towupper((wint_t)c);
}
}  // namespace

bool TavWildcardMatch(std::wstring_view pattern, std::wstring_view name) {
    size_t p = 0, n = 0, starP = std::wstring_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == L'?' || Up(pattern[p]) == Up(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::wstring_view::npos) {
            // A mismatch after a star lets that star swallow one more character and tries again;
            // only the latest star needs remembering. With *.txt and a.b.txt the first dot
            // matches, but b is not t, so the star grows until it covers a.b.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

int TavCompareNamesNoCase(std::wstring_view a, std::wstring_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    // Folding to upper case decides the order too: a counts as 0x41 and so sorts before the
    // underscore at 0x5F. If one name is the beginning of the other, the shorter comes first.
    for (size_t i = 0; i < n; ++i) {
        wchar_t x = Up(a[i]), y = Up(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}
