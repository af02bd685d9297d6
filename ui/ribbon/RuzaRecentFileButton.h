// One entry of the recent files list: the file's numbered name, its full
// path as the tooltip, and a pin at its right when pins are shown.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRecentFileButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRecentFileButton)
public:
    // The command of a pinned entry: it opens its path itself.
    static constexpr UINT kPinnedCommand = (UINT)-2;

    CRuzaRecentFileButton() = default;
    CRuzaRecentFileButton(UINT id, LPCTSTR text, LPCTSTR path, BOOL showPin, BOOL pinned);
    ~CRuzaRecentFileButton() override = default;

    BOOL IsPinShown() const { return m_bShowPin; }
    BOOL IsPinned() const { return m_bIsPinned; }
    CString GetPath() const { return m_strToolTip; }

    // ---- overrides, in slot order
    CString GetToolTipText() const override;
    BOOL IsDroppedDown() const override { return FALSE; }
    CSize GetRegularSize(CDC* pDC) override;
    BOOL ReservesMenuArrowSpace() const override { return m_bShowPin; }
    BOOL CanBeAddedToQuickAccessToolBar() const override { return FALSE; }
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    void OnLButtonDown(CPoint point) override;
    void OnLButtonUp(CPoint point) override;
    int GetDropDownImageWidth() const override;
    int DoDrawText(CDC* pDC, const CString& strText, CRect rectText, UINT uiDTFlags,
                   COLORREF clrText = (COLORREF)-1) override;
    COLORREF OnFillBackground(CDC* pDC) override;
    void OnDrawBorder(CDC* pDC) override;
    void OnDrawMenuArrow(CDC* pDC, const CRect& rectMenuArrow) override;
    // A pinned entry opens its path instead of sending a command.
    BOOL NotifyCommand(BOOL bPost = FALSE) override;

private:
    BOOL InPin(CPoint point) const { return m_bShowPin && GetMenuRect().PtInRect(point); }

    BOOL m_bShowPin = FALSE;
    BOOL m_bIsPinned = FALSE;
    BOOL m_bPinOnDark = TRUE;
};
