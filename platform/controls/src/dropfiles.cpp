// The file list of a drop (WM_DROPFILES).
#include "controls/dropfiles.h"

#include "core/codepage.h"
#include "core/unicode.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The names of a block; false when it is no file list.
bool Names(HDROP hDrop, std::vector<std::wstring>* names, DROPFILES* header) {
    HGLOBAL block = (HGLOBAL)hDrop;
    const BYTE* p = block ? (const BYTE*)GlobalLock(block) : nullptr;
    if (!p) return false;
    const size_t size = GlobalSize(block);
    bool ok = size >= sizeof(DROPFILES);
    if (ok) {
        memcpy(header, p, sizeof(DROPFILES));
        // The offset comes from the block itself, so it is held between the header's end and the
        // block's size. An offset equal to the size passes and gives an empty list.
        ok = header->pFiles >= sizeof(DROPFILES) && header->pFiles <= size;
    }
    if (ok) {
        // Each name's units (UTF-16 or bytes of the code page) up to its zero.
        const size_t unit = header->fWide ? 2 : 1;
        size_t start = header->pFiles;
        // The bound keeps a whole unit inside the block, so a last name without its zero is
        // dropped. With wide "A", 0, 0 the first zero ends "A" and moves `start` past it; the
        // second sits at `start` and ends the list.
        for (size_t i = start; i + unit <= size; i += unit) {
            const bool zero = header->fWide ? (p[i] | p[i + 1]) == 0 : p[i] == 0;
            if (!zero) continue;
            if (i == start) break;  // the list's end
            if (header->fWide) {
                names->push_back(TavFromUtf16LE(p + start, i - start));
            } else {
                // The first call only measures. The length passed leaves out the zero, so `n` does
                // too. A name that fails to convert stays in the list as an empty string, which
                // keeps later indexes in place.
                const int n = MultiByteToWideChar(CP_ACP, 0, (const char*)p + start, (int)(i - start), nullptr, 0);
                std::wstring name((size_t)std::max(n, 0), L'\0');
                if (n > 0) MultiByteToWideChar(CP_ACP, 0, (const char*)p + start, (int)(i - start), name.data(), n);
                names->push_back(name);
            }
            start = i + unit;
        }
    }
    GlobalUnlock(block);
    return ok;
}

}  // namespace

void DragAcceptFiles(HWND hWnd, BOOL fAccept) {
    if (!IsWindow(hWnd)) return;
    LONG_PTR ex = GetWindowLongPtrW(hWnd, GWL_EXSTYLE);
    ex = fAccept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~(LONG_PTR)WS_EX_ACCEPTFILES);
    SetWindowLongPtrW(hWnd, GWL_EXSTYLE, ex);
}

UINT DragQueryFileW(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch) {
    std::vector<std::wstring> names;
    DROPFILES header{};
    if (!Names(hDrop, &names, &header)) return 0;
    // The count request must come before the range check, which would answer 0 for it.
    if (iFile == 0xFFFFFFFF) return (UINT)names.size();
    if (iFile >= names.size()) return 0;
    const std::wstring& name = names[iFile];
    if (!lpszFile) return (UINT)name.size();
    if (cch == 0) return 0;
    // `cch` includes the terminator: a 10-unit name with `cch` 5 copies 4 units, adds the zero and
    // returns 4.
    const size_t n = std::min<size_t>(name.size(), cch - 1);
    wmemcpy(lpszFile, name.c_str(), n);
    lpszFile[n] = 0;
    return (UINT)n;
}

BOOL DragQueryPoint(HDROP hDrop, POINT* ppt) {
    std::vector<std::wstring> names;
    DROPFILES header{};
    if (!ppt || !Names(hDrop, &names, &header)) return FALSE;
    *ppt = header.pt;
    // The point is written even when the answer is FALSE because `fNC` is set; only a null `ppt`
    // or an unreadable block leaves it untouched.
    return header.fNC ? FALSE : TRUE;
}

void DragFinish(HDROP hDrop) {
    if (hDrop) GlobalFree((HGLOBAL)hDrop);
}
