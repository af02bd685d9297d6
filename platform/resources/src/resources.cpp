// Lookup of the resources registered by the compiled resource tables.

#include "resources/resources.h"

#include "core/unicode.h"

#include <array>
#include <cwctype>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Named, not anonymous: this file is also compiled in unity batches of the core.
namespace tavres {

// Keeps a process-wide list of resource entry tables and answers the Win32 resource calls from it.
// Registration appends a table by pointer, a search walks the tables in that order under the
// store's mutex, and the handle it returns is the address of the matching entry, which loading and
// sizing read directly. Strings go through the same search and are then decoded a block at a time
// into a cache that is not emptied. Registered entries must therefore stay in place while handles
// or cached blocks are in use.
struct Table {
    const TavResourceEntry* entries;
    size_t count;
};

struct Store {
    std::mutex mu;
    std::vector<Table> tables;
    // Decoded string-table blocks: 16 strings each, kept for the pointers
    // that LoadString hands out.
    std::map<const TavResourceEntry*, std::array<std::wstring, 16>> strings;
};

Store& store() {
    static Store* s = new Store;  // never destroyed: static destructors may still load strings
    return *s;
}

wchar_t upper(wchar_t c) {
    if (c >= L'a' && c <= L'z') return (wchar_t)(c - 32);
    if (c < 0x80) return c;
    return (wchar_t)std::towupper((wint_t)c);
}

// The loop stops at the shorter string's end, so the last comparison is equal only if both ended
// together.
bool sameName(const wchar_t* a, const wchar_t* b) {
    for (; *a && *b; ++a, ++b)
        if (upper(*a) != upper(*b)) return false;
    return *a == *b;
}

// A name or type as given by the caller: an id, or a string.
struct Key {
    bool isId = false;
    WORD id = 0;
    const wchar_t* text = nullptr;
};

// Accepts an integer id, a decimal "#123" or a plain string. The string is borrowed, not copied,
// so the key must not outlive it.
bool parseKey(LPCWSTR p, Key& k) {
    if (!p) return false;
    if (IS_INTRESOURCE(p)) {
        k.isId = true;
        k.id = (WORD)(ULONG_PTR)p;
        return true;
    }
    if (p[0] == L'#') {
        unsigned long v = 0;
        const wchar_t* q = p + 1;
        if (!*q) return false;
        for (; *q; ++q) {
            if (*q < L'0' || *q > L'9') return false;
            v = v * 10 + (unsigned long)(*q - L'0');
            // Checked after each digit, so v cannot overflow: "#65536" fails on its last digit.
            if (v > 0xFFFF) return false;
        }
        k.isId = true;
        k.id = (WORD)v;
        return true;
    }
    k.text = p;
    return true;
}

bool matches(const Key& k, const wchar_t* text, WORD id) {
    // An entry with a text name is not reachable by number, whatever its id field holds.
    if (k.isId) return !text && id == k.id;
    return text && sameName(k.text, text);
}

bool moduleOk(HMODULE m) { return !m || m == TAV_EXE_INSTANCE; }

// anyLanguage: the first of the resource's languages; otherwise exactly wLanguage.
const TavResourceEntry* find(HMODULE m, LPCWSTR type, LPCWSTR name, bool anyLanguage, WORD language) {
    if (!moduleOk(m)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    Key t, n;
    if (!parseKey(type, t)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    if (!parseKey(name, n)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mu);
    // These record how far the best candidate got, so that the error tells a missing type from a
    // missing name or language.
    bool typeSeen = false, nameSeen = false;
    for (const Table& tab : s.tables) {
        for (size_t i = 0; i < tab.count; ++i) {
            const TavResourceEntry& e = tab.entries[i];
            if (!matches(t, e.typeName, e.typeId)) continue;
            typeSeen = true;
            if (!matches(n, e.name, e.nameId)) continue;
            nameSeen = true;
            // The first match in registration order wins, so an earlier table hides equal entries
            // of a later one.
            if (anyLanguage || e.language == language) return &e;
        }
    }
    SetLastError(!typeSeen ? ERROR_RESOURCE_TYPE_NOT_FOUND
                 : !nameSeen ? ERROR_RESOURCE_NAME_NOT_FOUND
                             : ERROR_RESOURCE_LANG_NOT_FOUND);
    return nullptr;
}

// A block of 16 counted UTF-16LE strings; a malformed end leaves the rest empty.
std::array<std::wstring, 16> decodeBlock(const BYTE* p, DWORD size) {
    std::array<std::wstring, 16> out;
    DWORD pos = 0;
    auto unit = [&](DWORD at) -> uint32_t { return (uint32_t)p[at] | ((uint32_t)p[at + 1] << 8); };
    for (int i = 0; i < 16 && pos + 2 <= size; ++i) {
        uint32_t len = unit(pos);
        pos += 2;
        // A length that runs past the block ends the decoding; the strings read before it are
        // kept.
        if (pos + 2 * len > size) break;
        out[i] = TavFromUtf16LE(p + pos, 2 * (size_t)len);
        pos += 2 * len;
    }
    return out;
}

// Gives a resource without data a non-null address, since null from LoadResource means failure.
const BYTE kEmpty[1] = {0};

}  // namespace tavres

HINSTANCE TavGetResourceInstance() { return TAV_EXE_INSTANCE; }

void TavRegisterResources(const TavResourceEntry* entries, size_t count) {
    tavres::Store& s = tavres::store();
    std::lock_guard<std::mutex> lock(s.mu);
    s.tables.push_back({entries, count});
}

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    return (HRSRC)tavres::find(hModule, lpType, lpName, true, 0);
}

HRSRC FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
    // Language 0 is neutral and takes whichever language comes first.
    return (HRSRC)tavres::find(hModule, lpType, lpName, wLanguage == 0, wLanguage);
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
    if (!hResInfo) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const TavResourceEntry* e = (const TavResourceEntry*)hResInfo;
    return (HGLOBAL)(e->data ? e->data : tavres::kEmpty);
}

LPVOID LockResource(HGLOBAL hResData) { return hResData; }

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
    if (!hResInfo) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return ((const TavResourceEntry*)hResInfo)->size;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
    if (!lpBuffer || cchBufferMax < 0) return 0;
    // Strings are stored in blocks of 16, numbered from 1: id 1000 is in block 63 (1000 / 16 = 62,
    // plus 1), at index 8.
    const TavResourceEntry* e =
        uID <= 0xFFFF ? tavres::find(hInstance, RT_STRING, MAKEINTRESOURCE((uID >> 4) + 1), true, 0) : nullptr;
    if (!e) {
        if (cchBufferMax > 0) lpBuffer[0] = 0;
        return 0;
    }
    tavres::Store& s = tavres::store();
    const std::wstring* text;
    {
        // The mutex is not recursive; find has released it by now.
        std::lock_guard<std::mutex> lock(s.mu);
        auto it = s.strings.find(e);
        if (it == s.strings.end()) it = s.strings.emplace(e, tavres::decodeBlock(e->data, e->size)).first;
        // Map nodes do not move and no block is erased, so the pointer stays good after the lock
        // is released.
        text = &it->second[uID & 15];
    }
    // With a size of 0, lpBuffer is really the address of a pointer, which receives the cached
    // text itself.
    if (cchBufferMax == 0) {
        *(LPCWSTR*)lpBuffer = text->c_str();
        return (int)text->size();
    }
    size_t n = text->size() < (size_t)cchBufferMax - 1 ? text->size() : (size_t)cchBufferMax - 1;
    text->copy(lpBuffer, n);
    lpBuffer[n] = 0;
    return (int)n;
}
