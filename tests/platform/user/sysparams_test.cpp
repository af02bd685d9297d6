// System metrics, parameters, monitors, colours and their broadcasts.
#include "input_fixture.h"

using namespace itest;

// Lets EXPECT_EQ compare rectangles. It stays outside the unnamed namespace so that
// argument-dependent lookup finds it from inside gtest's templates.
inline bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }
// gtest calls this to show a rectangle's edges in a failure message instead of its raw bytes.
inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

// Settings and screen layout outlive a single test, so each test here must end by putting back the
// defaults that the others count on.
class SettingsTest : public InputTest {
protected:
    void TearDown() override {
        InputTest::TearDown();
        TavResetSystemSettings();
        TavSetScreen(1920, 1080, 32, 96);
    }
};

TEST_F(SettingsTest, DefaultMetricsAndTheirRelations) {
    struct Case {
        int index;
        int value;
    };
    // The full-screen client height is the work area less a caption: 1040 - 22 = 1018.
    const Case cases[] = {
        {SM_CXSCREEN, 1920}, {SM_CYSCREEN, 1080},  {SM_CXVSCROLL, 17},  {SM_CYHSCROLL, 17},  {SM_CXHSCROLL, 17},
        {SM_CYVSCROLL, 17},  {SM_CYCAPTION, 22},   {SM_CYSMCAPTION, 20}, {SM_CXBORDER, 1},  {SM_CXDLGFRAME, 3},
        {SM_CXFRAME, 4},     {SM_CXPADDEDBORDER, 4}, {SM_CXEDGE, 2},    {SM_CXSMICON, 16},  {SM_CYSMICON, 16},
        {SM_CXICON, 32},     {SM_CXCURSOR, 32},    {SM_CXDRAG, 4},      {SM_CYDRAG, 4},     {SM_CXMENUSIZE, 19},
        {SM_CYMENUSIZE, 19}, {SM_CXMENUCHECK, 13}, {SM_SWAPBUTTON, 0},  {SM_REMOTESESSION, 0}, {SM_DBCSENABLED, 0},
        {SM_CMONITORS, 1},   {SM_CXFULLSCREEN, 1920}, {SM_CYFULLSCREEN, 1040 - 22}, {SM_MOUSEWHEELPRESENT, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;

    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof(ncm);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0));
    EXPECT_EQ(ncm.iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
    // The metric counts one pixel more than the record's caption height: 21 in the record gives 22
    // here. Setting a height must keep the same relation.
    EXPECT_EQ(ncm.iCaptionHeight + 1, GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(ncm.iSmCaptionHeight + 1, GetSystemMetrics(SM_CYSMCAPTION));
    EXPECT_EQ(ncm.iPaddedBorderWidth, GetSystemMetrics(SM_CXPADDEDBORDER));
    EXPECT_STREQ(ncm.lfMenuFont.lfFaceName, L"Segoe UI");
    // A negative height asks for the character height without internal leading; 12 pixels is 9
    // points at 96 dots per inch.
    EXPECT_EQ(ncm.lfMenuFont.lfHeight, -12);
}

TEST_F(SettingsTest, NonClientMetricsTakeBothRecordSizesAndRefuseOthers) {
    NONCLIENTMETRICSW ncm;
    // The pattern marks every byte, so the checks below can tell a field that was written from one
    // that was left alone.
    memset(&ncm, 0x55, sizeof(ncm));
    ncm.cbSize = NONCLIENTMETRICS_V1_SIZE;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0));
    EXPECT_EQ(ncm.cbSize, NONCLIENTMETRICS_V1_SIZE);
    // The short record has no padded border: the bytes after it are untouched.
    int untouched;
    memset(&untouched, 0x55, sizeof(untouched));
    // With the short size the caller's buffer may end before this field, so writing it would
    // overrun an older caller's record.
    EXPECT_EQ(ncm.iPaddedBorderWidth, untouched);
    EXPECT_EQ(ncm.iScrollWidth, 17);
    ncm.cbSize = 500;
    // The record's size depends on the width of a character in its five font names. With two-byte
    // characters the short record is itself 500 bytes, a valid size, so the refusal is checked
    // only where 500 matches neither form.
    if (sizeof(NONCLIENTMETRICSW) != 500 && NONCLIENTMETRICS_V1_SIZE != 500) {
        EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0));
    }
}

TEST_F(SettingsTest, ChangesWithSendChangeAreBroadcastToTopLevelWindows) {
    HWND a = Top(100, 100, 200, 100);
    HWND b = Top(400, 100, 200, 100);
    HWND child = Child(a, 0, 0, 10, 10);
    // Creating the windows logs messages too; clear them so that only the broadcast is counted.
    Log().clear();
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof(ncm);
    // Read the current record first, because the setter takes all of it: fields not changed below
    // go back with their present values.
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
    ncm.iScrollWidth = 25;
    ncm.iCaptionHeight = 30;
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, ncm.cbSize, &ncm, SPIF_SENDCHANGE));
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 25);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 31);
    for (HWND h : {a, b}) {
        // Exactly one message for each top-level window, with the action in wParam so that a
        // window can tell what changed. The child gets none.
        auto s = Got(h, WM_SETTINGCHANGE);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].wParam, (WPARAM)SPI_SETNONCLIENTMETRICS);
    }
    EXPECT_TRUE(Got(child, WM_SETTINGCHANGE).empty());
    // Without the flag nothing is sent.
    Log().clear();
    // This setter takes the value itself in the pointer argument, not the address of a variable,
    // hence the cast.
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETMENUANIMATION, 0, (PVOID)(ULONG_PTR)FALSE, 0));
    EXPECT_TRUE(Got(nullptr, WM_SETTINGCHANGE).empty());
    // Starts as TRUE so that the FALSE checked below must have been written by the call.
    BOOL on = TRUE;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &on, 0));
    EXPECT_FALSE(on);
}

TEST_F(SettingsTest, SwitchesAndValuesWithTheirDefaults) {
    struct Case {
        UINT get;
        DWORD value;
    };
    const Case cases[] = {
        {SPI_GETMENUANIMATION, TRUE}, {SPI_GETMENUFADE, TRUE},       {SPI_GETKEYBOARDCUES, FALSE},
        {SPI_GETDRAGFULLWINDOWS, TRUE}, {SPI_GETMENUSHOWDELAY, 400},  {SPI_GETWHEELSCROLLLINES, 3},
        {SPI_GETMOUSEHOVERTIME, 400},  {SPI_GETFLATMENU, TRUE},      {SPI_GETDROPSHADOW, TRUE},
        {SPI_GETFOCUSBORDERWIDTH, 1},  {SPI_GETCARETWIDTH, 1},       {SPI_GETSCREENREADER, FALSE},
    };
    for (const Case& c : cases) {
        // A starting value that no case expects exposes a getter that writes nothing. It also
        // exposes one that writes a single byte: TRUE would then read as 0xDE01.
        DWORD v = 0xDEAD;
        ASSERT_TRUE(SystemParametersInfoW(c.get, 0, &v, 0)) << c.get;
        EXPECT_EQ(v, c.value) << c.get;
    }
    // Setters taking uiParam, and setters taking the value in pvParam.
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETMENUSHOWDELAY, 10, nullptr, 0));
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, (PVOID)(ULONG_PTR)TRUE, 0));
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETDRAGWIDTH, 9, nullptr, 0));
    DWORD v = 0;
    SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &v, 0);
    EXPECT_EQ(v, 10u);
    BOOL cues = FALSE;
    SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0);
    EXPECT_TRUE(cues);
    // The drag width is set through a parameter but read back as a metric, so both must share one
    // stored value.
    EXPECT_EQ(GetSystemMetrics(SM_CXDRAG), 9);
    // An unknown action and a getter without a buffer both fail.
    EXPECT_FALSE(SystemParametersInfoW(0xFFFF, 0, &v, 0));
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, nullptr, 0));
}

TEST_F(SettingsTest, WorkAreaAndMonitors) {
    RECT wa;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0));
    // The default work area leaves out the bottom 40 pixels of the 1080 high screen.
    EXPECT_EQ(wa, (RECT{0, 0, 1920, 1040}));
    // The second monitor is 1280 by 1024 and stands to the right of the first. Being shorter, it
    // leaves a gap below it, where (2000, 1050) lies on no monitor.
    RECT mons[2] = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
    RECT works[2] = {{0, 0, 1920, 1040}, {1920, 0, 3200, 1000}};
    ASSERT_TRUE(TavSetMonitors(2, mons, works));
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    // The virtual screen spans both monitors: 1920 + 1280 = 3200.
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
    struct Case {
        POINT pt;
        DWORD flags;
        int monitor;  // -1: none
    };
    // The point in the gap is asked for with all three flags: none, then the nearest monitor,
    // which is the second just above it, then the primary. The last case lies left of the first
    // monitor, which is the nearest.
    const Case cases[] = {
        {{10, 10}, MONITOR_DEFAULTTONULL, 0},       {{2000, 10}, MONITOR_DEFAULTTONULL, 1},
        {{2000, 1050}, MONITOR_DEFAULTTONULL, -1},  {{2000, 1050}, MONITOR_DEFAULTTONEAREST, 1},
        {{2000, 1050}, MONITOR_DEFAULTTOPRIMARY, 0}, {{-50, 500}, MONITOR_DEFAULTTONEAREST, 0},
    };
    // The handles are taken from a point inside each monitor, since their values are not fixed.
    // Flag 0 is MONITOR_DEFAULTTONULL, so a point on no monitor would give null.
    HMONITOR handles[2] = {MonitorFromPoint(POINT{1, 1}, 0), MonitorFromPoint(POINT{1921, 1}, 0)};
    for (const Case& c : cases) {
        HMONITOR m = MonitorFromPoint(c.pt, c.flags);
        EXPECT_EQ(m, c.monitor < 0 ? nullptr : handles[c.monitor]) << c.pt.x << "," << c.pt.y;
    }
    MONITORINFOEXW mi{};
    // The size tells the call that this is the longer record, with room for the device name; the
    // plain MONITORINFO below asks without it.
    mi.cbSize = sizeof(mi);
    ASSERT_TRUE(GetMonitorInfoW(handles[1], (MONITORINFO*)&mi));
    EXPECT_EQ(mi.rcWork, works[1]);
    EXPECT_EQ(mi.dwFlags, 0u);
    EXPECT_STREQ(mi.szDevice, L"\\\\.\\DISPLAY2");
    MONITORINFO m0{};
    m0.cbSize = sizeof(m0);
    ASSERT_TRUE(GetMonitorInfoW(handles[0], &m0));
    EXPECT_EQ(m0.dwFlags, (DWORD)MONITORINFOF_PRIMARY);
    // A rectangle goes to the monitor holding most of it; a window likewise.
    RECT r{1800, 100, 2100, 200};
    // Of the 300 pixels of width, 120 lie left of 1920 and 180 right of it, so the second monitor
    // wins.
    EXPECT_EQ(MonitorFromRect(&r, MONITOR_DEFAULTTONULL), handles[1]);
    // This window runs from 1850 to 2150, with 70 pixels on the first monitor and 230 on the
    // second, although its left edge is on the first.
    HWND h = Top(1850, 100, 300, 100);
    EXPECT_EQ(MonitorFromWindow(h, MONITOR_DEFAULTTONULL), handles[1]);
    // Enumeration clipped to a rectangle.
    std::vector<RECT> seen;
    // The clip lies across the seam at 1920, so each monitor is reported with its own 20 pixel
    // wide part and not with its full rectangle.
    RECT clip{1900, 0, 1940, 10};
    EnumDisplayMonitors(
        nullptr, &clip,
        [](HMONITOR, HDC, LPRECT rc, LPARAM d) -> BOOL {
            ((std::vector<RECT>*)d)->push_back(*rc);
            // Returning FALSE would end the enumeration after the first monitor.
            return TRUE;
        },
        (LPARAM)&seen);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (RECT{1900, 0, 1920, 10}));
    EXPECT_EQ(seen[1], (RECT{1920, 0, 1940, 10}));
    // With a window DC the rectangles come in its client coordinates.
    HWND w = Top(100, 100, 300, 200);
    HDC dc = GetDC(w);
    // The vector still holds the two clipped rectangles; without clearing it the count below would
    // be wrong.
    seen.clear();
    EnumDisplayMonitors(
        dc, nullptr,
        [](HMONITOR, HDC, LPRECT rc, LPARAM d) -> BOOL {
            ((std::vector<RECT>*)d)->push_back(*rc);
            return TRUE;
        },
        (LPARAM)&seen);
    ReleaseDC(w, dc);
    RECT client;
    GetClientRect(w, &client);
    ASSERT_EQ(seen.size(), 1u);  // the window lies on the first monitor only
    // The part reported is the window's whole client area, starting at (0, 0) and not at its place
    // on the screen.
    EXPECT_EQ(seen[0], client);
    // The work area of the primary monitor can be changed.
    RECT nw{0, 30, 1920, 1080};
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &nw, 0));
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    EXPECT_EQ(wa, nw);
    EXPECT_FALSE(TavSetMonitors(1, &mons[1], nullptr));  // the primary must hold (0, 0)
}

// Mouse input keeps the cursor on the screens of the layout in force, also
// when a layout comes back after another.
TEST_F(SettingsTest, MouseInputKeepsTheCursorOnTheLayoutInForce) {
    // The second screen starts 200 pixels above the first, so negative y values are valid on it
    // but not on the first one.
    RECT two[2] = {{0, 0, 1920, 1080}, {1920, -200, 3200, 824}};
    RECT twoWork[2] = {{0, 0, 1920, 1040}, {1920, -200, 3200, 800}};
    struct Case {
        const char* name;
        int monitors;  // 0: the single default screen
        POINT asked;
        POINT cursor;
    };
    // Right and bottom edges are exclusive, so x 5000 stops at 1919 on one screen and at 3199 on
    // two. Likewise y -300 stops at 0 or at -200. The last row lies inside the second screen and
    // must come back unchanged, which fails if the bounds of the single screen are still in use.
    const Case cases[] = {
        {"one screen", 0, {5000, -300}, {1919, 0}},
        {"two screens", 2, {5000, -300}, {3199, -200}},
        {"one screen again", 0, {2500, 900}, {1919, 900}},
        {"two screens again", 2, {2500, -100}, {2500, -100}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.monitors == 0 ? TavSetMonitors(0, nullptr, nullptr) : TavSetMonitors(2, two, twoWork));
        // The values are taken as a position, not as a distance: in the last row a step of 2500
        // from x 1919 would end at the right edge, not at 2500.
        ASSERT_TRUE(TavMouseInput(MOUSEEVENTF_MOVE, c.asked.x, c.asked.y));
        POINT cursor{};
        ASSERT_TRUE(GetCursorPos(&cursor));
        EXPECT_EQ(cursor.x, c.cursor.x) << c.name;
        EXPECT_EQ(cursor.y, c.cursor.y) << c.name;
    }
}

TEST_F(SettingsTest, HighContrastChangesColoursAndTellsTheWindows) {
    HWND h = Top(100, 100, 200, 100);
    // Remember the normal face colour, to check that turning high contrast off brings it back.
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Fetched before the change on purpose: the same handle must show the new colour later, since
    // windows may hold on to a system brush.
    HBRUSH faceBrush = GetSysColorBrush(COLOR_BTNFACE);
    Log().clear();
    TavSetHighContrast(TRUE);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(255, 255, 255));
    // White on black: the light edge white on a black face.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_3DLIGHT), RGB(255, 255, 255));
    LOGBRUSH lb{};
    GetObjectW(faceBrush, sizeof(lb), &lb);
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));  // the system brush follows
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof(hc);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0));
    EXPECT_TRUE(hc.dwFlags & HCF_HIGHCONTRASTON);
    // The order matters as well as the presence: the colour message comes before the settings
    // message.
    EXPECT_EQ(Seq({WM_SYSCOLORCHANGE, WM_SETTINGCHANGE}, h),
              (std::vector<UINT>{WM_SYSCOLORCHANGE, WM_SETTINGCHANGE}));
    EXPECT_EQ(Got(h, WM_SETTINGCHANGE)[0].wParam, (WPARAM)SPI_SETHIGHCONTRAST);
    TavSetHighContrast(FALSE);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), face);
    SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0);
    EXPECT_FALSE(hc.dwFlags & HCF_HIGHCONTRASTON);

    Log().clear();
    // The call takes parallel arrays of indexes and colours; a single variable's address serves as
    // an array of one.
    INT idx = COLOR_HIGHLIGHT;
    COLORREF red = RGB(255, 0, 0);
    ASSERT_TRUE(TavSetSysColors(1, &idx, &red));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), red);
    EXPECT_EQ(Got(h, WM_SYSCOLORCHANGE).size(), 1u);
}

TEST_F(SettingsTest, ResolutionScalesMetricsAndFonts) {
    HWND h = Top(100, 100, 200, 100);
    Log().clear();
    // 144 dots per inch is 1.5 times the default 96, the factor behind the sizes below.
    TavSetScreen(0, 0, 0, 144);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 26);  // 17 * 1.5, rounded
    // 16 * 1.5 = 24, while the border below stays at one pixel instead of growing to 1.5.
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 24);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
    // The font height scales too and keeps its sign: -12 * 1.5 = -18.
    EXPECT_EQ(ncm.lfMessageFont.lfHeight, -18);
    EXPECT_EQ(Got(h, WM_SETTINGCHANGE).size(), 1u);
    // A new size tells the windows with WM_DISPLAYCHANGE.
    Log().clear();
    TavSetScreen(1280, 800, 0, 0);
    auto dc = Got(h, WM_DISPLAYCHANGE);
    ASSERT_EQ(dc.size(), 1u);
    // The new width is in the low word of lParam and the height in the high word.
    EXPECT_EQ(LOWORD(dc[0].lParam), 1280);
    EXPECT_EQ(HIWORD(dc[0].lParam), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    RECT wa;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    // The work area is derived anew from the new size, again without the bottom 40 pixels: 800 -
    // 40 = 760.
    EXPECT_EQ(wa, (RECT{0, 0, 1280, 760}));
}

}  // namespace
