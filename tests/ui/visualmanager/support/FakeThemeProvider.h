// A theme module for tests: registered under the theme library's name, it
// records every call (class, part, state, property) and answers scripted
// colours, theme names and window themes, so that the themed branches of
// the looks can be tested. Drawing fills the rectangle (clipped) with a
// colour made from part and state, so probes can tell which part was drawn.
#pragma once

#include "core/cstring.h"
#include "user/uxtheme.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class FakeThemeProvider {
public:
    struct Call {
        std::string function;  // "OpenThemeData", "DrawThemeBackground", ...
        std::wstring themeClass;
        int part = 0;
        int state = 0;
        int property = 0;
        RECT rect = {};
        BOOL hasClip = FALSE;
        RECT clip = {};
    };

    // Registers the module's exports (once per process) and resets the
    // script: every class opens, no colours, the theme name "Luna" with
    // "NormalColor".
    static FakeThemeProvider& Install();
    static FakeThemeProvider& Get();

    void Reset();
    // Classes that OpenThemeData refuses (NULL handle).
    void RefuseClass(const std::wstring& themeClass) { m_refused.insert(themeClass); }
    // Every OpenThemeData answers NULL while set.
    void SetThemesOff(BOOL off) { m_themesOff = off; }
    void SetColor(const std::wstring& themeClass, int part, int state, int property, COLORREF color);
    void SetThemeName(const std::wstring& file, const std::wstring& color) {
        m_themeFile = file;
        m_colorName = color;
        m_nameFails = FALSE;
    }
    void SetThemeNameFails() { m_nameFails = TRUE; }
    void SetWindowTheme(HWND hwnd, const std::wstring& themeClass) { m_windowThemes[hwnd] = themeClass; }

    // The colour DrawThemeBackground fills with for a part and state.
    static COLORREF FillColor(int part, int state) { return RGB(16 + part * 8, 32 + state * 8, 200); }

    const std::vector<Call>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    // Calls of one function, in order.
    std::vector<Call> CallsOf(const std::string& function) const;
    std::wstring ClassOf(HTHEME theme) const;
    int OpenHandles() const { return (int)m_open.size(); }

private:
    FakeThemeProvider() { Reset(); }

    static HTHEME WINAPI OpenThemeData(HWND hwnd, LPCWSTR classList);
    static HRESULT WINAPI CloseThemeData(HTHEME theme);
    static HRESULT WINAPI DrawThemeBackground(HTHEME theme, HDC hdc, int part, int state, const RECT* rect,
                                              const RECT* clip);
    static HRESULT WINAPI GetThemeColor(HTHEME theme, int part, int state, int propId, COLORREF* color);
    static COLORREF WINAPI GetThemeSysColor(HTHEME theme, int colorId);
    static HRESULT WINAPI GetCurrentThemeName(LPWSTR file, int maxFile, LPWSTR color, int maxColor, LPWSTR size,
                                              int maxSize);
    static HTHEME WINAPI GetWindowTheme(HWND hwnd);
    static HRESULT WINAPI GetThemePartSize(HTHEME theme, HDC hdc, int part, int state, const RECT* rect,
                                           THEMESIZE kind, SIZE* size);

    HTHEME HandleFor(const std::wstring& themeClass);

    std::vector<Call> m_calls;
    std::set<std::wstring> m_refused;
    BOOL m_themesOff = FALSE;
    std::map<std::tuple<std::wstring, int, int, int>, COLORREF> m_colors;
    std::wstring m_themeFile;
    std::wstring m_colorName;
    BOOL m_nameFails = FALSE;
    std::map<HWND, std::wstring> m_windowThemes;
    std::map<HTHEME, std::wstring> m_open;
    std::map<std::wstring, HTHEME> m_handles;
    ULONG_PTR m_nextHandle = 0x7E000;
};
