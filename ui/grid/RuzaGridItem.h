// One cell of the grid: a variant value, its cached text, colours, an
// image, an option list, an edit mask and flags; it knows its row and its
// column and carries its rectangle after each layout.
#pragma once

#include "core/collections.h"
#include "core/core.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "core/variant.h"
#include "ui/foundation/RuzaBaseAccessibleObject.h"

class CArchive;
class CComboBox;
class CDC;
class CRuzaGridCtrl;
class CRuzaGridMergedCells;
class CRuzaGridRange;
class CRuzaGridRow;
class CRuzaSpinButtonCtrl;
class CSpinButtonCtrl;
class CWnd;

// Which sides of an item draw a grid line.
struct RUZA_GRID_ITEM_BORDERS {
    BOOL bTop;
    BOOL bBottom;
    BOOL bLeft;
    BOOL bRight;
};

class CRuzaGridItem : public CRuzaBaseAccessibleObject {
    DECLARE_SERIAL(CRuzaGridItem)
public:
    // Flag bits of m_dwItemFlags.
    static constexpr DWORD kHasList = 0x1;         // a drop-down list of m_lstChoices
    static constexpr DWORD kHasEllipsis = 0x2;     // an ellipsis button
    static constexpr DWORD kHasSpin = 0x4;         // a spin control beside the edit
    static constexpr DWORD kAlignTop = 0x10;
    static constexpr DWORD kAlignVCenter = 0x20;   // the default
    static constexpr DWORD kAlignBottom = 0x40;
    static constexpr DWORD kVertAlignMask = 0x70;
    static constexpr DWORD kMultiLine = 0x200;
    static constexpr DWORD kWordWrap = 0x400;

    CRuzaGridItem();
    // The item kinds and the application pass 0 and three NULL texts; a
    // NULL text is taken as empty. A VT_BOOL value makes the item not
    // editable.
    explicit CRuzaGridItem(const VARIANT& value, DWORD_PTR dwData = 0, LPCTSTR lpszEditMask = NULL,
                           LPCTSTR lpszEditTemplate = NULL, LPCTSTR lpszValidChars = NULL);
    ~CRuzaGridItem() override;

    // ---- direct operations

    // The cached text of the value, formatted again when stale.
    const CString& GetLabel();
    // Stores a copy of the value. An item that holds a value keeps its type
    // for life: a value of another type is ignored. An open in-place edit
    // is ended first and opened again afterwards.
    void SetValue(const VARIANT& value, BOOL bRedraw = TRUE);
    const VARIANT& GetValue() const { return m_varItemValue; }
    void EmptyValue(BOOL bRedraw = TRUE);
    // Repaints the item's rectangle in its grid window at once; an item
    // outside a grid window has nothing to repaint.
    void Redraw();
    void SetTextColor(COLORREF clr, BOOL bRedraw = TRUE);
    COLORREF GetTextColor() const { return m_clrFore; }
    void SetBackgroundColor(COLORREF clr, BOOL bRedraw = TRUE);
    COLORREF GetBackgroundColor() const { return m_clrBack; }
    void SetImage(int iImage, BOOL bRedraw = TRUE);
    int GetImage() const { return m_nImageIndex; }
    // Takes the row; an item of a row of several lines becomes multi-line,
    // word-wrapped and top-aligned.
    void SetOwnerRow(CRuzaGridRow* pRow);
    CRuzaGridRow* GetOwnerRow() const { return m_pOwnerRow; }
    // The grid of the owner row; NULL without either.
    CRuzaGridCtrl* GetOwnerList() const;
    int GetColumnId() const { return m_nColumn; }
    void Select(BOOL bSelect);
    BOOL IsSelected() const { return m_bIsSelected; }
    // The selected flag alone, without the button placement Select does.
    void SetSelected(BOOL bSelected) { m_bIsSelected = bSelected; }
    // The item under the point (the right edge belongs to the item); area 2
    // is the value area.
    CRuzaGridItem* HitTest(CPoint pt, int* pnArea = NULL);
    BOOL NeedsMultiLineEdit() const;
    BOOL IsEnabled() const { return m_bIsEnabled; }
    void Enable(BOOL bEnable = TRUE) { m_bIsEnabled = bEnable; }
    BOOL IsAllowEdit() const { return m_bEditable; }
    void AllowEdit(BOOL bAllow = TRUE) { m_bEditable = bAllow; }
    // The editor stays read-only though the item may be edited.
    BOOL IsReadOnlyEdit() const { return m_bReadOnlyEdit; }
    void SetReadOnlyEdit(BOOL bReadOnly) { m_bReadOnlyEdit = bReadOnly; }
    BOOL IsInPlaceEditing() const { return m_bEditing; }
    // The editing flag alone; the grid's edit flow sets it with the editor.
    void SetInPlaceEditing(BOOL bEditing) { m_bEditing = bEditing; }
    DWORD GetFlags() const { return m_dwItemFlags; }
    void SetFlags(DWORD dwFlags) { m_dwItemFlags = dwFlags; }
    DWORD_PTR GetData() const { return m_dwUserData; }
    void SetData(DWORD_PTR dwData) { m_dwUserData = dwData; }

    // The rectangle the last layout gave the item (GetRect of a kind may
    // answer a part of it); set directly it holds until the next layout.
    const CRect& GetItemRect() const { return m_rectItem; }
    void SetItemRect(const CRect& rect) { m_rectItem = rect; }
    const CRect& GetDropButtonRect() const { return m_rectDropButton; }
    BOOL IsDropped() const { return m_bDropped; }
    // The text was cut when the item was last drawn.
    BOOL IsTextClipped() const { return m_bTextClipped; }
    void SetTextClipped(BOOL bClipped) { m_bTextClipped = bClipped; }
    // The cached text of the value and whether it must be formatted again.
    const CString& GetDisplayText() const { return m_strDisplayText; }
    void SetDisplayText(const CString& strText) {
        m_strDisplayText = strText;
        NoteLabelsChanged();
    }
    BOOL IsTextStale() const { return m_bTextStale; }
    void SetTextStale(BOOL bStale) {
        m_bTextStale = bStale;
        NoteLabelsChanged();
    }
    // Counts every change of any item's label, of the labels' staleness and
    // of a row's items, process-wide: a copy of labels made at one count
    // stands for them while the count stays.
    static unsigned long long GetLabelGeneration() { return s_nLabelGeneration; }
    static void NoteLabelsChanged() { ++s_nLabelGeneration; }

    // The options of the drop-down list.
    void AddOption(LPCTSTR lpszOption) { m_lstChoices.AddTail(lpszOption); }
    const CStringList& GetOptions() const { return m_lstChoices; }
    int GetComboMinWidth() const { return m_nComboMinWidth; }
    void SetComboMinWidth(int nWidth) { m_nComboMinWidth = nWidth; }
    int GetDropDownHeight() const { return m_nDropDownHeight; }
    void SetDropDownHeight(int nHeight) { m_nDropDownHeight = nHeight; }
    // The edit mask, its template and the characters typing may enter.
    const CString& GetEditMask() const { return m_strMask; }
    const CString& GetEditTemplate() const { return m_strMaskTemplate; }
    const CString& GetValidChars() const { return m_strAllowedChars; }
    void SetEditMask(const CString& strMask) { m_strMask = strMask; }
    void SetEditTemplate(const CString& strTemplate) { m_strMaskTemplate = strTemplate; }
    void SetValidChars(const CString& strChars) { m_strAllowedChars = strChars; }
    int GetSpinMin() const { return m_nSpinMin; }
    int GetSpinMax() const { return m_nSpinMax; }
    void SetSpinRange(int nMin, int nMax) { m_nSpinMin = nMin; m_nSpinMax = nMax; }
    // The editor, combo box and spin control while editing (owned by the
    // item); SetEditWnd hands the item an editor to own.
    CWnd* GetEditWnd() const { return m_pEditWnd; }
    void SetEditWnd(CWnd* pEdit) { m_pEditWnd = pEdit; }
    CComboBox* GetComboWnd() const { return m_pComboWnd; }
    CRuzaSpinButtonCtrl* GetSpinWnd() const { return m_pSpinWnd; }
    // The values of the data bar (0..100), the colour scale (not negative)
    // and the state icon (0..100); others draw nothing.
    int GetDataBarValue() const { return m_nDataBarValue; }
    void SetDataBarValue(int nValue) { m_nDataBarValue = nValue; }
    int GetColorScaleValue() const { return m_nColorScaleValue; }
    void SetColorScaleValue(int nValue) { m_nColorScaleValue = nValue; }
    int GetStateIconValue() const { return m_nStateIconValue; }
    void SetStateIconValue(int nValue) { m_nStateIconValue = nValue; }

    // Texts of booleans when the item is in no grid.
    static LPCTSTR DefaultTrueText() { return _T("True"); }
    static LPCTSTR DefaultFalseText() { return _T("False"); }

    // ---- virtual operations, in their slot order

    void Serialize(CArchive& ar) override;
    // The item as a table cell: child 0 is the cell, child 1 its value.
    HRESULT get_accParent(IDispatch** ppdispParent) override;
    HRESULT get_accChildCount(long* pcountChildren) override;
    HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT get_accValue(VARIANT varChild, BSTR* pszValue) override;
    HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    BOOL GetAccData(CWnd* pGrid, CRuzaAccessibilityData& data) override;

    virtual void Init();
    virtual void InitFlags();
    // The item text alignment of the item's column (0x2 centred, 0x1 right).
    virtual int GetColumnItemFlag();

    // Drawing and printing.
    virtual void OnDrawValue(CDC* pDC, CRect rect);
    virtual void OnDrawIcon(CDC* pDC, CRect& rect);
    virtual void OnDrawStateIcon(CDC* pDC, CRect& rect);
    virtual COLORREF OnFillBackground(CDC* pDC, CRect rect);
    virtual void OnDrawButton(CDC* pDC, CRect rect);
    virtual void OnDrawBorders(CDC* pDC, CRect rect);
    virtual void OnDrawColorScale(CDC* pDC, CRect rect);
    virtual void OnDrawDataBar(CDC* pDC, CRect rect);
    virtual void OnPrintValue(CDC* pDC, CRect rect);
    virtual void OnPrintBorders(CDC* pDC, CRect rect);

    // Asked for every item the grid's factories make; FALSE deletes it.
    virtual BOOL OnCreateItem(int nRow, int nColumn);
    virtual CString FormatItem();
    virtual BOOL OnUpdateValue();
    // Tells the owner row (and through it the grid) that the value changed.
    virtual void OnItemChanged();

    // In-place editing. (Other code of the layer calls the editor factory
    // CreateInPlaceEditor.)
    virtual BOOL OnEdit(LPPOINT lptClick);
    virtual CWnd* CreateInPlaceEdit(CRect rectEdit, BOOL& bDefaultFormat);
    virtual void SetEditFont();
    virtual void SetComboFont();
    virtual CSpinButtonCtrl* CreateSpinControl(CRect rectSpin);
    virtual BOOL OnEndEdit();
    virtual void OnBeginInplaceEdit();
    virtual void OnEndInplaceEdit();

    // Input.
    virtual void DoClickButton(CPoint point);
    virtual void OnClickButton(CPoint point);
    virtual BOOL OnClickValue(UINT uiMsg, CPoint point);
    virtual BOOL OnDblClk(CPoint point);
    virtual void OnSelectCombo();
    virtual void OnCloseCombo();
    virtual BOOL OnSetCursor() const;
    virtual BOOL PushChar(UINT nChar);
    virtual CString GetValueTooltip();

    // The rectangle of the item; kinds return the part that holds the text.
    virtual CRect GetRect() const { return m_rectItem; }
    virtual void OnRClickValue(CPoint point, BOOL bSelChanged) {}
    // The row's layout calls it for an item that is not merged, with the
    // previous rectangle.
    virtual void OnPosSizeChanged(CRect rectOld) {}
    virtual void OnExtraNotify(int) {}
    virtual void OnExtraNotify2(int) {}
    virtual void AdjustButtonRect();
    virtual void AdjustInPlaceEditRect(CRect& rectEdit, CRect& rectSpin);

    // Merged ranges. The item holds one reference on its object.
    virtual void SetMergedCells(CRuzaGridMergedCells* pMergedCells);
    virtual CRuzaGridMergedCells* GetMergedCells() const { return m_pMergedCells; }
    virtual CRect GetMergedRect();
    virtual BOOL GetMergedRange(CRuzaGridRange& range);
    virtual CRuzaGridItem* GetMergedMainItem() const;
    virtual void PrepareMergedDraw();

    virtual void GetBordersRect(CRect& rect);
    virtual RUZA_GRID_ITEM_BORDERS GetBorders() const;
    virtual BOOL HasButton() const { return (m_dwItemFlags & (kHasList | kHasEllipsis)) != 0; }
    virtual BOOL IsExtraOptionOn() const { return TRUE; }
    // Parses text into the value, keeping its type (VT_INT becomes VT_I4);
    // FALSE when the text is refused or the type has no parser.
    virtual BOOL TextToValue(const CString& strText);
    virtual BOOL IsUpdateDataOnEndEdit();

    // The archive record; ReadFromArchive reads it whole and stores it only
    // when not skipping. FALSE for a record that cannot be whole (a count
    // beyond the data).
    virtual BOOL ReadFromArchive(CArchive& ar, BOOL bSkip);
    virtual void WriteToArchive(CArchive& ar);
    // Empties the value and resets the options; flags become 0.
    virtual BOOL Reset(BOOL bRedraw = TRUE);
    // Replaces the value by the model converted to its own type.
    virtual BOOL ChangeType(const VARIANT& varTypeOf);
    virtual void OnGridNotify() {}
    virtual HBRUSH OnCtlColor(CDC* pDC, UINT nCtlColor);
    virtual CComboBox* CreateCombo(CWnd* pWndParent, CRect rect);
    virtual CWnd* CreateEditObject();
    virtual void DestroyInPlaceEdit();
    virtual BOOL OnKillFocus(CWnd* pNewWnd) { return TRUE; }
    virtual BOOL OnEditKillFocus() { return TRUE; }
    virtual BOOL CanShowSelection() { return TRUE; }
    // Called on a merged item after its area's rectangle was computed.
    virtual void OnMergedRectChanged(CRect rectOld) {}

    // The most options an item record may hold.
    static constexpr DWORD kMaxArchivedChoices = 0x10000;

    // ---- fields, in their declared order: the grid and the row (the
    // item's own owners) reach them directly; the kinds through the queries.
    // The value alone stays public: the repair engine writes its
    // percentages into a progress item's value directly, not through
    // SetValue, so that the item is not marked as changed.
    VARIANT m_varItemValue;

private:
    CString m_strDisplayText;
    BOOL m_bTextStale;  // the cached text must be formatted again
    static inline unsigned long long s_nLabelGeneration = 0;
    CRuzaGridRow* m_pOwnerRow;
    DWORD_PTR m_dwUserData;
    CString m_strMask;
    CString m_strMaskTemplate;
    CString m_strAllowedChars;
    CStringList m_lstChoices;
    int m_nComboMinWidth;
    int m_nDropDownHeight;
    BOOL m_bEditing;
    CWnd* m_pEditWnd;               // owned while editing
    CComboBox* m_pComboWnd;         // owned while editing
    CRuzaSpinButtonCtrl* m_pSpinWnd;  // owned while editing
    CRect m_rectItem;               // grid client coordinates
    CRect m_rectDropButton;
    BOOL m_bDropped;
    BOOL m_bIsSelected;
    BOOL m_bIsEnabled;
    BOOL m_bEditable;
    BOOL m_bReadOnlyEdit;
    DWORD m_dwItemFlags;
    BOOL m_bTextClipped;
    int m_nSpinMin;
    int m_nSpinMax;
    int m_nColumn;
    COLORREF m_clrBack;   // -1: the grid's
    COLORREF m_clrFore;   // -1: the grid's
    int m_nImageIndex;    // -1: none
    CRuzaGridMergedCells* m_pMergedCells;
    int m_nDataBarValue;     // drawn for 0..100
    int m_nColorScaleValue;  // drawn when not negative
    int m_nStateIconValue;   // drawn for 0..100

    friend class CRuzaGridCtrl;
    friend class CRuzaGridRow;

protected:
    // Tells a reader that what the item shows changed.
    void NotifyValueChanged();
    // The drop-down state a kind with a popup of its own keeps.
    void SetDropped(BOOL bDropped) { m_bDropped = bDropped; }
    // Type-ahead over the options of an item that is not typed into: the
    // next option starting with the character becomes the editor's text.
    void SelectChoiceByFirstLetter(UINT nChar);
    // The colour scale's fill for the item's value.
    COLORREF GetColorScaleColor();
    // Selects the grid's vertical line pen into the DC (the item must have
    // a grid); answers the pen it replaced.
    CPen* SelectVertLinePen(CDC* pDC) const;
    // The grid's texts of booleans, or the defaults outside a grid.
    CString GetTrueText() const;
    CString GetFalseText() const;
};

// Reads an item object reference written by the archive's object writing.
CArchive& ReadGridItemFromArchive(CArchive& ar, CRuzaGridItem*& pItem);
