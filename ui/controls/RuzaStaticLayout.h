// The default dialog layout: every anchored child moves and grows by a
// percentage of the change of its host's size, in x and y on their own.
#pragma once

#include "ui/controls/RuzaControlsLayout.h"

class CRuzaStaticLayout : public CRuzaControlsLayout {
    DECLARE_DYNCREATE(CRuzaStaticLayout)
public:
    // Move and size types.
    enum : int { e_None = 0, e_Horz = 1, e_Vert = 2, e_Both = 3 };

    // One anchored child. The base values are the place and size the child
    // would have in a layout area of size 0; they keep their fractions.
    struct XWndItem {
        HWND m_hWnd = NULL;
        double m_dblBaseX = 0;
        double m_dblBaseY = 0;
        double m_dblBaseWidth = 0;
        double m_dblBaseHeight = 0;
        int m_nMoveType = e_None;
        int m_nSizeType = e_None;
        CSize m_szMovePercent{100, 100};
        CSize m_szSizePercent{100, 100};
    };

    CRuzaStaticLayout() = default;
    ~CRuzaStaticLayout() override = default;

    BOOL Create(CWnd* host) override;
    void AdjustLayout() override;

    BOOL AddAnchorById(UINT id, int moveType, int sizeType, const CSize& movePercent = CSize(100, 100),
                       const CSize& sizePercent = CSize(100, 100));
    // FALSE unless hwnd is a window below the host (at any depth) that has
    // no anchor yet and the host has a layout area to anchor it in.
    BOOL AddAnchor(HWND hwnd, int moveType, int sizeType, const CSize& movePercent = CSize(100, 100),
                   const CSize& sizePercent = CSize(100, 100));
    BOOL AddAnchorItem(HWND hwnd, int moveType, int sizeType, const CSize& movePercent, const CSize& sizePercent);
    BOOL FindItem(HWND hwnd, XWndItem& item) const;
    INT_PTR GetItemCount() const { return m_lstItems.GetCount(); }

protected:
    // A drop-down combo box never grows in height.
    virtual void CorrectItem(XWndItem& item);
    // Computes the item's base rectangle; FALSE while the layout area is
    // all zero.
    virtual BOOL PrepareItem(XWndItem& item);
    // The child's rectangle in the host's client coordinates.
    virtual CRect GetItemRect(XWndItem& item);
    // The child's rectangle for the current host, with SWP_NOMOVE and
    // SWP_NOSIZE when it keeps its place or size.
    virtual UINT CalcItemRect(XWndItem& item, CRect& rect);

private:
    CList<XWndItem> m_lstItems;
};
