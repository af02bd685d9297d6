// A button on an auto-hide toolbar that stands for one hidden docking bar:
// it sizes itself from the bar's icon and title, draws as a tab through the
// look and slides its bar out or in.
#pragma once

#include "core/cstring.h"
#include "core/geometry.h"
#include "core/object.h"
#include "gdi/wingdi.h"

class CDC;
class CRuzaAutoHideToolBar;
class CRuzaDockBarRow;
class CRuzaDockingControlBar;

class CRuzaAutoHideButton : public CObject {
    DECLARE_DYNCREATE(CRuzaAutoHideButton)
public:
    CRuzaAutoHideButton();
    ~CRuzaAutoHideButton() override = default;

    // The virtual operations keep the order of their slots.
    // Stores the three, tells the bar its toolbar and button, takes its
    // size and shows; TRUE.
    virtual BOOL Create(CRuzaAutoHideToolBar* toolbar, CRuzaDockingControlBar* bar, DWORD alignment);
    virtual void ShowButton(BOOL show) { m_bVisible = show; }
    virtual BOOL IsVisible() const { return m_bVisible; }
    virtual void HighlightButton(BOOL highlight) { m_bHighlighted = highlight; }
    virtual BOOL IsHighlighted() const { return m_bHighlighted; }
    // Draws the tab (and, for a toolbar inside a group, the tab behind it),
    // then the bar's icon and, when its toolbar is active in the group, the
    // title.
    virtual void OnDraw(CDC* pDC);
    virtual void OnFillBackground(CDC* pDC, CRect rect);
    virtual void OnDrawBorder(CDC* pDC, CRect rect, CRect rectBorderSize);
    // The bar leaves auto-hide mode, joining firstInGroup as a tab when given.
    virtual void UnSetAutoHideMode(CRuzaDockingControlBar* firstInGroup);
    // The title's extent; 0 along the button for an inactive group member.
    virtual CSize GetTextSize() const;

    // The button's size; unless ignoreRow it is at least as thick as the
    // row's thickest bar.
    CSize GetSize(BOOL ignoreRow = FALSE) const;
    // Slides the bar out (show) or in when it is not there yet, then makes
    // the toolbar active (show) or inactive in its group.
    void ShowAttachedWindow(BOOL show);
    BOOL IsHorizontal() const;
    CRuzaDockingControlBar* GetAutoHideWindow() const { return m_pAutoHideWindow; }
    CRuzaAutoHideToolBar* GetParentToolBar() const { return m_pParentBar; }
    DWORD GetAlignment() const { return m_dwAlignment; }
    const CRect& GetRect() const { return m_rect; }
    // The look's extra thickness, scaled with the screen.
    static int GetExtraSize();

    // What OnDraw reads of the bar once: its title and icon, and the
    // button's size from them.
    struct PaintInputs {
        CString title;
        HICON icon = NULL;
        CSize size;
    };
    void ReadPaintInputs(PaintInputs& inputs) const;
    // While set, OnDraw takes these instead of reading them again (the
    // toolbar's paint reads them first); NULL to read again.
    void UsePaintInputs(const PaintInputs* inputs) { m_pPaintInputs = inputs; }

    static constexpr int kBorderSize = 1;
    static constexpr int kMarginSize = 2;
    static constexpr int kTextMargin = 2;
    static constexpr int kGroupTextMargin = 10;

    // Grouped buttons overlap and only the active one shows its title;
    // set again by every new look.
    static BOOL m_bCompactGroup;

    // The rectangle, edge and bar stay open to the looks' tests, which
    // draw buttons that sit on no toolbar.
    CRect m_rect;  // toolbar client coordinates
private:
    BOOL m_bReserved1;
public:
    DWORD m_dwAlignment;  // CBRS_ALIGN_* of the bar's edge
private:
    int m_nReserved2;
    BOOL m_bVisible;
    BOOL m_bHighlighted;
    CRuzaAutoHideToolBar* m_pParentBar;
public:
    CRuzaDockingControlBar* m_pAutoHideWindow;

private:
    // The title last measured, in the font it was measured in, and its
    // extent: every paint asks for the size, and measuring takes a window
    // DC. A title or font that differs is measured again.
    mutable CString m_strMeasured;
    mutable LOGFONT m_lfMeasured;
    mutable CSize m_sizeMeasured;
    mutable BOOL m_bMeasured;

    // The row's thickest visible bar (GetMaxBarThickness), kept for the
    // row's bars and extra space it was found with while no auto-hide
    // toolbar changed its size or visibility since.
    int RowThickness(const CRuzaDockBarRow* row) const;
    struct RowKept {
        const CRuzaDockBarRow* row = nullptr;
        unsigned serial = 0;
        INT_PTR count = 0;
        ULONG_PTR bars = 0;  // the bars' addresses summed
        int extra = 0;
        UINT stamp = 0;
        int thickness = 0;
        BOOL kept = FALSE;
    };
    mutable RowKept m_rowKept;
    // While OnDraw runs: the bar's title and icon it read once, which the
    // size it asks for uses too; none otherwise.
    struct PaintRead {
        const CString* title;
        HICON icon;
    };
    mutable const PaintRead* m_pPaintRead = nullptr;
    const PaintInputs* m_pPaintInputs = nullptr;
    HICON BarIcon() const;
};
