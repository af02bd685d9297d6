// The base of every visual manager: it binds the theme library at run time,
// keeps one theme handle per window class the looks draw with, and draws a
// few standard elements with the current theme. Every drawing operation
// answers FALSE when its theme is not available, and the caller then draws
// the element itself.
#pragma once

#include "core/geometry.h"
#include "core/object.h"
#include "gdi/afxgdi.h"
#include "user/uxtheme.h"

class CWnd;
class CRuzaButton;
class CRuzaControlRenderer;
class CRuzaStatusBar;

class CRuzaWinXPThemeManager : public CObject {
    DECLARE_DYNAMIC(CRuzaWinXPThemeManager)
public:
    // Entry points of the theme library.
    typedef PFN_OpenThemeData OPENTHEMEDATA;
    typedef PFN_CloseThemeData CLOSETHEMEDATA;
    typedef PFN_DrawThemeBackground DRAWTHEMEBACKGROUND;
    typedef PFN_GetThemeColor GETTHEMECOLOR;
    typedef PFN_GetThemeSysColor GETTHEMESYSCOLOR;
    typedef PFN_GetCurrentThemeName GETCURRENTTHEMENAME;
    typedef PFN_GetWindowTheme GETWINDOWTHEME;
    typedef PFN_GetThemePartSize GETTHEMEPARTSIZE;

    // The scheme of the current Windows theme.
    enum WinXpTheme {
        WinXpTheme_None = -1,
        WinXpTheme_NonStandard = 0,
        WinXpTheme_Blue = 1,
        WinXpTheme_Olive = 2,
        WinXpTheme_Silver = 3
    };

    CRuzaWinXPThemeManager();
    ~CRuzaWinXPThemeManager() override;

    // Closes every handle and opens them again for the main window.
    void OpenThemes();
    void CloseThemeHandle(HTHEME* theme);
    void CleanUpThemes();

    virtual BOOL DrawCaptionButtonGlass(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, BOOL active);
    // The state argument is not used: the state comes from the button.
    virtual BOOL DrawPushButton(CDC* pDC, CRect rect, CRuzaButton* button, UINT state);
    virtual BOOL DrawStatusBarProgress(CDC* pDC, CRuzaStatusBar* bar, CRect rect, int range, int position,
                                       COLORREF clrBar, COLORREF clrBarEnd, COLORREF clrText, BOOL showPercent);
    virtual BOOL DrawComboDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted);
    virtual BOOL DrawComboBorder(CDC* pDC, CRect rect, BOOL disabled, BOOL highlighted, BOOL droppedDown);
    // Always fills: with the theme, else with the bar face.
    virtual void DrawRebarBackground(CDC* pDC, CWnd* bar, CRect rect);
    // check: 0 unchecked, 1 checked, 2 indeterminate (clamped).
    virtual BOOL DrawCheckBox(CDC* pDC, CRect rect, BOOL highlighted, int check, BOOL enabled, BOOL pressed);
    virtual BOOL DrawRadioButton(CDC* pDC, CRect rect, BOOL highlighted, BOOL checked, BOOL enabled, BOOL pressed);
    virtual BOOL DrawProgressBar(CDC* pDC, CRect rectBar, CRect rectFill, BOOL marquee, BOOL vertical, int position,
                                 int minimum, int maximum);
    virtual WinXpTheme GetWinXPColorScheme();

    // Theme handles, NULL when no theme is in force; the looks read them.
    HTHEME m_hThemeWindow;
    HTHEME m_hThemeToolBar;
    HTHEME m_hThemeRebar;
    HTHEME m_hThemeButton;
    HTHEME m_hThemeStatusBar;
    HTHEME m_hThemeComboBox;
    HTHEME m_hThemeProgress;
    HTHEME m_hThemeHeader;
    HTHEME m_hThemeScrollBar;
    HTHEME m_hThemeExplorerBar;
    HTHEME m_hThemeTree;
    HTHEME m_hThemeStartPanel;
    HTHEME m_hThemeTaskBand;
    HTHEME m_hThemeTaskBar;
    HTHEME m_hThemeSpin;
    HTHEME m_hThemeTab;
    HTHEME m_hThemeToolTip;
    HTHEME m_hThemeTrack;
    HTHEME m_hThemeMenu;
    HTHEME m_hThemeNavigation;

    HMODULE m_hThemeDLL;
    OPENTHEMEDATA m_pfOpenThemeData;
    CLOSETHEMEDATA m_pfCloseThemeData;
    DRAWTHEMEBACKGROUND m_pfDrawThemeBackground;
    GETTHEMECOLOR m_pfGetThemeColor;
    GETTHEMESYSCOLOR m_pfGetThemeSysColor;
    GETCURRENTTHEMENAME m_pfGetCurrentThemeName;
    GETWINDOWTHEME m_pfGetWindowTheme;
    GETTHEMEPARTSIZE m_pfGetThemePartSize;

protected:
    // Late-bound calls that answer a failure when the entry point is
    // missing.
    BOOL DrawThemeBackgroundSafe(HTHEME theme, CDC* pDC, int part, int state, const RECT* rect,
                                 const RECT* clip = NULL) const;
    BOOL GetThemeColorSafe(HTHEME theme, int part, int state, int property, COLORREF& clr) const;
    HTHEME GetWindowThemeSafe(HWND hwnd) const;

    CRuzaControlRenderer* m_pCaptionButtonRenderer;

private:
    HTHEME OpenTheme(HWND owner, LPCWSTR className) const;
};
