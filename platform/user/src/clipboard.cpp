// The clipboard of the process.
#include "platform/user/src/input_internal.h"

#include "core/codepage.h"
#include "core/memory.h"
#include "core/unicode.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif

namespace tuser::in {
namespace {

using Guard = std::unique_lock<std::recursive_mutex>;

// One format on the clipboard. Synthesized entries were derived from another entry; they are freed
// as soon as anything new is set.
struct Entry {
    UINT format = 0;
    HANDLE data = nullptr;  // null: promised (delayed rendering)
    bool synthesized = false;
};

// State shared by all threads, guarded by `m`. Opening is bound to a thread and a window, while
// `owner` is the window that last emptied the clipboard and answers for promised data. The mutex
// is recursive, so a filter called under the lock may use the clipboard functions on its own
// thread.
struct Board {
    std::recursive_mutex m;
    bool open = false;
    DWORD openThread = 0;
    HWND openHwnd = nullptr;
    HWND owner = nullptr;
    // Set while the clipboard is open; CloseLocked turns it into one step of the sequence and one
    // round of notifications, however many formats were set.
    bool changed = false;
    int rendering = 0;       // inside WM_RENDERFORMAT / WM_RENDERALLFORMATS
    DWORD renderThread = 0;  // the owner's thread, which may set data meanwhile
    DWORD sequence = 1;
    std::vector<Entry> entries;  // in the order they were set
    std::set<HWND> listeners;
    std::map<UINT, std::wstring> names;
};
// Allocated once and not freed, so calls made while the process shuts down still find it.
Board& B() {
    static Board* b = new Board;
    return *b;
}

TAVCLIPBOARDFILTER g_filter = nullptr;
// Tests: OpenClipboard fails as if another program held the clipboard.
bool g_openRefused = false;

bool IsText(UINT f) { return f == CF_TEXT || f == CF_OEMTEXT || f == CF_UNICODETEXT; }
bool IsBitmapFormat(UINT f) { return f == CF_BITMAP || f == CF_DIB; }

// Frees data by the kind of handle its format implies: GDI objects are deleted, the rest is global
// memory. A null handle, a promise not yet kept, is skipped.
void FreeData(UINT format, HANDLE h) {
    if (!h) return;
    if (format == CF_BITMAP || format == CF_DSPBITMAP || format == CF_PALETTE ||
        (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST)) {
        DeleteObject((HGDIOBJ)h);
        return;
    }
    if (format == CF_ENHMETAFILE || format == CF_DSPENHMETAFILE || format == CF_OWNERDISPLAY ||
        (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST))
        return;  // these stay with whoever made them
    GlobalFree((HGLOBAL)h);
}

// The pointer leads into the vector, so it dies with the next insertion or removal. Look the entry
// up again after anything that may release the lock.
Entry* FindEntry(UINT format) {
    for (auto& e : B().entries)
        if (e.format == format) return &e;
    return nullptr;
}

bool OpenByCaller() { return B().open && B().openThread == GetCurrentThreadId(); }

void FreeAll() {
    for (auto& e : B().entries) FreeData(e.format, e.data);
    B().entries.clear();
}

// Formats that can be made from what is there.
std::vector<UINT> Synthesizable() {
    // A lone CF_TEXT yields CF_UNICODETEXT, CF_OEMTEXT and CF_LOCALE. Formats already present,
    // earlier derived ones included, are left out, so callers can add this list to the entries
    // without duplicates.
    std::vector<UINT> out;
    bool text = false, bitmap = false;
    for (auto& e : B().entries) {
        text = text || IsText(e.format);
        bitmap = bitmap || IsBitmapFormat(e.format);
    }
    if (text) {
        for (UINT f : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT, CF_LOCALE})
            if (!FindEntry(f)) out.push_back(f);
    }
    if (bitmap) {
        for (UINT f : {CF_BITMAP, CF_DIB})
            if (!FindEntry(f)) out.push_back(f);
    }
    return out;
}

// The new block belongs to the caller; null when the allocation fails.
HGLOBAL AllocBytes(const void* p, size_t n) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    if (!h) return nullptr;
    void* d = GlobalLock(h);
    memcpy(d, p, n);
    GlobalUnlock(h);
    return h;
}

HANDLE Render(UINT format, Guard& g);

// Text of the first text format as wchar_t.
bool SourceText(std::wstring* out, Guard& g) {
    // Only entries that were really set serve as source, so text is not converted from a
    // conversion. The source has an entry, so Render answers from it and does not come back here.
    UINT source = 0;
    for (auto& e : B().entries)
        if (IsText(e.format) && !e.synthesized) {
            source = e.format;
            break;
        }
    if (!source) return false;
    HANDLE h = Render(source, g);
    if (!h) return false;
    if (source == CF_UNICODETEXT) return TavReadClipboardText((HGLOBAL)h, out);
    const char* p = (const char*)GlobalLock((HGLOBAL)h);
    if (!p) return false;
    size_t size = GlobalSize((HGLOBAL)h);
    // Bounded by the block's size, as the text may lack a terminator.
    size_t n = strnlen(p, size);
    int len = MultiByteToWideChar(source == CF_OEMTEXT ? CP_OEMCP : CP_ACP, 0, p, (int)n, nullptr, 0);
    out->assign((size_t)std::max(len, 0), L'\0');
    if (len > 0) MultiByteToWideChar(source == CF_OEMTEXT ? CP_OEMCP : CP_ACP, 0, p, (int)n, out->data(), len);
    GlobalUnlock((HGLOBAL)h);
    return true;
}

HANDLE SynthesizeText(UINT format, Guard& g) {
    std::wstring text;
    if (!SourceText(&text, g)) return nullptr;
    if (format == CF_UNICODETEXT) return TavAllocClipboardText(text.c_str(), (int)text.size());
    // The locale is answered only after the source text could be had, although its value does not
    // depend on the text.
    if (format == CF_LOCALE) {
        DWORD lcid = 0x0409;
        return AllocBytes(&lcid, sizeof(lcid));
    }
    UINT cp = format == CF_OEMTEXT ? CP_OEMCP : CP_ACP;
    int n = WideCharToMultiByte(cp, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes((size_t)std::max(n, 0), '\0');
    if (n > 0) WideCharToMultiByte(cp, 0, text.c_str(), (int)text.size(), bytes.data(), n, nullptr, nullptr);
    // The conversion was given an explicit length and so wrote no terminator. "abc" becomes 4
    // bytes.
    bytes.push_back('\0');
    return AllocBytes(bytes.data(), bytes.size());
}

// Makes either bitmap format from the other. One is derived only while the other has an entry, so
// the Render call here finds that entry and the two functions do not call each other endlessly.
HANDLE SynthesizeBitmap(UINT format, Guard& g) {
    if (format == CF_DIB) {
        HANDLE hb = Render(CF_BITMAP, g);
        BITMAP bm{};
        if (!hb || !GetObjectW(hb, sizeof(bm), &bm)) return nullptr;
        BITMAPINFOHEADER bih{};
        bih.biSize = sizeof(bih);
        bih.biWidth = bm.bmWidth;
        bih.biHeight = bm.bmHeight;
        bih.biPlanes = 1;
        bih.biBitCount = 32;
        bih.biCompression = BI_RGB;
        // At 32 bits a row is a multiple of 4 bytes already and needs no padding. A 10 x 4 bitmap
        // takes 160 bytes, 200 with the 40-byte header, and no colour table.
        bih.biSizeImage = (DWORD)(bm.bmWidth * 4 * bm.bmHeight);
        std::vector<BYTE> block(sizeof(bih) + bih.biSizeImage);
        memcpy(block.data(), &bih, sizeof(bih));
        HDC dc = CreateCompatibleDC(nullptr);
        int lines = GetDIBits(dc, (HBITMAP)hb, 0, (UINT)bm.bmHeight, block.data() + sizeof(bih),
                              (BITMAPINFO*)block.data(), DIB_RGB_COLORS);
        DeleteDC(dc);
        // A partial copy counts as failure, so no half-filled picture reaches the clipboard.
        if (lines != bm.bmHeight) return nullptr;
        return AllocBytes(block.data(), block.size());
    }
    HANDLE hd = Render(CF_DIB, g);
    if (!hd) return nullptr;
    auto* bi = (const BITMAPINFO*)GlobalLock((HGLOBAL)hd);
    if (!bi) return nullptr;
    const BITMAPINFOHEADER& h = bi->bmiHeader;
    // The pixels start after the header and its colour table. With biClrUsed 0, a 4-bit picture
    // has 16 entries of 4 bytes, so behind a 40-byte header its pixels start at byte 104.
    size_t colours = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? (1u << h.biBitCount) : 0);
    if (h.biCompression == BI_BITFIELDS) colours = 3;
    const BYTE* bits = (const BYTE*)bi + h.biSize + colours * sizeof(RGBQUAD);
    // Of the screen's colours: a memory DC's own bitmap is monochrome.
    HDC screen = GetDC(nullptr);
    HBITMAP b = CreateDIBitmap(screen, &h, CBM_INIT, bits, bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    GlobalUnlock((HGLOBAL)hd);
    return b;
}

// The data of a format: asks the owner for promised data and makes
// derived formats (kept until the clipboard is emptied).
// Sends a rendering request to the owner without holding the lock (the
// owner may live on another thread and answer with SetClipboardData).
void AskOwner(HWND owner, UINT msg, WPARAM wParam, Guard& g) {
    Window* w = FromHandle(owner);
    if (!w) return;
    ++B().rendering;
    // Kept and put back afterwards, because a request may be made while another is under way.
    DWORD saved = B().renderThread;
    // Lets SetClipboardData accept data from this thread although it has not opened the clipboard.
    B().renderThread = w->threadId;
    // If the lock were held here, an owner on another thread would block in SetClipboardData while
    // this thread waits for its answer. Entries may change until the lock is back. The unlock
    // undoes one level, so `g` must be the thread's only hold on the mutex.
    g.unlock();
    SendMessageW(owner, msg, wParam, 0);
    g.lock();
    B().renderThread = saved;
    --B().rendering;
}

// Answers a format's data in three steps: what is there, what the owner promised, what can be
// derived. The handle stays the clipboard's. Null means that the format is missing, the promise
// was not kept or the conversion failed.
HANDLE Render(UINT format, Guard& g) {
    if (Entry* e = FindEntry(format)) {
        if (!e->data && format != CF_OWNERDISPLAY && IsWindow(B().owner)) {
            AskOwner(B().owner, WM_RENDERFORMAT, format, g);
            // The owner's answer may have moved or removed the entry.
            e = FindEntry(format);
        }
        return e ? e->data : nullptr;
    }
    auto synth = Synthesizable();
    if (std::find(synth.begin(), synth.end(), format) == synth.end()) return nullptr;
    HANDLE h = (format == CF_BITMAP || format == CF_DIB) ? SynthesizeBitmap(format, g) : SynthesizeText(format, g);
    if (!h) return nullptr;
    // Deriving may have asked the owner for the source, which releases the lock, so the format can
    // have appeared by now.
    if (Entry* raced = FindEntry(format)) {
        // Set meanwhile by the owner: keep that.
        FreeData(format, h);
        return raced->data;
    }
    // Kept so that the next request gets the same handle. Nothing new was set, so neither
    // `changed` nor the sequence moves.
    B().entries.push_back(Entry{format, h, true});
    return h;
}

void NotifyListeners() {
    // Posted, not sent: the lock is held here, and a listener should run without it.
    for (HWND h : B().listeners)
        if (IsWindow(h)) PostMessageW(h, WM_CLIPBOARDUPDATE, 0, 0);
}

// The caller holds the lock. Shared by CloseClipboard and the loss of the window that opened the
// clipboard.
void CloseLocked() {
    B().open = false;
    B().openThread = 0;
    B().openHwnd = nullptr;
    if (B().changed) {
        B().changed = false;
        ++B().sequence;
        NotifyListeners();
    }
}

}  // namespace

// Ends the part a window plays as listener, owner and opener. It must run while the window can
// still be found and take messages, because the owner is asked for its promised data one last
// time.
void ClipboardWindowGone(HWND hwnd) {
    auto& b = B();
    Guard g(b.m);
    b.listeners.erase(hwnd);
    if (b.owner == hwnd) {
        bool promised = false;
        for (auto& e : b.entries) promised = promised || (!e.data && e.format != CF_OWNERDISPLAY);
        if (promised) {
            AskOwner(hwnd, WM_RENDERALLFORMATS, 0, g);
            auto& l = b.entries;
            // What is still without data cannot be delivered once the owner is gone, so it must no
            // longer be listed.
            l.erase(std::remove_if(l.begin(), l.end(), [](const Entry& e) { return !e.data; }), l.end());
        }
        b.owner = nullptr;
    }
    // Otherwise the clipboard would stay open in the name of a window that is gone, and other
    // callers would be refused.
    if (b.open && b.openHwnd == hwnd) CloseLocked();
}

}  // namespace tuser::in

using namespace tuser;
using namespace tuser::in;

// A null owner is allowed; emptying the clipboard then leaves it without one. Opening again from
// the same thread with the same window succeeds but is not counted: a single CloseClipboard ends
// it.
BOOL OpenClipboard(HWND owner) {
    auto& b = B();
    std::lock_guard<std::recursive_mutex> g(b.m);
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (g_openRefused) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (b.open) {
        // Open already: only its opener may open it again.
        if (b.openThread == GetCurrentThreadId() && b.openHwnd == owner) return TRUE;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    b.open = true;
    b.openThread = GetCurrentThreadId();
    b.openHwnd = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    auto& b = B();
    std::lock_guard<std::recursive_mutex> g(b.m);
    if (!OpenByCaller()) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    CloseLocked();
    return TRUE;
}

BOOL EmptyClipboard() {
    auto& b = B();
    Guard g(b.m);
    if (!OpenByCaller()) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    if (b.owner && IsWindow(b.owner)) {
        HWND old = b.owner;
        // The old owner's handler may use the clipboard from another thread, so it runs without
        // the lock. The old data is still there meanwhile.
        g.unlock();
        SendMessageW(old, WM_DESTROYCLIPBOARD, 0, 0);
        g.lock();
        // The handler may have closed the clipboard while the lock was free.
        if (!OpenByCaller()) {
            SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return FALSE;
        }
    }
    FreeAll();
    // Ownership passes to the window given to OpenClipboard, which answers for promises from now
    // on.
    b.owner = b.openHwnd;
    b.changed = true;
    return TRUE;
}

// Takes over `data` on success. On failure the answer is null and the handle remains the caller's.
// Null data makes a promise, whose answer is null as well.
HANDLE SetClipboardData(UINT format, HANDLE data) {
    auto& b = B();
    std::lock_guard<std::recursive_mutex> g(b.m);
    // An owner answering a rendering request may set data without opening the clipboard, but only
    // from the thread that was asked.
    bool rendering = b.rendering && b.renderThread == GetCurrentThreadId();
    if (!OpenByCaller() && !rendering) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (!format) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (g_filter && !g_filter(format, data)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Derived data goes when anything is set: it may no longer match.
    auto& l = b.entries;
    for (auto& e : l)
        if (e.synthesized) FreeData(e.format, e.data);
    l.erase(std::remove_if(l.begin(), l.end(), [](const Entry& e) { return e.synthesized; }), l.end());
    if (Entry* e = FindEntry(format)) {
        // Setting the handle that is already there must not free it.
        if (e->data != data) FreeData(format, e->data);
        e->data = data;
    } else {
        l.push_back(Entry{format, data, false});
    }
    b.changed = true;
    // This thread has no open clipboard whose closing would count the change, so the sequence
    // moves here. Listeners are not told.
    if (!OpenByCaller()) {
        ++b.sequence;
        b.changed = false;
    }
    // A promise without an owner cannot be kept; the handle is still the answer.
    return data;
}

// The handle still belongs to the clipboard, so the caller must not free it. Render needs the lock
// as a Guard because it may release it to ask the owner.
HANDLE GetClipboardData(UINT format) {
    auto& b = B();
    Guard g(b.m);
    if (!OpenByCaller()) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    return Render(format, g);
}

// Needs no open clipboard and renders nothing: promised and derivable formats count as available.
BOOL IsClipboardFormatAvailable(UINT format) {
    auto& b = B();
    std::lock_guard<std::recursive_mutex> g(b.m);
    if (FindEntry(format)) return TRUE;
    auto s = Synthesizable();
    return std::find(s.begin(), s.end(), format) != s.end() ? TRUE : FALSE;
}

int CountClipboardFormats() {
    auto& b = B();
    std::lock_guard<std::recursive_mutex> g(b.m);
    // The count does not change when a derivable format is made: with CF_TEXT alone it is 1 + 3,
    // and 2 + 2 after CF_UNICODETEXT was read.
    return (int)(b.entries.size() + Synthesizable().size());
}

// 0 starts the enumeration, which gives the formats in the order they were set and then the
// derivable ones.
UINT EnumClipboardFormats(UINT format) {
    auto& b = B();
    std::lock_guard<std::recursive_mutex> g(b.m);
    if (!OpenByCaller()) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return 0;
    }
    std::vector<UINT> all;
    for (auto& e : b.entries) all.push_back(e.format);
    for (UINT f : Synthesizable()) all.push_back(f);
    // The end of the list also answers 0; the cleared error code tells it from a failure.
    SetLastError(ERROR_SUCCESS);
    if (format == 0) return all.empty() ? 0 : all[0];
    auto it = std::find(all.begin(), all.end(), format);
    if (it == all.end() || ++it == all.end()) return 0;
    return *it;
}

// 0 means an empty clipboard, -1 that it holds none of the listed formats.
int GetPriorityClipboardFormat(UINT* formats, int count) {
    if (CountClipboardFormats() == 0) return 0;
    for (int i = 0; formats && i < count; ++i)
        if (IsClipboardFormatAvailable(formats[i])) return (int)formats[i];
    return -1;
}

UINT RegisterClipboardFormatW(LPCWSTR name) {
    UINT id = RegisterWindowMessageW(name);
    if (!id) return 0;
    std::lock_guard<std::recursive_mutex> g(B().m);
    // An id registered before keeps its first name.
    B().names.emplace(id, name);
    return id;
}

// Knows names from RegisterClipboardFormatW; other formats, the predefined ones included, fail.
// Long names are cut: "Rich Text" with count 5 gives "Rich" and answers 4.
int GetClipboardFormatNameW(UINT format, LPWSTR name, int count) {
    if (!name || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::recursive_mutex> g(B().m);
    auto it = B().names.find(format);
    if (it == B().names.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int n = std::min((int)it->second.size(), count - 1);
    wmemcpy(name, it->second.c_str(), (size_t)n);
    name[n] = 0;
    return n;
}

HWND GetClipboardOwner() {
    std::lock_guard<std::recursive_mutex> g(B().m);
    return IsWindow(B().owner) ? B().owner : nullptr;
}

// Null does not prove the clipboard closed, as it may have been opened without a window.
HWND GetOpenClipboardWindow() {
    std::lock_guard<std::recursive_mutex> g(B().m);
    return B().open ? B().openHwnd : nullptr;
}

DWORD GetClipboardSequenceNumber() {
    std::lock_guard<std::recursive_mutex> g(B().m);
    return B().sequence;
}

BOOL AddClipboardFormatListener(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::recursive_mutex> g(B().m);
    // The listeners are a set, so adding a window twice still brings it one message per change.
    B().listeners.insert(hwnd);
    return TRUE;
}

BOOL RemoveClipboardFormatListener(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> g(B().m);
    return B().listeners.erase(hwnd) ? TRUE : FALSE;
}

// A negative len reads up to the terminator. The block holds UTF-16LE with a two-byte zero at its
// end: "ab" takes 6 bytes. The caller owns it.
HGLOBAL TavAllocClipboardText(LPCWSTR text, int len) {
    if (!text) text = L"";
    size_t n = len < 0 ? wcslen(text) : (size_t)len;
    std::vector<unsigned char> bytes = TavToUtf16LE(text, n);
    bytes.push_back(0);
    bytes.push_back(0);
    return AllocBytes(bytes.data(), bytes.size());
}

bool TavReadClipboardText(HGLOBAL block, std::wstring* text) {
    if (!text) return false;
    const BYTE* p = (const BYTE*)GlobalLock(block);
    if (!p) return false;
    // Reading stops at the first zero unit or at the end of the block. An odd last byte is
    // ignored: 7 bytes hold 3 units at most.
    size_t units = GlobalSize(block) / 2;
    size_t len = 0;
    while (len < units && (p[2 * len] | p[2 * len + 1])) ++len;
    *text = TavFromUtf16LE(p, 2 * len);
    GlobalUnlock(block);
    return true;
}

TAVCLIPBOARDFILTER TavSetClipboardFilter(TAVCLIPBOARDFILTER filter) {
    std::lock_guard<std::recursive_mutex> g(B().m);
    TAVCLIPBOARDFILTER previous = g_filter;
    g_filter = filter;
    return previous;
}

BOOL TavSetClipboardOpenRefused(BOOL refuse) {
    std::lock_guard<std::recursive_mutex> g(B().m);
    const BOOL previous = g_openRefused ? TRUE : FALSE;
    g_openRefused = refuse != FALSE;
    return previous;
}

// Drops the contents without telling the owner or the listeners. The sequence number, the
// registered names and the filter stay.
void TavResetClipboard() {
    auto& b = B();
    std::lock_guard<std::recursive_mutex> g(b.m);
    g_openRefused = false;
    FreeAll();
    b.open = false;
    b.openThread = 0;
    b.openHwnd = nullptr;
    b.owner = nullptr;
    b.changed = false;
    b.rendering = 0;
    b.renderThread = 0;
    b.listeners.clear();
}

// ---------------------------------------------------------------- the selected text
namespace tselected {
namespace {
// The selected text has its own lock and state, apart from the clipboard: offering text leaves the
// clipboard's contents alone.
std::mutex g_lock;
std::wstring g_text;
HWND g_owner = nullptr;
// Grows with every offer, drop or withdrawal that takes effect, so a reader can tell a new state
// by comparing numbers.
DWORD g_number = 0;
}  // namespace
}  // namespace tselected

void TavOfferSelectedText(HWND owner, LPCWSTR text, int len) {
    // An empty offer is ignored and leaves the earlier text standing; taking text back is up to
    // the two functions below.
    if (owner == nullptr || text == nullptr || len <= 0) return;
    {
        std::lock_guard<std::mutex> lock(tselected::g_lock);
        tselected::g_text.assign(text, (size_t)len);
        tselected::g_owner = owner;
        ++tselected::g_number;
    }
    // Called after the lock is released, so the display side is not entered with it held.
    TavMarkDisplayPending();
}

// Clears the text whoever offered it and, unlike a withdrawal, does not mark the display as
// pending.
void TavDropSelectedText() {
    std::lock_guard<std::mutex> lock(tselected::g_lock);
    if (tselected::g_text.empty()) return;
    tselected::g_text.clear();
    tselected::g_owner = nullptr;
    ++tselected::g_number;
}

void TavWithdrawSelectedText(HWND owner) {
    {
        std::lock_guard<std::mutex> lock(tselected::g_lock);
        // A window whose text was replaced by another's offer cannot take the newer text away.
        if (owner == nullptr || owner != tselected::g_owner || tselected::g_text.empty()) return;
        tselected::g_text.clear();
        tselected::g_owner = nullptr;
        ++tselected::g_number;
    }
    TavMarkDisplayPending();
}

// Text and number are read under one lock and so belong together. Null `text` asks for the number
// alone.
DWORD TavGetSelectedText(std::wstring* text) {
    std::lock_guard<std::mutex> lock(tselected::g_lock);
    if (text != nullptr) *text = tselected::g_text;
    return tselected::g_number;
}
