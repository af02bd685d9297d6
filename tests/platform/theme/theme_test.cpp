// The theme module against GTK's own themes on a virtual X server: parts
// drawn with the default theme and with its dark variant take that theme's
// colours. GTK starts once a process and keeps its theme, so each theme is
// drawn in a child process of its own.
#include <gtest/gtest.h>

#include "tests/SharedXvfb.h"

#include "core/module.h"
#include "gdi/gdi.h"
#include "tools/xvfb/XvfbServer.h"
#include "user/uxtheme.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Theme classes and parts the tests draw.
constexpr int kPushButton = 1, kPushNormal = 1, kPushHot = 2;
constexpr int kThumbVert = 3, kTrackVert = 6;
constexpr int kTabItem = 1, kTabSelected = 3;

struct Entries {
    HMODULE module = NULL;
    PFN_OpenThemeData open = nullptr;
    PFN_CloseThemeData close = nullptr;
    PFN_DrawThemeBackground draw = nullptr;
    PFN_GetThemeColor color = nullptr;
    PFN_GetThemeSysColor sysColor = nullptr;
    PFN_GetCurrentThemeName name = nullptr;
    PFN_GetThemePartSize size = nullptr;
    PFN_GetWindowTheme ofWindow = nullptr;

    bool Bind() {
        module = LoadLibraryW(TAV_THEME_MODULE);
        if (module == NULL) return false;
        open = (PFN_OpenThemeData)GetProcAddress(module, "OpenThemeData");
        close = (PFN_CloseThemeData)GetProcAddress(module, "CloseThemeData");
        draw = (PFN_DrawThemeBackground)GetProcAddress(module, "DrawThemeBackground");
        color = (PFN_GetThemeColor)GetProcAddress(module, "GetThemeColor");
        sysColor = (PFN_GetThemeSysColor)GetProcAddress(module, "GetThemeSysColor");
        name = (PFN_GetCurrentThemeName)GetProcAddress(module, "GetCurrentThemeName");
        size = (PFN_GetThemePartSize)GetProcAddress(module, "GetThemePartSize");
        ofWindow = (PFN_GetWindowTheme)GetProcAddress(module, "GetWindowTheme");
        return open && close && draw && color && sysColor && name && size && ofWindow;
    }
};

// A 32-bit top-down bitmap in a memory DC, filled with one colour.
struct Canvas {
    HDC dc = NULL;
    HBITMAP bitmap = NULL;
    HGDIOBJ old = NULL;
    uint32_t* bits = nullptr;
    int width, height;

    Canvas(int w, int h, COLORREF fill) : width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(NULL);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, (void**)&bits, NULL, 0);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, w, h};
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // The pixel as a COLORREF.
    COLORREF At(int x, int y) const {
        GdiFlush();
        const uint32_t p = bits[y * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

int Luma(COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000; }

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// What one theme draws: the middle of a push button (normal and hot), of a
// vertical scroll bar's thumb and track, of a selected tab; the button's
// text colour and the theme's button face; and the theme's name.
struct Seen {
    bool bound = false, opened = false;
    COLORREF button = 0, buttonHot = 0, thumb = 0, track = 0, tab = 0, buttonText = 0, face = 0;
    // Text on bars and menus, which take their colour from the window.
    COLORREF menuItemText = 0, menuBarText = 0, statusText = 0;
    HRESULT textResult = E_FAIL;
    HRESULT nameResult = E_FAIL;
    wchar_t themeName[64] = {}, variant[64] = {};
};

// Runs `work` in a child process with GTK_THEME set to `theme` (unset when
// null) and DISPLAY to `display` (unset when empty), and answers what it saw.
Seen InChild(const char* theme, const std::string& display, const std::function<void(Seen&)>& work) {
    return InThemeChild<Seen>(theme, display, work);
}

// Draws one part on magenta and answers the middle pixel.
COLORREF DrawMiddle(Entries& e, HTHEME theme, int part, int state, int w, int h) {
    Canvas canvas(w, h, kMagenta);
    RECT r{0, 0, w, h};
    e.draw(theme, canvas.dc, part, state, &r, nullptr);
    return canvas.At(w / 2, h / 2);
}

void DrawSamples(Seen& s) {
    Entries e;
    s.bound = e.Bind();
    if (!s.bound) return;
    HTHEME button = e.open(NULL, L"BUTTON");
    HTHEME scroll = e.open(NULL, L"SCROLLBAR");
    HTHEME tab = e.open(NULL, L"TAB");
    s.opened = button && scroll && tab;
    if (!s.opened) return;
    s.button = DrawMiddle(e, button, kPushButton, kPushNormal, 60, 24);
    s.buttonHot = DrawMiddle(e, button, kPushButton, kPushHot, 60, 24);
    s.thumb = DrawMiddle(e, scroll, kThumbVert, 1, 16, 60);
    s.track = DrawMiddle(e, scroll, kTrackVert, 1, 16, 60);
    s.tab = DrawMiddle(e, tab, kTabItem, kTabSelected, 80, 24);
    s.textResult = e.color(button, kPushButton, kPushNormal, TMT_TEXTCOLOR, &s.buttonText);
    s.face = e.sysColor(button, COLOR_BTNFACE);
    HTHEME menu = e.open(NULL, L"MENU");
    HTHEME status = e.open(NULL, L"STATUS");
    if (menu && status) {
        e.color(menu, 14, 1, TMT_TEXTCOLOR, &s.menuItemText);
        e.color(menu, 8, 1, TMT_TEXTCOLOR, &s.menuBarText);
        e.color(status, 1, 0, TMT_TEXTCOLOR, &s.statusText);
    }
    for (HTHEME t : {menu, status})
        if (t) e.close(t);
    s.nameResult = e.name(s.themeName, 64, s.variant, 64, nullptr, 0);
    for (HTHEME t : {button, scroll, tab}) e.close(t);
}

class ThemeModuleTest : public SharedXvfbTest {};

TEST_F(ThemeModuleTest, PartsTakeTheLightAndTheDarkThemesColours) {
    const Seen light = InChild("Adwaita", server->Name(), DrawSamples);
    const Seen dark = InChild("Adwaita:dark", server->Name(), DrawSamples);
    struct Case {
        const char* theme;
        const Seen& seen;
        bool isDark;
    } cases[] = {{"Adwaita", light, false}, {"Adwaita:dark", dark, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        ASSERT_TRUE(c.seen.bound);
        ASSERT_TRUE(c.seen.opened);
        for (COLORREF drawn : {c.seen.button, c.seen.buttonHot, c.seen.thumb, c.seen.track, c.seen.tab})
            EXPECT_NE(drawn, kMagenta) << "a part left its rectangle undrawn";
        if (c.isDark) {
            EXPECT_LT(Luma(c.seen.button), 100);
            EXPECT_LT(Luma(c.seen.track), 100);
            EXPECT_LT(Luma(c.seen.tab), 100);
            EXPECT_LT(Luma(c.seen.face), 100);
            EXPECT_GT(Luma(c.seen.buttonText), 180);
            for (COLORREF text : {c.seen.menuItemText, c.seen.menuBarText, c.seen.statusText})
                EXPECT_GT(Luma(text), 180);
            // The dark theme's thumb stands out lighter than its track.
            EXPECT_GT(Luma(c.seen.thumb), Luma(c.seen.track) + 40);
        } else {
            EXPECT_GT(Luma(c.seen.button), 200);
            EXPECT_GT(Luma(c.seen.track), 160);
            EXPECT_GT(Luma(c.seen.tab), 180);
            EXPECT_GT(Luma(c.seen.face), 200);
            EXPECT_LT(Luma(c.seen.buttonText), 100);
            for (COLORREF text : {c.seen.menuItemText, c.seen.menuBarText, c.seen.statusText})
                EXPECT_LT(Luma(text), 100);
            EXPECT_LT(Luma(c.seen.thumb), Luma(c.seen.track) - 40);
        }
        EXPECT_NE(c.seen.button, c.seen.buttonHot) << "the hot button looks as the normal one";
        EXPECT_EQ(c.seen.textResult, S_OK);
        EXPECT_EQ(c.seen.nameResult, S_OK);
        EXPECT_STREQ(c.seen.themeName, L"Adwaita");
        EXPECT_STREQ(c.seen.variant, c.isDark ? L"dark" : L"normal");
    }
}

// Without a display GTK cannot start: the module loads, but no class opens
// and the theme has no name, so callers draw as they would without it.
TEST_F(ThemeModuleTest, NoDisplayOpensNoClass) {
    const Seen seen = InChild(nullptr, "", [](Seen& s) {
        Entries e;
        s.bound = e.Bind();
        if (!s.bound) return;
        s.opened = e.open(NULL, L"BUTTON") != NULL || e.open(NULL, L"SCROLLBAR") != NULL;
        s.nameResult = e.name(s.themeName, 64, s.variant, 64, nullptr, 0);
    });
    ASSERT_TRUE(seen.bound);
    EXPECT_FALSE(seen.opened);
    EXPECT_NE(seen.nameResult, S_OK);
}

// Class lists, handles and rectangles from callers: unknown classes open
// nothing, a list takes its first known class, a closed or foreign handle
// and a missing rectangle are refused, and a rectangle far larger than the
// DC draws only what shows.
TEST_F(ThemeModuleTest, RefusesBadHandlesAndDrawsOnlyWhatShows) {
    struct Checks {
        bool bound = false;
        bool unknownOpened = true, emptyOpened = true, nullOpened = true, listOpened = false;
        HRESULT closedDraw = S_OK, foreignDraw = S_OK, noRect = S_OK, closeTwice = S_OK, hugeDraw = E_FAIL;
        COLORREF hugeMiddle = 0;
        bool windowTheme = false, windowThemeGone = false;
    };
    static_assert(sizeof(Checks) <= sizeof(Seen), "the checks travel in a Seen");
    const Seen raw = InChild("Adwaita", server->Name(), [](Seen& out) {
        Checks c;
        Entries e;
        c.bound = e.Bind();
        if (c.bound) {
            c.unknownOpened = e.open(NULL, L"NOSUCHCLASS") != NULL;
            c.emptyOpened = e.open(NULL, L"") != NULL;
            c.nullOpened = e.open(NULL, nullptr) != NULL;
            const HWND owner = (HWND)(ULONG_PTR)0x1234;
            HTHEME listed = e.open(owner, L"NoSuch;Explorer::Button;TAB");
            c.listOpened = listed != NULL;
            c.windowTheme = e.ofWindow(owner) == listed;
            Canvas canvas(20, 20, kMagenta);
            RECT small{0, 0, 20, 20};
            c.noRect = e.draw(listed, canvas.dc, kPushButton, kPushNormal, nullptr, nullptr);
            c.foreignDraw = e.draw((HTHEME)&c, canvas.dc, kPushButton, kPushNormal, &small, nullptr);
            RECT huge{-2000000, -2000000, 2000000, 2000000};
            c.hugeDraw = e.draw(listed, canvas.dc, kPushButton, kPushNormal, &huge, nullptr);
            c.hugeMiddle = canvas.At(10, 10);
            e.close(listed);
            c.windowThemeGone = e.ofWindow(owner) == NULL;
            c.closedDraw = e.draw(listed, canvas.dc, kPushButton, kPushNormal, &small, nullptr);
            c.closeTwice = e.close(listed);
        }
        std::memcpy((void*)&out, &c, sizeof(c));
    });
    Checks c;
    std::memcpy(&c, &raw, sizeof(c));
    ASSERT_TRUE(c.bound);
    EXPECT_FALSE(c.unknownOpened);
    EXPECT_FALSE(c.emptyOpened);
    EXPECT_FALSE(c.nullOpened);
    EXPECT_TRUE(c.listOpened);
    EXPECT_TRUE(c.windowTheme);
    EXPECT_TRUE(c.windowThemeGone);
    EXPECT_EQ(c.noRect, E_INVALIDARG);
    EXPECT_EQ(c.foreignDraw, E_HANDLE);
    EXPECT_EQ(c.closedDraw, E_HANDLE);
    EXPECT_EQ(c.closeTwice, E_HANDLE);
    EXPECT_EQ(c.hugeDraw, S_OK);
    EXPECT_NE(c.hugeMiddle, kMagenta);
}

// Bars and panes are backgrounds: as on a window, they cover what was
// under them, also where the theme's own node is transparent.
TEST_F(ThemeModuleTest, BarBackgroundsCoverWhatWasUnder) {
    struct Part {
        const wchar_t* cls;
        int part;
    };
    static const Part kParts[] = {{L"STATUS", 0}, {L"STATUS", 1}, {L"TOOLBAR", 0}, {L"REBAR", 0},
                                  {L"MENU", 7},   {L"MENU", 9},   {L"HEADER", 0},  {L"TAB", 10}};
    constexpr int kCount = sizeof(kParts) / sizeof(kParts[0]);
    struct Uncovered {
        bool bound = false;
        int opened = 0;
        int magenta[kCount] = {};  // pixels of the five looked at still magenta
    };
    static_assert(sizeof(Uncovered) <= sizeof(Seen), "the answer travels in a Seen");
    const Seen raw = InChild("Adwaita", server->Name(), [](Seen& out) {
        Uncovered u;
        Entries e;
        u.bound = e.Bind();
        for (int i = 0; u.bound && i < kCount; ++i) {
            HTHEME theme = e.open(NULL, kParts[i].cls);
            if (theme == NULL) continue;
            ++u.opened;
            Canvas canvas(40, 20, kMagenta);
            RECT r{0, 0, 40, 20};
            e.draw(theme, canvas.dc, kParts[i].part, 0, &r, nullptr);
            for (POINT p : {POINT{0, 0}, POINT{39, 0}, POINT{0, 19}, POINT{39, 19}, POINT{20, 10}})
                u.magenta[i] += canvas.At(p.x, p.y) == kMagenta;
            e.close(theme);
        }
        std::memcpy((void*)&out, &u, sizeof(u));
    });
    Uncovered u;
    std::memcpy(&u, &raw, sizeof(u));
    ASSERT_TRUE(u.bound);
    EXPECT_EQ(u.opened, kCount);
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(u.magenta[i], 0) << "entry " << i << " of the table";
}

// Check boxes and radio buttons keep the size the theme gives them in a
// larger rectangle, in its middle, fill a rectangle of that size, and
// GetThemePartSize answers that size.
TEST_F(ThemeModuleTest, MarksKeepTheirOwnSizeInALargerRectangle) {
    struct Marks {
        bool bound = false;
        HRESULT sizeResult[2] = {E_FAIL, E_FAIL};
        SIZE size[2] = {};
        int drawnWidth[2] = {}, drawnHeight[2] = {};
        int fitWidth[2] = {}, fitHeight[2] = {};  // drawn in a rectangle of the own size
        bool middleDrawn[2] = {};
    };
    static_assert(sizeof(Marks) <= sizeof(Seen), "the answer travels in a Seen");
    const Seen raw = InChild("Adwaita", server->Name(), [](Seen& out) {
        Marks m;
        Entries e;
        m.bound = e.Bind();
        HTHEME button = m.bound ? e.open(NULL, L"BUTTON") : NULL;
        // Checked: the marks are filled, so their whole extent shows.
        const struct {
            int part, state;
        } marks[] = {{3, 5}, {2, 5}};
        for (int i = 0; button && i < 2; ++i) {
            m.sizeResult[i] = e.size(button, NULL, marks[i].part, marks[i].state, nullptr, TS_TRUE, &m.size[i]);
            Canvas canvas(40, 40, kMagenta);
            RECT r{0, 0, 40, 40};
            e.draw(button, canvas.dc, marks[i].part, marks[i].state, &r, nullptr);
            for (int x = 0; x < 40; ++x) m.drawnWidth[i] += canvas.At(x, 20) != kMagenta;
            for (int y = 0; y < 40; ++y) m.drawnHeight[i] += canvas.At(20, y) != kMagenta;
            m.middleDrawn[i] = canvas.At(20, 20) != kMagenta;
            const int w = std::clamp((int)m.size[i].cx, 1, 40), h = std::clamp((int)m.size[i].cy, 1, 40);
            Canvas fit(w, h, kMagenta);
            RECT own{0, 0, w, h};
            e.draw(button, fit.dc, marks[i].part, marks[i].state, &own, nullptr);
            for (int x = 0; x < w; ++x) m.fitWidth[i] += fit.At(x, h / 2) != kMagenta;
            for (int y = 0; y < h; ++y) m.fitHeight[i] += fit.At(w / 2, y) != kMagenta;
        }
        std::memcpy((void*)&out, &m, sizeof(m));
    });
    Marks m;
    std::memcpy(&m, &raw, sizeof(m));
    ASSERT_TRUE(m.bound);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "check box" : "radio button");
        ASSERT_EQ(m.sizeResult[i], S_OK);
        EXPECT_GT(m.size[i].cx, 6);
        EXPECT_LT(m.size[i].cx, 30);
        EXPECT_TRUE(m.middleDrawn[i]);
        EXPECT_NEAR(m.drawnWidth[i], m.size[i].cx, 2);
        EXPECT_NEAR(m.drawnHeight[i], m.size[i].cy, 2);
        EXPECT_NEAR(m.fitWidth[i], m.size[i].cx, 2);
        EXPECT_NEAR(m.fitHeight[i], m.size[i].cy, 2);
    }
}

// The contrast ratio of two colours, from their relative luminance.
double PushContrast(COLORREF a, COLORREF b) {
    auto lum = [](COLORREF c) {
        auto lin = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(GetRValue(c)) + 0.7152 * lin(GetGValue(c)) + 0.0722 * lin(GetBValue(c));
    };
    const double la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A default push button (defaulted, and defaulted while it animates) is
// marked as the theme marks the button a dialog answers Enter with: its
// face stands out from a normal button's, and its text reads on it. The
// normal, hot and pressed buttons keep their looks.
TEST_F(ThemeModuleTest, DefaultedPushButtonStandsOutFromANormalOne) {
    struct Faces {
        bool bound = false;
        COLORREF face[7] = {};  // middle of the button in states 1 to 6
        COLORREF text[7] = {};
    };
    static_assert(sizeof(Faces) <= sizeof(Seen), "the answer travels in a Seen");
    auto draw = [](Seen& out) {
        Faces f;
        Entries e;
        HTHEME button = e.Bind() ? e.open(NULL, L"BUTTON") : NULL;
        f.bound = button != NULL;
        for (int state = 1; f.bound && state <= 6; ++state) {
            f.face[state] = DrawMiddle(e, button, kPushButton, state, 80, 26);
            e.color(button, kPushButton, state, TMT_TEXTCOLOR, &f.text[state]);
        }
        if (button) e.close(button);
        std::memcpy((void*)&out, &f, sizeof(f));
    };
    for (const char* theme : {"Adwaita", "Adwaita:dark"}) {
        SCOPED_TRACE(theme);
        const Seen raw = InChild(theme, server->Name(), draw);
        Faces f;
        std::memcpy(&f, &raw, sizeof(f));
        ASSERT_TRUE(f.bound);
        for (int state : {5, 6}) {
            SCOPED_TRACE(state);
            EXPECT_GE(PushContrast(f.face[state], f.face[1]), 1.5)
                << std::hex << "defaulted face " << f.face[state] << ", normal face " << f.face[1];
            EXPECT_GE(PushContrast(f.text[state], f.face[state]), 3.0)
                << std::hex << "text " << f.text[state] << " on " << f.face[state];
        }
        EXPECT_NE(f.face[2], f.face[1]);
        EXPECT_NE(f.face[3], f.face[2]);
        EXPECT_GE(PushContrast(f.text[1], f.face[1]), 3.0);
    }
}

}  // namespace

// Text drawn composited (for glass) carries alpha where it is drawn, so
// that black text is not taken for glass: in the colour asked for, and
// with a light glow round it when one is asked for.
TEST_F(ThemeModuleTest, CompositedTextCarriesItsAlphaAndItsGlow) {
    struct Text {
        bool bound = false;
        HRESULT result = E_FAIL;
        int opaqueInk = 0;      // pixels of the colour asked for, alpha 255
        int glassLeft = 0;      // pixels left as they were (alpha 0) in the glyphs' box
        bool glowBeside = false;  // a light pixel with alpha beside the glyphs
        int inkOnDevice = 0;      // on a bitmap without alpha: ink that is not black
    };
    static_assert(sizeof(Text) <= sizeof(Seen), "the answer travels in a Seen");
    const Seen raw = InChild("Adwaita", server->Name(), [](Seen& out) {
        Text t;
        Entries e;
        auto drawText = e.Bind() ? (PFN_DrawThemeTextEx)GetProcAddress(e.module, "DrawThemeTextEx") : nullptr;
        HTHEME button = drawText ? e.open(NULL, L"BUTTON") : NULL;
        t.bound = button != NULL;
        if (t.bound) {
            // Glass: black without alpha.
            Canvas canvas(80, 40, RGB(0, 0, 0));
            HGDIOBJ oldFont = SelectObject(canvas.dc, GetStockObject(DEFAULT_GUI_FONT));
            RECT r{10, 10, 70, 30};
            DTTOPTS o{};
            o.dwSize = sizeof(o);
            o.dwFlags = DTT_COMPOSITED | DTT_TEXTCOLOR;
            o.crText = RGB(0, 0, 0);
            t.result = drawText(button, canvas.dc, 0, 0, L"HH", -1, DT_LEFT | DT_TOP | DT_SINGLELINE, &r, &o);
            GdiFlush();
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    const uint32_t p = canvas.bits[y * 80 + x];
                    if (p == 0xFF000000u) ++t.opaqueInk;
                    if (p == 0) ++t.glassLeft;
                }
            // The same with a glow: light pixels with alpha next to the ink.
            Canvas glow(80, 40, RGB(0, 0, 0));
            SelectObject(glow.dc, GetStockObject(DEFAULT_GUI_FONT));
            o.dwFlags |= DTT_GLOWSIZE;
            o.iGlowSize = 8;
            drawText(button, glow.dc, 0, 0, L"HH", -1, DT_LEFT | DT_TOP | DT_SINGLELINE, &r, &o);
            GdiFlush();
            for (int y = r.top; y < r.bottom && !t.glowBeside; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    const uint32_t p = glow.bits[y * 80 + x];
                    if ((p >> 24) > 0x40 && (p & 0xFF) > 0x40 && canvas.bits[y * 80 + x] == 0) {
                        t.glowBeside = true;
                        break;
                    }
                }
            // A device bitmap keeps no alpha: black there would read as
            // glass, so the ink is drawn in a colour that does not.
            HDC screen = GetDC(NULL);
            HBITMAP device = CreateCompatibleBitmap(screen, 80, 40);
            ReleaseDC(NULL, screen);
            HDC memory = CreateCompatibleDC(NULL);
            HGDIOBJ oldBitmap = SelectObject(memory, device);
            RECT all{0, 0, 80, 40};
            FillRect(memory, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
            SelectObject(memory, GetStockObject(DEFAULT_GUI_FONT));
            o.dwFlags &= ~DTT_GLOWSIZE;
            drawText(button, memory, 0, 0, L"HH", -1, DT_LEFT | DT_TOP | DT_SINGLELINE, &r, &o);
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if (GetPixel(memory, x, y) != RGB(0, 0, 0)) ++t.inkOnDevice;
            SelectObject(memory, oldBitmap);
            DeleteDC(memory);
            DeleteObject(device);
            SelectObject(canvas.dc, oldFont);
        }
        std::memcpy((void*)&out, &t, sizeof(t));
    });
    Text t;
    std::memcpy(&t, &raw, sizeof(t));
    ASSERT_TRUE(t.bound) << "DrawThemeTextEx is not offered";
    EXPECT_EQ(t.result, S_OK);
    EXPECT_GT(t.opaqueInk, 10);
    EXPECT_GT(t.glassLeft, 100);
    EXPECT_TRUE(t.glowBeside);
    EXPECT_GT(t.inkOnDevice, 10);
}
