/*
 * Looks up, replaces, saves and restores the accelerator tables of frames and document templates.
 * The lookups read a frame's table through two caches that are keyed by its handle. Replacements
 * go through SetAccelTable, which swaps the handles, drops both caches and destroys the old table
 * once nothing holds it. UpdateAcceleratorTable lists the tables it creates in m_OwnTables, and
 * SaveState writes just those; LoadState creates its tables the same way, so they are saved again
 * next time. ResetAll puts the resource tables back and deletes the saved key.
 */
#include "ui/toolbars/RuzaAcceleratorManager.h"

#include "afx/app.h"
#include "afx/docview.h"
#include "ui/foundation/RuzaKeyHelper.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/toolbars/RuzaBarGlobals.h"

#include <algorithm>
#include <cwctype>

namespace {

// ToUnicodeEx writes at most this many characters for one key.
constexpr int kAccelCharBuffer = 2;
// ToUnicodeEx flag of the layout path of keypad digits.
constexpr UINT kAccelToUnicodeNoMenu = 1;

// The high bit tells whether the key is down now; the low bit of the result is ignored.
BOOL AccelKeyDown(int vk) {
    return (::GetAsyncKeyState(vk) & 0x8000) != 0;
}

// Without a main window the thread id stays 0, which asks for the layout of the calling thread.
HKL AccelMainThreadLayout() {
    CWnd* main = AfxGetMainWnd();
    DWORD thread = 0;
    if (main != NULL && main->GetSafeHwnd() != NULL)
        thread = ::GetWindowThreadProcessId(main->GetSafeHwnd(), NULL);
    return ::GetKeyboardLayout(thread);
}

// The characters the key makes under the current state and layout.
int AccelKeyChars(UINT uiVirtKey, UINT flags, WCHAR (&chars)[kAccelCharBuffer + 1]) {
    // Starts as zeros, so if the state cannot be read the key is translated as if no other key
    // were down.
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    // The buffer has one place more than ToUnicodeEx is told of, so the text stays terminated, as
    // CharUpperW needs. The result is negative for a dead key and 0 for no character; both callers
    // accept just a positive count.
    chars[0] = chars[1] = chars[2] = 0;
    const UINT scan = ::MapVirtualKey(uiVirtKey, MAPVK_VK_TO_VSC);
    return ::ToUnicodeEx(uiVirtKey, scan, state, chars, kAccelCharBuffer, flags, AccelMainThreadLayout());
}

// Carries the handle looked for into the window enumeration and the answer out of it, through the
// LPARAM.
struct HeldTableSearch {
    HACCEL hAccel;
    BOOL bHeld;
};

// Returning FALSE ends the enumeration at the first holder. Child windows are searched as well,
// because a frame can be a child, as MDI child frames are.
BOOL CALLBACK AccelFindHolder(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<HeldTableSearch*>(lParam);
    // Finds existing window objects without making temporary ones; a window that has none is
    // passed over, but its children are still searched.
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) &&
        static_cast<CFrameWnd*>(wnd)->m_hAccelTable == search->hAccel) {
        search->bHeld = TRUE;
        return FALSE;
    }
    ::EnumChildWindows(hwnd, &AccelFindHolder, lParam);
    return !search->bHeld;
}

}  // namespace

// When FALSE, FindDefaultAccelerator stops at a command's first key; when TRUE it lists all of
// them.
BOOL CRuzaAcceleratorManager::m_bAllAccelerators = FALSE;
BOOL CRuzaAcceleratorManager::m_bKeyboardManager = FALSE;
BOOL CRuzaAcceleratorManager::m_bAllowReassign = TRUE;
// The path last given to SaveState or LoadState; ResetAll deletes that key.
CString CRuzaAcceleratorManager::m_strStatePath;

// The helper gets a copy, so the caller's entry, often one in a cache, cannot be changed by it.
CString CRuzaAcceleratorManager::FormatKeys(const ACCEL& accel) {
    CString strKeys;
    ACCEL copy = accel;
    CRuzaKeyHelper(&copy).Format(strKeys);
    return strKeys;
}

HACCEL CRuzaAcceleratorManager::GetFrameTable(CFrameWnd* pFrame) {
    return pFrame != NULL ? pFrame->GetDefaultAccelerator() : NULL;
}

// The handle alone decides whether the cache is current, so a table swap has to call DropCaches:
// Windows may give a new table the value of a destroyed one. Clearing and storing the handle come
// first, so a table that cannot be copied is cached as empty and not tried again.
void CRuzaAcceleratorManager::UpdateCachedTable(CCachedTable& cache, HACCEL hAccel) {
    if (cache.hAccel == hAccel)
        return;
    cache.entries.clear();
    cache.hAccel = hAccel;
    const int nCount = ::CopyAcceleratorTable(hAccel, NULL, 0);
    if (nCount <= 0)
        return;
    cache.entries.resize((size_t)nCount);
    const int nCopied = ::CopyAcceleratorTable(hAccel, cache.entries.data(), nCount);
    // The second call may copy fewer entries than were counted, so the list is cut to what
    // arrived.
    cache.entries.resize((size_t)std::max(0, nCopied));
}

// The handles are reset along with the entries; with the old handle left in place,
// UpdateCachedTable would take the emptied list for the table's content.
void CRuzaAcceleratorManager::DropCaches() {
    m_DefaultCache.entries.clear();
    m_DefaultCache.hAccel = NULL;
    m_ActiveCache.entries.clear();
    m_ActiveCache.hAccel = NULL;
}

// Clearing keeps the vectors' capacity, so shrinking asks for that memory back. The tables in
// m_OwnTables are not touched.
void CRuzaAcceleratorManager::CleanUp() {
    DropCaches();
    m_DefaultCache.entries.shrink_to_fit();
    m_ActiveCache.entries.shrink_to_fit();
}

// bIsDefault picks the cache, not the table: both ways read the frame's default table. strKeys is
// emptied first, so it is also empty when the result is FALSE. With two keys for a command, the
// text holds both with the separator between them if m_bAllAccelerators is set, else just the
// first in table order.
BOOL CRuzaAcceleratorManager::FindDefaultAccelerator(UINT uiCmd, CString& strKeys, CFrameWnd* pFrame,
                                                     BOOL bIsDefault) {
    strKeys.Empty();
    const HACCEL hAccel = GetFrameTable(pFrame);
    if (hAccel == NULL)
        return FALSE;
    CCachedTable& cache = bIsDefault ? m_DefaultCache : m_ActiveCache;
    UpdateCachedTable(cache, hAccel);
    BOOL bFound = FALSE;
    for (const ACCEL& accel : cache.entries) {
        if (accel.cmd != uiCmd)
            continue;
        bFound = TRUE;
        if (!strKeys.IsEmpty())
            strKeys += g_strRuzaAccelSeparator;
        strKeys += FormatKeys(accel);
        if (!m_bAllAccelerators)
            break;
    }
    return bFound;
}

// The whole flag byte must be equal, so an entry with FVIRTKEY, FCONTROL and FNOINVERT does not
// match a question with just FVIRTKEY and FCONTROL.
BOOL CRuzaAcceleratorManager::IsKeyHandled(WORD wKey, BYTE fVirt, CFrameWnd* pFrame, BOOL bIsDefault) {
    const HACCEL hAccel = GetFrameTable(pFrame);
    if (hAccel == NULL)
        return FALSE;
    CCachedTable& cache = bIsDefault ? m_DefaultCache : m_ActiveCache;
    UpdateCachedTable(cache, hAccel);
    return std::any_of(cache.entries.begin(), cache.entries.end(),
                       [&](const ACCEL& accel) { return accel.key == wKey && accel.fVirt == fVirt; });
}

// The answer depends on the keys held at the time of the call. A dead key gives a negative count
// and so is not printable.
BOOL CRuzaAcceleratorManager::IsKeyPrintable(UINT uiVirtKey) {
    WCHAR chars[kAccelCharBuffer + 1];
    return AccelKeyChars(uiVirtKey, 0, chars) > 0;
}

UINT CRuzaAcceleratorManager::TranslateCharToUpper(UINT uiVirtKey) {
    const BOOL bAlt = AccelKeyDown(VK_MENU);
    if (uiVirtKey >= VK_NUMPAD0 && uiVirtKey <= VK_NUMPAD9 && !bAlt) {
        WCHAR chars[kAccelCharBuffer + 1];
        // A key the layout makes no character of (Num Lock off) leaves the
        // buffer unset: the key itself is answered, never a stale character.
        if (AccelKeyChars(uiVirtKey, kAccelToUnicodeNoMenu, chars) <= 0 || chars[0] == 0)
            return uiVirtKey;
        ::CharUpperW(chars);
        return chars[0];
    }
    if ((uiVirtKey >= 'A' && uiVirtKey <= 'Z') || bAlt)
        return uiVirtKey;
    return (UINT)std::towupper((wint_t)uiVirtKey);
}

// Searches the document templates first and the windows only if none of them has the table.
BOOL CRuzaAcceleratorManager::IsTableHeld(HACCEL hAccel) {
    if (CWinApp* app = AfxGetApp()) {
        for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != NULL;) {
            if (app->GetNextDocTemplate(pos)->m_hAccelTable == hAccel)
                return TRUE;
        }
    }
    // The result of EnumWindows is not used, since stopping early at a holder makes it FALSE too;
    // bHeld has the answer.
    HeldTableSearch search{hAccel, FALSE};
    ::EnumWindows(&AccelFindHolder, reinterpret_cast<LPARAM>(&search));
    return search.bHeld;
}

// hAccel must not be NULL, because a load that fails would compare equal to it; SetAccelTable
// tests that before calling.
BOOL CRuzaAcceleratorManager::IsResourceTable(HACCEL hAccel, UINT resourceId) {
    // The resource's table is loaded once and handed to every caller.
    return resourceId != 0 &&
           ::LoadAcceleratorsW(::AfxGetResourceHandle(), MAKEINTRESOURCEW(resourceId)) == hAccel;
}

// With a template, its handle and those of its open documents' frames are changed and pFrame is
// not used; without one, pFrame or else the main frame gets the table. FALSE means no frame was
// found: nothing has changed and the new table is still the caller's to destroy.
BOOL CRuzaAcceleratorManager::SetAccelTable(CDocTemplate* pTemplate, HACCEL hAccelNew, CFrameWnd* pFrame) {
    HACCEL hAccelOld = NULL;
    if (pTemplate != NULL) {
        hAccelOld = pTemplate->m_hAccelTable;
        pTemplate->m_hAccelTable = hAccelNew;
        for (POSITION posDoc = pTemplate->GetFirstDocPosition(); posDoc != NULL;) {
            CDocument* doc = pTemplate->GetNextDoc(posDoc);
            for (POSITION posView = doc->GetFirstViewPosition(); posView != NULL;) {
                CView* view = doc->GetNextView(posView);
                CFrameWnd* frame = view->GetParentFrame();
                // A frame that was given a table of its own differs from the template's old handle
                // and keeps it.
                if (frame != NULL && frame->m_hAccelTable == hAccelOld)
                    frame->m_hAccelTable = hAccelNew;
            }
        }
    } else {
        if (pFrame == NULL) {
            CWnd* main = AfxGetMainWnd();
            if (main != NULL && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
                pFrame = static_cast<CFrameWnd*>(main);
        }
        if (pFrame == NULL)
            return FALSE;
        hAccelOld = pFrame->m_hAccelTable;
        pFrame->m_hAccelTable = hAccelNew;
    }
    // This follows the swap, so the frames and the template just changed no longer count as
    // holders in the test below. The caches go before the old handle is destroyed and its value
    // can be used again.
    DropCaches();
    // The old table goes unless another frame or template still holds it,
    // or it is the one the resource gives every caller: destroying either
    // would leave its other holders a dangling handle (a fault of the rule
    // that destroys every old table).
    if (hAccelOld != NULL && hAccelOld != hAccelNew && !IsTableHeld(hAccelOld) &&
        !IsResourceTable(hAccelOld, pTemplate != NULL ? pTemplate->m_nIDResource : pFrame->m_nIDHelp)) {
        // The handle must leave the list before it is destroyed; otherwise a later table that got
        // the same value would look like one made here, and SaveState would write it.
        auto own = std::find(m_OwnTables.begin(), m_OwnTables.end(), hAccelOld);
        if (own != m_OwnTables.end())
            m_OwnTables.erase(own);
        ::DestroyAcceleratorTable(hAccelOld);
    }
    return TRUE;
}

BOOL CRuzaAcceleratorManager::UpdateAcceleratorTable(CDocTemplate* pTemplate, const ACCEL* lpEntries, int nCount,
                                                     CFrameWnd* pFrame) {
    if (lpEntries == NULL || nCount <= 0)
        return FALSE;
    // CreateAcceleratorTable takes a pointer to entries that are not const, so it is given a copy.
    std::vector<ACCEL> entries(lpEntries, lpEntries + nCount);
    const HACCEL hAccel = ::CreateAcceleratorTable(entries.data(), nCount);
    if (hAccel == NULL)
        return FALSE;
    m_OwnTables.push_back(hAccel);
    if (!SetAccelTable(pTemplate, hAccel, pFrame)) {
        // The last element is still this table, since SetAccelTable returns FALSE before it
        // touches the list.
        m_OwnTables.pop_back();
        ::DestroyAcceleratorTable(hAccel);
        return FALSE;
    }
    return TRUE;
}

// ------------------------------------------------------------------ keyboard manager (customize)

BOOL CRuzaAcceleratorManager::ResetAll(CFrameWnd* pFrame) {
    // A table that cannot be loaded turns the result FALSE but does not stop the rest; the saved
    // key is deleted either way.
    BOOL bAll = TRUE;
    HINSTANCE hInst = ::AfxGetResourceHandle();
    if (CWinApp* app = AfxGetApp()) {
        for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != NULL;) {
            CDocTemplate* pTemplate = app->GetNextDocTemplate(pos);
            // A template without a table has nothing to put back and is not counted as a failure.
            if (pTemplate->m_hAccelTable == NULL)
                continue;
            const HACCEL hAccel = ::LoadAcceleratorsW(hInst, MAKEINTRESOURCEW(pTemplate->m_nIDResource));
            if (hAccel == NULL) {
                bAll = FALSE;
                continue;
            }
            // If the template still has its resource table, the load returns that same handle and
            // SetAccelTable destroys nothing.
            SetAccelTable(pTemplate, hAccel);
        }
    }
    if (pFrame == NULL) {
        CWnd* main = AfxGetMainWnd();
        if (main != NULL && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            pFrame = static_cast<CFrameWnd*>(main);
    }
    if (pFrame != NULL && pFrame->m_nIDHelp != 0) {
        const HACCEL hAccel = ::LoadAcceleratorsW(hInst, MAKEINTRESOURCEW(pFrame->m_nIDHelp));
        // A frame whose id has no table in the resources is a failure only when the frame holds
        // one, which then stays in place.
        if (hAccel != NULL)
            SetAccelTable(NULL, hAccel, pFrame);
        else if (pFrame->m_hAccelTable != NULL)
            bAll = FALSE;
    }
    if (!m_strStatePath.IsEmpty()) {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
        reg.DeleteKey(m_strStatePath);
    }
    return bAll;
}

namespace {

// A saved entry is the flags, a zero byte, the key and the command, the last two with the low byte
// first.
constexpr UINT kAccelSavedEntrySize = 6;
constexpr BYTE kAccelSavedFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;
const TCHAR kAccelSavedDefault[] = _T("Default");

// A template with resource id 128 is saved under "Template128".
CString AccelSavedTemplateName(const CDocTemplate* pTemplate) {
    CString name;
    name.Format(_T("Template%u"), pTemplate->m_nIDResource);
    return name;
}

CFrameWnd* AccelSavedFrame(CFrameWnd* pFrame) {
    if (pFrame != NULL)
        return pFrame;
    CWnd* main = AfxGetMainWnd();
    return main != NULL && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(main) : NULL;
}

}  // namespace

// Writing byte by byte keeps the saved form free of the layout of ACCEL. Ctrl+S for command
// 0xE103, with flags FVIRTKEY and FCONTROL, becomes 09 00 53 00 03 E1.
void CRuzaAcceleratorManager::EncodeEntries(const ACCEL* lpEntries, int nCount, CByteArray& bytes) {
    bytes.RemoveAll();
    for (int i = 0; i < nCount; ++i) {
        const ACCEL& a = lpEntries[i];
        const BYTE entry[kAccelSavedEntrySize] = {a.fVirt, 0, (BYTE)(a.key & 0xFF), (BYTE)(a.key >> 8),
                                                  (BYTE)(a.cmd & 0xFF), (BYTE)(a.cmd >> 8)};
        for (BYTE b : entry)
            bytes.Add(b);
    }
}

// The data must be whole entries, at least one and at most kMaxSavedEntries: 12 bytes give two
// entries, 13 are refused. On FALSE the output is empty.
BOOL CRuzaAcceleratorManager::DecodeEntries(const BYTE* data, UINT size, std::vector<ACCEL>& entries) {
    entries.clear();
    if (data == NULL || size == 0 || size % kAccelSavedEntrySize != 0 ||
        size / kAccelSavedEntrySize > (UINT)kMaxSavedEntries)
        return FALSE;
    // Entries are gathered apart and moved out at the end, so a bad one halfway leaves no partial
    // table.
    std::vector<ACCEL> read;
    read.reserve(size / kAccelSavedEntrySize);
    for (UINT at = 0; at < size; at += kAccelSavedEntrySize) {
        const BYTE* e = data + at;
        if ((e[0] & ~kAccelSavedFlags) != 0 || e[1] != 0)
            return FALSE;
        ACCEL a{};
        a.fVirt = e[0];
        a.key = (WORD)(e[2] | (e[3] << 8));
        a.cmd = (WORD)(e[4] | (e[5] << 8));
        read.push_back(a);
    }
    entries = std::move(read);
    return TRUE;
}

BOOL CRuzaAcceleratorManager::SaveState(LPCTSTR regPath, CFrameWnd* pFrame) {
    if (regPath == NULL || *regPath == 0)
        return FALSE;
    // Kept before the key is created, so ResetAll knows the path even if this call fails.
    m_strStatePath = regPath;
    CRuzaRegistryHolder holder;
    CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
    if (!reg.CreateKey(regPath))
        return FALSE;
    BOOL saved = TRUE;
    auto saveOne = [&](LPCTSTR name, HACCEL hAccel) {
        const bool changed = hAccel != NULL && std::find(m_OwnTables.begin(), m_OwnTables.end(), hAccel) != m_OwnTables.end();
        if (!changed) {
            // A table that was not made here loses any earlier saved value; otherwise the next
            // LoadState would bring back keys that have since been reset.
            reg.DeleteValue(name);
            return;
        }
        std::vector<ACCEL> entries((size_t)std::max(0, ::CopyAcceleratorTable(hAccel, NULL, 0)));
        if (entries.empty())
            return;
        entries.resize((size_t)std::max(0, ::CopyAcceleratorTable(hAccel, entries.data(), (int)entries.size())));
        CByteArray bytes;
        EncodeEntries(entries.data(), (int)entries.size(), bytes);
        // The write stands before the && so that it still happens after an earlier table has
        // failed.
        saved = reg.WriteBinary(name, bytes.GetData(), (UINT)bytes.GetSize()) && saved;
    };
    if (CWinApp* app = AfxGetApp()) {
        for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != NULL;) {
            CDocTemplate* pTemplate = app->GetNextDocTemplate(pos);
            saveOne(AccelSavedTemplateName(pTemplate), pTemplate->m_hAccelTable);
        }
    }
    if (CFrameWnd* frame = AccelSavedFrame(pFrame))
        saveOne(kAccelSavedDefault, frame->m_hAccelTable);
    return saved;
}

BOOL CRuzaAcceleratorManager::LoadState(LPCTSTR regPath, CFrameWnd* pFrame) {
    if (regPath == NULL || *regPath == 0)
        return FALSE;
    m_strStatePath = regPath;
    CRuzaRegistryHolder holder;
    CRuzaRegistry& reg = holder.Create(FALSE, TRUE);
    if (!reg.Open(regPath))
        return TRUE;  // nothing saved: the tables stay as loaded
    BOOL all = TRUE;
    auto loadOne = [&](LPCTSTR name, CDocTemplate* pTemplate, CFrameWnd* frame) {
        // A missing value means the table was not changed when it was saved, so it is no failure.
        if (!reg.VerifyValue(name))
            return;
        LPBYTE data = NULL;
        UINT size = 0;
        std::vector<ACCEL> entries;
        const BOOL read = reg.ReadBinary(name, &data, &size) && DecodeEntries(data, size, entries);
        // The buffer from ReadBinary is freed here whether or not it decoded; data starts as NULL,
        // for which delete[] does nothing.
        delete[] data;
        // On failure the current table stays in use and the remaining ones are still loaded.
        if (!read || !UpdateAcceleratorTable(pTemplate, entries.data(), (int)entries.size(), frame))
            all = FALSE;
    };
    if (CWinApp* app = AfxGetApp()) {
        for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != NULL;) {
            CDocTemplate* pTemplate = app->GetNextDocTemplate(pos);
            loadOne(AccelSavedTemplateName(pTemplate), pTemplate, NULL);
        }
    }
    // The frame comes after the templates: loading a template's table can also change frames that
    // share it, and the frame's own saved table then has the last word.
    if (CFrameWnd* frame = AccelSavedFrame(pFrame))
        loadOne(kAccelSavedDefault, NULL, frame);
    return all;
}
