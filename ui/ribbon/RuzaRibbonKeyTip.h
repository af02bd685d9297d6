// The small window that shows the key-tip keys of a ribbon element (or of
// its menu part) while the ribbon bar is in key-tip mode: an owner-less
// topmost popup that never takes the focus, kept inside the monitor's work
// area, half transparent for a disabled element when the look asks.
#pragma once

#include "afx/afx.h"

class CRuzaBaseRibbonElement;

class CRuzaRibbonKeyTip : public CWnd {
    DECLARE_DYNAMIC(CRuzaRibbonKeyTip)
public:
    CRuzaRibbonKeyTip(CRuzaBaseRibbonElement* pElement, BOOL bIsMenu);
    ~CRuzaRibbonKeyTip() override;

    CRuzaBaseRibbonElement* GetElement() const { return m_pElement; }
    BOOL IsMenuKey() const { return m_bIsMenu; }
    // The keys the key tip shows, upper-cased.
    CString GetKeys() const;
    // Creates, places and shows the window; FALSE when the element has no
    // window or no key-tip rectangle, or the window cannot be made.
    // `measure` (with the regular font selected) serves a run of key tips;
    // without it the key tip makes its own.
    BOOL Show(BOOL reposition, CDC* measure = NULL);
    void Hide();
    void UpdateShadows();
    const CRect& GetScreenRect() const { return m_rect; }
    // The window the element is drawn in when the key tip was made: a key
    // tip of a closed popup's element is dropped without touching it.
    void SetOwnerWnd(HWND owner) { m_hwndOwner = owner; }
    HWND GetOwnerWnd() const { return m_hwndOwner; }
    // FALSE once the window the element was drawn in is gone.
    BOOL IsElementAlive() const;

protected:
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CRuzaBaseRibbonElement* m_pElement;
    CRect m_rect;
    BOOL m_bIsMenu;
    HWND m_hwndOwner = NULL;
};
