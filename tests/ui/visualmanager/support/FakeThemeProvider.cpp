/*
 * Answers the theme calls of code under test from one shared provider. The registered functions
 * are static members that reach the instance through Get, and each appends its Call before it
 * answers, so refused and failing calls are logged too. OpenThemeData maps the handle to its class
 * in m_open, which lets later calls that pass just the handle be logged by class name. Install
 * clears the script, so a test sets its colours, refusals and names afterwards.
 */
#include "FakeThemeProvider.h"

#include "core/module.h"
#include "gdi/afxgdi.h"

FakeThemeProvider& FakeThemeProvider::Get() {
    static FakeThemeProvider provider;
    return provider;
}

FakeThemeProvider& FakeThemeProvider::Install() {
    // The initialiser of a function-local static runs once per process, so a second Install skips
    // registration and only resets.
    static const bool registered = [] {
        TavRegisterExport(TAV_THEME_MODULE, "OpenThemeData", (void*)&OpenThemeData);
        TavRegisterExport(TAV_THEME_MODULE, "CloseThemeData", (void*)&CloseThemeData);
        TavRegisterExport(TAV_THEME_MODULE, "DrawThemeBackground", (void*)&DrawThemeBackground);
        TavRegisterExport(TAV_THEME_MODULE, "GetThemeColor", (void*)&GetThemeColor);
        TavRegisterExport(TAV_THEME_MODULE, "GetThemeSysColor", (void*)&GetThemeSysColor);
        TavRegisterExport(TAV_THEME_MODULE, "GetCurrentThemeName", (void*)&GetCurrentThemeName);
        TavRegisterExport(TAV_THEME_MODULE, "GetWindowTheme", (void*)&GetWindowTheme);
        TavRegisterExport(TAV_THEME_MODULE, "GetThemePartSize", (void*)&GetThemePartSize);
        return true;
    }();
    (void)registered;
    Get().Reset();
    return Get();
}

// Leaves m_open, m_handles and m_nextHandle alone: a handle opened before a reset still resolves
// to its class and counts in OpenHandles.
void FakeThemeProvider::Reset() {
    m_calls.clear();
    m_refused.clear();
    m_themesOff = FALSE;
    m_colors.clear();
    m_themeFile = L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles";
    m_colorName = L"NormalColor";
    m_nameFails = FALSE;
    m_windowThemes.clear();
}

void FakeThemeProvider::SetColor(const std::wstring& themeClass, int part, int state, int property, COLORREF color) {
    m_colors[{themeClass, part, state, property}] = color;
}

std::vector<FakeThemeProvider::Call> FakeThemeProvider::CallsOf(const std::string& function) const {
    std::vector<Call> calls;
    for (const Call& call : m_calls) {
        if (call.function == function) {
            calls.push_back(call);
        }
    }
    return calls;
}

std::wstring FakeThemeProvider::ClassOf(HTHEME theme) const {
    auto it = m_open.find(theme);
    return it != m_open.end() ? it->second : std::wstring();
}

// A class keeps one handle for the provider's lifetime: the first class gets 0x7E010, the second
// 0x7E020. Opening a class twice yields equal handles and a single m_open entry.
HTHEME FakeThemeProvider::HandleFor(const std::wstring& themeClass) {
    auto it = m_handles.find(themeClass);
    if (it != m_handles.end()) {
        return it->second;
    }
    HTHEME theme = (HTHEME)(m_nextHandle += 0x10);
    m_handles[themeClass] = theme;
    return theme;
}

HTHEME WINAPI FakeThemeProvider::OpenThemeData(HWND, LPCWSTR classList) {
    FakeThemeProvider& self = Get();
    Call call;
    call.function = "OpenThemeData";
    // The list is kept whole as one name, so RefuseClass and SetColor match it only with exactly
    // the same text.
    call.themeClass = classList != NULL ? classList : L"";
    self.m_calls.push_back(call);
    if (self.m_themesOff || self.m_refused.count(call.themeClass) != 0) {
        return NULL;
    }
    HTHEME theme = self.HandleFor(call.themeClass);
    self.m_open[theme] = call.themeClass;
    return theme;
}

HRESULT WINAPI FakeThemeProvider::CloseThemeData(HTHEME theme) {
    FakeThemeProvider& self = Get();
    Call call;
    call.function = "CloseThemeData";
    // Looked up before the erase below, after which the handle resolves to an empty name.
    call.themeClass = self.ClassOf(theme);
    self.m_calls.push_back(call);
    self.m_open.erase(theme);
    return S_OK;
}

HRESULT WINAPI FakeThemeProvider::DrawThemeBackground(HTHEME theme, HDC hdc, int part, int state, const RECT* rect,
                                                      const RECT* clip) {
    FakeThemeProvider& self = Get();
    Call call;
    call.function = "DrawThemeBackground";
    call.themeClass = self.ClassOf(theme);
    call.part = part;
    call.state = state;
    if (rect != NULL) {
        call.rect = *rect;
    }
    if (clip != NULL) {
        call.hasClip = TRUE;
        call.clip = *clip;
    }
    self.m_calls.push_back(call);
    if (rect != NULL) {
        RECT fill = *rect;
        // Without an overlap IntersectRect returns zero and nothing is painted. Rect 0,0,10,10
        // with clip 5,5,20,20 fills 5,5,10,10.
        if (clip != NULL && !::IntersectRect(&fill, rect, clip)) {
            return S_OK;
        }
        // Part 1 in state 2 paints RGB(24, 48, 200). Colours stay distinct for parts 0 to 29 and
        // states 0 to 27; beyond that a channel passes 255.
        HBRUSH brush = ::CreateSolidBrush(FillColor(part, state));
        ::FillRect(hdc, &fill, brush);
        ::DeleteObject(brush);
    }
    return S_OK;
}

HRESULT WINAPI FakeThemeProvider::GetThemeColor(HTHEME theme, int part, int state, int propId, COLORREF* color) {
    FakeThemeProvider& self = Get();
    Call call;
    call.function = "GetThemeColor";
    call.themeClass = self.ClassOf(theme);
    call.part = part;
    call.state = state;
    call.property = propId;
    self.m_calls.push_back(call);
    // Class, part, state and property must all match, with no fallback to another state. A miss
    // leaves the caller's colour unwritten.
    auto it = self.m_colors.find({call.themeClass, part, state, propId});
    if (it == self.m_colors.end()) {
        return E_FAIL;
    }
    *color = it->second;
    return S_OK;
}

COLORREF WINAPI FakeThemeProvider::GetThemeSysColor(HTHEME theme, int colorId) {
    FakeThemeProvider& self = Get();
    Call call;
    call.function = "GetThemeSysColor";
    call.themeClass = self.ClassOf(theme);
    call.property = colorId;
    self.m_calls.push_back(call);
    return ::GetSysColor(colorId);
}

HRESULT WINAPI FakeThemeProvider::GetCurrentThemeName(LPWSTR file, int maxFile, LPWSTR color, int maxColor, LPWSTR,
                                                      int) {
    FakeThemeProvider& self = Get();
    Call call;
    call.function = "GetCurrentThemeName";
    self.m_calls.push_back(call);
    if (self.m_nameFails) {
        return E_FAIL;
    }
    // The limit includes the terminator, so a maxFile of 5 cuts the default path to "C:\W". A NULL
    // or zero-sized buffer is skipped and the call still succeeds.
    if (file != NULL && maxFile > 0) {
        ::lstrcpynW(file, self.m_themeFile.c_str(), maxFile);
    }
    if (color != NULL && maxColor > 0) {
        ::lstrcpynW(color, self.m_colorName.c_str(), maxColor);
    }
    return S_OK;
}

HTHEME WINAPI FakeThemeProvider::GetWindowTheme(HWND hwnd) {
    FakeThemeProvider& self = Get();
    Call call;
    call.function = "GetWindowTheme";
    self.m_calls.push_back(call);
    auto it = self.m_windowThemes.find(hwnd);
    // The handle isn't entered in m_open, so later calls log its class only if OpenThemeData
    // opened that class too.
    return it != self.m_windowThemes.end() ? self.HandleFor(it->second) : NULL;
}

HRESULT WINAPI FakeThemeProvider::GetThemePartSize(HTHEME theme, HDC, int part, int state, const RECT*, THEMESIZE,
                                                   SIZE* size) {
    FakeThemeProvider& self = Get();
    Call call;
    call.function = "GetThemePartSize";
    call.themeClass = self.ClassOf(theme);
    call.part = part;
    call.state = state;
    self.m_calls.push_back(call);
    // The size is the same for every class, part and state; the caller must pass a valid pointer.
    size->cx = 13;
    size->cy = 13;
    return S_OK;
}
