// Cursors and the caret.
#include "platform/user/src/input_internal.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>

namespace tuser::in {
namespace {

// ---------------------------------------------------------------- system cursors
// A 32 x 32 monochrome cursor: `shape` paints pixels black (1) or white (2).
struct Canvas {
    // One bit per pixel, four bytes per row, the leftmost pixel in a byte's top bit.
    BYTE andBits[32 * 4];
    BYTE xorBits[32 * 4];
    // AND bits of 1 with XOR bits of 0 leave the screen as it is, so an unpainted pixel is
    // transparent.
    Canvas() {
        memset(andBits, 0xFF, sizeof(andBits));
        memset(xorBits, 0, sizeof(xorBits));
    }
    void Set(int x, int y, int colour) {
        // Shapes may run over the edge; pixels outside the canvas are dropped.
        if (x < 0 || y < 0 || x >= 32 || y >= 32) return;
        // Pixel (10, 2) lies in byte 2 * 4 + 1 = 9 under the bit 0x80 >> 2 = 0x20.
        BYTE bit = (BYTE)(0x80 >> (x & 7));
        andBits[y * 4 + x / 8] &= (BYTE)~bit;
        if (colour == 2)
            xorBits[y * 4 + x / 8] |= bit;
        else
            xorBits[y * 4 + x / 8] &= (BYTE)~bit;
    }
    void Line(int x0, int y0, int x1, int y1, int colour) {
        // One step per pixel along the longer axis, so the line has no gaps. For a single point n
        // is 0, and the division is skipped.
        int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= n; ++i)
            Set(x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0), colour);
    }
    // A bordered bar: white inside, black around.
    void Bar(int x0, int y0, int x1, int y1) {
        // The black block reaches one pixel beyond the bar on each side and is painted first. A
        // later bar's border therefore covers white of an earlier bar that it touches.
        for (int y = y0 - 1; y <= y1 + 1; ++y)
            for (int x = x0 - 1; x <= x1 + 1; ++x) Set(x, y, 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Set(x, y, 2);
    }
};

void Arrow(Canvas& c) {
    static const char* rows[] = {
        "X",           "XX",          "X.X",         "X..X",        "X...X",        "X....X",      "X.....X",
        "X......X",    "X.......X",   "X........X",  "X.....XXXXX", "X..X..X",      "X.X X..X",    "XX  X..X",
        "X    X..X",   "     X..X",   "      X..X",  "      X..X",  "       XX",
    };
    // Rows differ in length and end at their terminator; a space leaves its pixel transparent.
    for (int y = 0; y < (int)(sizeof(rows) / sizeof(rows[0])); ++y)
        for (int x = 0; rows[y][x]; ++x)
            if (rows[y][x] == 'X')
                c.Set(x, y, 1);
            else if (rows[y][x] == '.')
                c.Set(x, y, 2);
}

HCURSOR MakeCursor(int id) {
    Canvas c;
    POINT hot{0, 0};
    switch (id) {
    case 32513:  // I-beam
        c.Bar(15, 4, 15, 27);
        c.Bar(12, 3, 18, 3);
        c.Bar(12, 28, 18, 28);
        hot = {15, 15};
        break;
    case 32514:  // wait
        for (int y = 6; y < 26; ++y) {
            // Wide at the ends and narrow in the middle: `half` is 6 at y = 6, 1 at y = 16 and 5
            // at y = 25.
            int half = std::abs(16 - y) / 2 + 1;
            c.Bar(15 - half, y, 15 + half, y);
        }
        hot = {15, 15};
        break;
    case 32515:  // cross
        c.Line(15, 2, 15, 29, 1);
        c.Line(2, 15, 29, 15, 1);
        hot = {15, 15};
        break;
    case 32516:  // up arrow
        c.Bar(15, 8, 15, 28);
        // The head widens by one pixel on each side per row, from the tip at (15, 3), which is
        // also the hot spot, to columns 10 to 20 at row 8.
        for (int i = 0; i < 6; ++i) c.Bar(15 - i, 3 + i, 15 + i, 3 + i);
        hot = {15, 3};
        break;
    case 32640: case 32646:  // size all
        c.Bar(15, 3, 15, 27);
        c.Bar(3, 15, 27, 15);
        hot = {15, 15};
        break;
    case 32642:  // NW-SE
        for (int i = 6; i < 25; ++i) c.Bar(i, i, i, i);
        hot = {15, 15};
        break;
    case 32643:  // NE-SW
        // 30 - i mirrors the column about 15, so i = 6 starts at column 24.
        for (int i = 6; i < 25; ++i) c.Bar(30 - i, i, 30 - i, i);
        hot = {15, 15};
        break;
    case 32644:  // W-E
        c.Bar(4, 15, 26, 15);
        for (int i = 1; i < 4; ++i) {
            c.Bar(4 + i, 15 - i, 4 + i, 15 + i);
            c.Bar(26 - i, 15 - i, 26 - i, 15 + i);
        }
        hot = {15, 15};
        break;
    case 32645:  // N-S
        c.Bar(15, 4, 15, 26);
        for (int i = 1; i < 4; ++i) {
            c.Bar(15 - i, 4 + i, 15 + i, 4 + i);
            c.Bar(15 - i, 26 - i, 15 + i, 26 - i);
        }
        hot = {15, 15};
        break;
    case 32648:  // no
        // 64 points on a circle of radius 9 around (15, 15): a = 0 gives (24, 15), a = 16 gives
        // (15, 24).
        for (int a = 0; a < 64; ++a) {
            double t = a * 3.14159265 / 32;
            c.Set(15 + (int)std::lround(9 * std::cos(t)), 15 + (int)std::lround(9 * std::sin(t)), 1);
        }
        c.Line(9, 9, 21, 21, 1);
        hot = {15, 15};
        break;
    case 32649:  // hand
        c.Bar(9, 2, 10, 14);
        c.Bar(7, 14, 17, 24);
        hot = {9, 2};
        break;
    default:  // arrow, and the arrow with a mark
        Arrow(c);
        if (id == 32650) c.Bar(16, 20, 20, 24);
        if (id == 32651) c.Bar(18, 4, 20, 10);
        break;
    }
    // A monochrome cursor has a single mask bitmap of double height, the AND rows above the XOR
    // rows, hence 32 x 64 below.
    BYTE both[32 * 4 * 2];
    memcpy(both, c.andBits, sizeof(c.andBits));
    memcpy(both + sizeof(c.andBits), c.xorBits, sizeof(c.xorBits));
    ICONINFO info{};
    // FALSE makes this a cursor, for which the hot spot counts.
    info.fIcon = FALSE;
    info.xHotspot = (DWORD)hot.x;
    info.yHotspot = (DWORD)hot.y;
    info.hbmMask = CreateBitmap(32, 64, 1, 1, both);
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    return icon;
}

struct Cursors {
    // Guards `system` and `showCount`.
    std::mutex m;
    std::map<int, HCURSOR> system;
    // Set on every mouse move: swapped without the lock.
    std::atomic<HCURSOR> current{nullptr};
    // The cursor counts as showing while this is 0 or more.
    int showCount = 0;
};
Cursors& C() {
    // Never freed, so it stays usable while static objects are destroyed at exit.
    static Cursors* c = new Cursors;
    return *c;
}

// Ids accepted here without a case of their own in MakeCursor, such as 32512 and 32641, get the
// plain arrow.
bool IsSystemCursorId(ULONG_PTR id) {
    switch (id) {
    case 32512: case 32513: case 32514: case 32515: case 32516: case 32640: case 32641: case 32642: case 32643:
    case 32644: case 32645: case 32646: case 32648: case 32649: case 32650: case 32651:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- the caret
struct Caret {
    HWND hwnd = nullptr;
    HBITMAP bitmap = nullptr;  // a real bitmap, or 0/1
    int width = 0, height = 0;
    POINT pos{0, 0};
    // Number of outstanding hides. It starts at 1, so a new caret stays hidden until ShowCaret
    // brings it to 0.
    int hide = 1;
    // Whether the inverted pixels are on the screen now; it alternates while the caret blinks.
    bool drawn = false;
};
struct Carets {
    std::mutex m;
    // At most one caret per thread, keyed by thread id.
    std::map<DWORD, Caret> byThread;
    // In milliseconds, shared by the carets of all threads.
    UINT blink = 530;
};
Carets& K() {
    static Carets* k = new Carets;
    return *k;
}

// Inverts the caret's rectangle in its window.
void Invert(const Caret& c) {
    if (!IsWindow(c.hwnd)) return;
    HDC dc = GetDC(c.hwnd);
    if (!dc) return;
    // The value 1 is a marker for a grey caret and must not be selected as a bitmap.
    if (c.bitmap && c.bitmap != (HBITMAP)1) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, c.bitmap);
        // Each of the three branches combines by XOR or inversion, so running Invert twice with
        // the same caret restores the pixels. Drawing and erasing are the same call.
        BitBlt(dc, c.pos.x, c.pos.y, c.width, c.height, mem, 0, 0, SRCINVERT);
        SelectObject(mem, old);
        DeleteDC(mem);
    } else if (c.bitmap == (HBITMAP)1) {
        HBRUSH grey = (HBRUSH)GetStockObject(GRAY_BRUSH);
        HGDIOBJ old = SelectObject(dc, grey);
        PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, PATINVERT);
        SelectObject(dc, old);
    } else {
        PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
    }
    ReleaseDC(c.hwnd, dc);
}

// The window of the thread's caret as the caret list holds it, for a look
// without the lock.
thread_local HWND t_caretWindow = nullptr;

// Runs `f` on the calling thread's caret; the caret is drawn or erased
// outside the lock.
template <class F>
bool WithCaret(F f) {
    DWORD thread = GetCurrentThreadId();
    std::unique_lock<std::mutex> g(K().m);
    auto it = K().byThread.find(thread);
    if (it == K().byThread.end()) return false;
    // `f` gets the lock too, so that SetDrawn can release it while painting. The reference stays
    // valid against other threads: each erases only its own entry, and a std::map does not move
    // its nodes.
    return f(it->second, g);
}

// Expects `g` locked and returns with it locked. The flag is changed and the caret copied before
// the lock is released, so Invert works on a fixed position and size.
void SetDrawn(Caret& c, bool drawn, std::unique_lock<std::mutex>& g) {
    // Inverting again for a state already on the screen would undo it.
    if (c.drawn == drawn) return;
    c.drawn = drawn;
    Caret copy = c;
    g.unlock();
    Invert(copy);
    g.lock();
}

}  // namespace

void CaretBlink() {
    WithCaret([](Caret& c, std::unique_lock<std::mutex>& g) {
        // Only a caret with no outstanding hide blinks; a hidden one stays erased.
        if (c.hide == 0) SetDrawn(c, !c.drawn, g);
        return true;
    });
}

// Unlike DestroyCaret, this drops the caret without erasing its pixels. It acts only on the
// calling thread's caret, and only if that belongs to `hwnd`.
void CaretWindowGone(HWND hwnd) {
    DWORD thread = GetCurrentThreadId();
    std::lock_guard<std::mutex> g(K().m);
    auto it = K().byThread.find(thread);
    if (it != K().byThread.end() && it->second.hwnd == hwnd) {
        K().byThread.erase(it);
        t_caretWindow = nullptr;
        KillInternalTimer(TimerKind::Caret, thread);
    }
}

// Needs no lock, since the variable is the thread's own. CreateCaret, DestroyCaret and
// CaretWindowGone keep it in step with the map.
HWND ThreadCaretWindow() { return t_caretWindow; }

// Works for a caret of another thread as well. `blinking` means not hidden, whichever phase the
// blink is in; on false the outputs are left alone.
bool CaretInfo(DWORD thread, HWND* hwnd, RECT* rc, bool* blinking) {
    std::lock_guard<std::mutex> g(K().m);
    auto it = K().byThread.find(thread);
    if (it == K().byThread.end()) return false;
    const Caret& c = it->second;
    *hwnd = c.hwnd;
    *rc = RECT{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
    *blinking = c.hide == 0;
    return true;
}

}  // namespace tuser::in

using namespace tuser;
using namespace tuser::in;

// ---------------------------------------------------------------- cursors
HCURSOR LoadCursorW(HINSTANCE inst, LPCWSTR name) {
    if (!inst && IS_INTRESOURCE(name)) {
        ULONG_PTR id = (ULONG_PTR)name;
        if (!IsSystemCursorId(id)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        // The lock is held across the creation, so threads asking for the same id share one
        // handle. A failed creation leaves a null entry, which the next call tries again.
        std::lock_guard<std::mutex> g(C().m);
        HCURSOR& h = C().system[(int)id];
        if (!h) h = MakeCursor((int)id);
        return h;
    }
    return (HCURSOR)LoadImageW(inst, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
}

HCURSOR LoadCursorFromFileW(LPCWSTR path) {
    return (HCURSOR)LoadImageW(nullptr, path, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_LOADFROMFILE);
}

// Returns the cursor that was current before, swapped in one atomic step.
HCURSOR SetCursor(HCURSOR cursor) { return C().current.exchange(cursor, std::memory_order_acq_rel); }

HCURSOR GetCursor() { return C().current.load(std::memory_order_acquire); }

int ShowCursor(BOOL show) {
    std::lock_guard<std::mutex> g(C().m);
    // Calls add up: after two hides the count is -2, and it takes two shows to reach 0 and be
    // visible again.
    return show ? ++C().showCount : --C().showCount;
}

HCURSOR CopyCursor(HCURSOR cursor) { return (HCURSOR)CopyIcon((HICON)cursor); }

BOOL GetCursorInfo(PCURSORINFO info) {
    if (!info || info->cbSize != sizeof(CURSORINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> g(C().m);
        info->flags = C().showCount >= 0 ? CURSOR_SHOWING : 0;
        info->hCursor = C().current.load(std::memory_order_acquire);
    }
    GetCursorPos(&info->ptScreenPos);
    return TRUE;
}

// ---------------------------------------------------------------- caret
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
    Window* w = FromHandle(hwnd);
    // Carets are kept by thread, so a window of another thread is refused.
    if (!w || w->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Erases and removes the thread's previous caret before the new entry replaces it. It takes
    // the caret lock itself, so it has to run before the lock below. If the bitmap cannot be read,
    // the thread is left with no caret.
    DestroyCaret();
    Caret c;
    c.hwnd = hwnd;
    c.bitmap = bitmap;
    if (bitmap && bitmap != (HBITMAP)1) {
        BITMAP bm{};
        if (!GetObjectW(bitmap, sizeof(bm), &bm)) return FALSE;
        c.width = bm.bmWidth;
        c.height = bm.bmHeight;
    } else {
        // A zero size falls back to the thickness of a window border.
        c.width = width ? width : GetSystemMetrics(SM_CXBORDER);
        c.height = height ? height : GetSystemMetrics(SM_CYBORDER);
    }
    std::lock_guard<std::mutex> g(K().m);
    K().byThread[GetCurrentThreadId()] = c;
    t_caretWindow = hwnd;
    return TRUE;
}

BOOL DestroyCaret() {
    DWORD thread = GetCurrentThreadId();
    Caret c;
    {
        std::lock_guard<std::mutex> g(K().m);
        auto it = K().byThread.find(thread);
        if (it == K().byThread.end()) return FALSE;
        // The copy outlives the entry, so the pixels can be erased after the lock is released.
        c = it->second;
        K().byThread.erase(it);
        t_caretWindow = nullptr;
    }
    KillInternalTimer(TimerKind::Caret, thread);
    if (c.drawn) Invert(c);
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    // Read up front: GetCaretBlinkTime locks the same non-recursive mutex that WithCaret holds
    // around the lambda.
    UINT blink = GetCaretBlinkTime();
    HWND owner = nullptr;
    bool start = false;
    bool ok = WithCaret([&](Caret& c, std::unique_lock<std::mutex>& g) {
        // A null `hwnd` stands for whichever window has the thread's caret.
        if (hwnd && hwnd != c.hwnd) return false;
        // Going from 2 to 1 keeps the caret hidden; going from 1 to 0 draws it and starts the
        // timer. At 0 a further call changes nothing, so extra shows do not pile up against later
        // hides.
        if (c.hide > 0 && --c.hide == 0) {
            SetDrawn(c, true, g);
            owner = c.hwnd;
            start = true;
        }
        return true;
    });
    if (start) SetInternalTimer(TimerKind::Caret, owner, blink);
    if (!ok) SetLastError(ERROR_ACCESS_DENIED);
    return ok;
}

BOOL HideCaret(HWND hwnd) {
    bool stop = false;
    bool ok = WithCaret([&](Caret& c, std::unique_lock<std::mutex>& g) {
        if (hwnd && hwnd != c.hwnd) return false;
        // Only the first hide erases the caret and stops the timer; later ones just raise the
        // count that ShowCaret has to work off.
        if (c.hide++ == 0) {
            SetDrawn(c, false, g);
            stop = true;
        }
        return true;
    });
    if (stop) KillInternalTimer(TimerKind::Caret, GetCurrentThreadId());
    if (!ok) SetLastError(ERROR_ACCESS_DENIED);
    return ok;
}

BOOL SetCaretPos(int x, int y) {
    UINT blink = GetCaretBlinkTime();
    HWND owner = nullptr;
    bool ok = WithCaret([&](Caret& c, std::unique_lock<std::mutex>& g) {
        // Setting the same position again leaves the blink undisturbed.
        if (c.pos.x == x && c.pos.y == y) return true;
        // The erase must come before the position changes, or it would invert the new place and
        // leave the old caret on the screen.
        SetDrawn(c, false, g);
        c.pos = POINT{x, y};
        if (c.hide == 0) {
            // A moved caret shows at once and blinks from there.
            SetDrawn(c, true, g);
            owner = c.hwnd;
        }
        return true;
    });
    // Set only for a caret that is showing; a hidden one just takes its new position.
    if (owner) SetInternalTimer(TimerKind::Caret, owner, blink);
    return ok;
}

BOOL GetCaretPos(LPPOINT pt) {
    if (!pt) return FALSE;
    return WithCaret([&](Caret& c, std::unique_lock<std::mutex>&) {
        *pt = c.pos;
        return true;
    });
}

UINT GetCaretBlinkTime() {
    std::lock_guard<std::mutex> g(K().m);
    return K().blink;
}

BOOL SetCaretBlinkTime(UINT ms) {
    std::lock_guard<std::mutex> g(K().m);
    // Zero brings back the default of 530. No timer is touched here: ShowCaret and SetCaretPos
    // pass the new value on when they next set one.
    K().blink = ms ? ms : 530;
    return TRUE;
}

BOOL TavIsCaretDrawn() {
    // Also FALSE when the thread has no caret.
    return WithCaret([](Caret& c, std::unique_lock<std::mutex>&) { return c.drawn; });
}

