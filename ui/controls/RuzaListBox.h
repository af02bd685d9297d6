// The layer's list box: every item painted in one pass (through the visual
// manager in the manager's look), with hot tracking, caption items that
// cannot be selected, item images, optional check boxes and pin buttons,
// disabled items, tab stops and a page-list look for property sheets.
#pragma once

#include "afx/lbcombo.h"
#include "core/collections.h"
#include "ui/controls/RuzaListBoxItemInfo.h"

// Sent to the owner when an item's pin is clicked: wParam the control id,
// lParam the item index. The answer is not read.
extern const UINT RUZA_ON_CLICK_LISTBOX_PIN;

class CRuzaListBox : public CListBox {
    DECLARE_DYNAMIC(CRuzaListBox)
public:
    CRuzaListBox();
    ~CRuzaListBox() override;

    // ---- overridable steps, in this order
    // The item's check state; the plain list box has none.
    virtual int GetCheck(int nIndex) const;
    virtual void OnClickPin(int nIndex);
    // A click released on an item outside its pin.
    virtual void OnClickItem(int nIndex);
    // Enter while the list has the focus; TRUE swallows the key.
    virtual BOOL OnReturnKey();
    virtual int GetItemMinHeight();
    // Check box, image and text of one item.
    virtual void OnDrawItemContent(CDC* pDC, CRect rect, int nIndex);
    // One line of item text; answers its height.
    virtual int DrawItemText(CDC* pDC, int xOrigin, CRect rect, int nIndex, const CString& text, UINT nFormat);

    // ---- images, captions, pins, enabled items
    // The images of the items; the item height grows to fit them with the
    // spacing above and below. FALSE for a handle that is no image list.
    BOOL SetImageList(HIMAGELIST hImageList, int nVertSpacing = 2);
    void AddCaption(LPCTSTR lpszCaption);
    void AddSeparator() { AddCaption(L""); }
    BOOL IsCaptionItem(int nIndex) const;
    // Every caption counts, also one with text.
    BOOL IsSeparatorItem(int nIndex) const { return IsCaptionItem(nIndex); }
    BOOL HasCaptions() const { return !m_lstCaptionIndexes.IsEmpty(); }
    void EnablePinButtons(BOOL bEnable = TRUE);
    BOOL HasPinButtons() const { return m_bHasPins; }
    void SetItemPinned(int nIndex, BOOL bPinned = TRUE, BOOL bRedraw = FALSE);
    BOOL IsItemPinned(int nIndex) const;
    void ResetPins();
    void SetItemImageIndex(int nIndex, int nImage);
    int GetItemImageIndex(int nIndex) const;
    void EnableItem(int nIndex, BOOL bEnable = TRUE, BOOL bRedraw = FALSE);
    BOOL IsItemEnabled(int nIndex) const;
    // The item under a client point (-1 for none, a caption or LBS_NOSEL);
    // whether the point is on its pin or its check box.
    int HitTest(CPoint point, BOOL* pbPin = nullptr, BOOL* pbCheck = nullptr);
    // The item's record, made when missing; NULL for a bad index.
    CRuzaListBoxItemInfo* GetItemInfo(int nIndex);
    // The record without making one.
    CRuzaListBoxItemInfo* FindItemInfo(int nIndex) const;

    // ---- painting
    void DoPaint(CDC* pDC);
    int TabStopToPixels(int nDialogUnits);

    int GetHotItem() const { return m_nHotItem; }
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }
    BOOL IsBackstageMode() const { return m_bBackstageMode; }
    // Asks for a mark beside the selected items in backstage mode; off
    // until the application turns it on.
    void EnableBackstageSelectionMark(BOOL enable = TRUE) { m_bBackstageSelectionMark = enable; }
    BOOL IsBackstageSelectionMark() const { return m_bBackstageSelectionMark; }
    BOOL IsOnGlass() const { return m_bOnGlass; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override;

    // Taller items and, in backstage mode, the property sheet's page
    // background and a separator line at the right: the sheet's page list.
    BOOL m_bPropertySheetNavigator;

protected:
    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(CDC* pDC, UINT nFlags);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnNcPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnSelchange();
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLBAddString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLBInsertString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLBGetItemData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLBSetItemData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLBSetTabStops(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLBDeleteString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLBResetContent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlBackstageMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The pin area is the pin glyph and this much room.
    static constexpr int kPinAreaExtra = 10;

    // Where an item of this rectangle draws its check box and its text.
    CRect GetCheckBoxRect(CRect rect) const;
    CRect GetItemTextRect(CRect rect, int nIndex) const;
    // The scaled margin and the text height of the item height rule.
    int GetMargin() const;
    int GetTextHeight() const;
    void RedrawItem(int nIndex);
    // Caption indexes at or after from move by the given count.
    void ShiftCaptionIndexes(int from, int by);
    void RedrawAll();
    // Re-applies the fixed item height when the style asks for one.
    void ApplyFixedItemHeight();
    BOOL IsFixedWithStrings() const;
    // Adds or inserts through the default procedure, with a record for the
    // owner's data when the list keeps no strings.
    LRESULT AddOrInsert(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL m_bOnGlass;
    BOOL m_bVisualManagerStyle;
    int m_nHotItem;
    int m_nPressedItem;
    BOOL m_bTracked;
    HIMAGELIST m_hImageList;
    CSize m_sizeImage;
    BOOL m_bBackstageMode;
    BOOL m_bBackstageSelectionMark = FALSE;
    BOOL m_bIsPinHighlighted;
    BOOL m_bHasPins;
    BOOL m_bIsCheckHighlighted;
    BOOL m_bHasCheckBoxes;
    HFONT m_hFont;
    int m_nTextHeight;  // -1: the system data's text height
    BOOL m_bInAddingCaption;
    CList<int, int> m_lstCaptionIndexes;
    CArray<DWORD, DWORD> m_arTabStops;  // dialog units

private:
    // Painting steps of DoPaint.
    void PaintItem(CDC* pDC, int nIndex, CRect rect, COLORREF clrListText, const CArray<int, int>& selection,
                   BOOL& bFocusDrawn);
    void DrawPin(CDC* pDC, int nIndex, const CRect& rectPin, BOOL bDisabled);
    void DrawCaptionLine(CDC* pDC, const CRect& rectText, int nTextHeight);
};
