// Wrappers of the "Button" and "Static" window classes. The classes
// themselves live in platform_controls: programs that create these
// controls link it and call TavRegisterControlClasses() first.
#pragma once

#include "afx/defs.h"
#include "afx/wnd.h"

// Creates Button and Static child windows and turns the calls on them into window messages. Check
// state, style and images live in the window; neither class adds a data member. Create therefore
// has to succeed before a getter or setter can reach a control.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(L"Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
    }
    UINT GetState() const { return (UINT)SendMessage(BM_GETSTATE); }
    // Changes only the pushed look; the check mark is set separately through SetCheck.
    void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, (WPARAM)bHighlight); }
    int GetCheck() const { return (int)SendMessage(BM_GETCHECK); }
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, (WPARAM)nCheck); }
    // Keeps the low 16 bits, where the button's own styles sit: 0x50010003 gives 0x0003, without
    // WS_CHILD, WS_VISIBLE and WS_TABSTOP.
    UINT GetButtonStyle() const { return (UINT)GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, (LPARAM)bRedraw); }
    HICON SetIcon(HICON hIcon) { return (HICON)SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon); }
    HICON GetIcon() const { return (HICON)SendMessage(BM_GETIMAGE, IMAGE_ICON); }
    // Answers the bitmap shown before, so the caller can release it if it owns it.
    HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)SendMessage(BM_GETIMAGE, IMAGE_BITMAP); }

    // Owner-drawn buttons draw here; the parent's WM_DRAWITEM comes back to the button.
    void DrawItem(tagDRAWITEMSTRUCT* lpDrawItemStruct) override {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() = default;
    // Labels that share the default id 0xffff cannot be told apart by id; pass a distinct one to
    // look a label up.
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff) {
        return CWnd::Create(L"Static", lpszText, dwStyle, rect, pParentWnd, nID);
    }
    HICON SetIcon(HICON hIcon) { return (HICON)SendMessage(STM_SETICON, (WPARAM)hIcon); }
    HICON GetIcon() const { return (HICON)SendMessage(STM_GETICON); }
    // STM_SETIMAGE takes the image type in wParam and the handle in lParam, whereas STM_SETICON
    // takes its handle in wParam.
    HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)SendMessage(STM_GETIMAGE, IMAGE_BITMAP); }

    // Draws nothing by default; an owner-drawn static needs a derived class that overrides this.
    void DrawItem(tagDRAWITEMSTRUCT* lpDrawItemStruct) override {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
