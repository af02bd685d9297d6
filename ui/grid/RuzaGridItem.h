// One cell of the grid: a variant value, its cached text, colours and
// flags.
#pragma once

#include "core/core.h"
#include "core/collections.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "core/object.h"
#include "core/variant.h"

class CRuzaGridRow;
class CRuzaGridMergedCells;
class CWnd;
class CComboBox;
class CRuzaSpinButtonCtrl;

class CRuzaGridItem : public CObject {
public:
    CRuzaGridItem();
    CRuzaGridItem(const VARIANT& value, DWORD_PTR data = 0, LPCTSTR mask = NULL, LPCTSTR maskTemplate = NULL,
                  LPCTSTR allowedChars = NULL);
    ~CRuzaGridItem() override;

    CRuzaGridItem(const CRuzaGridItem&) = delete;
    CRuzaGridItem& operator=(const CRuzaGridItem&) = delete;

    // The cached text of the value, formatted again when stale.
    const CString& GetLabel();
    // Stores a copy of the value. An item that holds a value keeps its type:
    // a value of another type is ignored.
    void SetValue(const VARIANT& value, BOOL redraw = TRUE);
    const VARIANT& GetValue() const { return m_varItemValue; }

    // Repaints the item's rectangle in its grid window at once; an item
    // outside a grid has nothing to repaint.
    void Redraw();
    void SetTextColor(COLORREF color, BOOL redraw = TRUE);
    COLORREF GetTextColor() const { return m_clrFore; }
    void SetImage(int image, BOOL redraw = TRUE);
    CRuzaGridRow* GetOwnerRow() const { return m_pOwnerRow; }

    virtual void Init();
    virtual void InitFlags();
    // Text of the value.
    virtual CString FormatItem();
    // Parses text into the value, keeping its type (VT_INT becomes VT_I4);
    // FALSE when the text is refused or the type has no parser.
    virtual BOOL TextToValue(const CString& text);
    // Replaces the value by the model converted to the model's own type.
    virtual BOOL ChangeType(const VARIANT& model);

    // Texts of booleans.
    static const CString& TrueText();
    static const CString& FalseText();

    // Fields, read and set directly by the row, the grid and the item kinds.
    VARIANT m_varItemValue;
    CString m_strDisplayText;
    BOOL m_bTextStale;
    CRuzaGridRow* m_pOwnerRow;
    DWORD_PTR m_dwUserData;
    CString m_strMask;
    CString m_strMaskTemplate;
    CString m_strAllowedChars;
    CStringList m_lstChoices;
    int m_nComboMinWidth;
    int m_nDropDownHeight;
    BOOL m_bEditing;
    CWnd* m_pEditWnd;
    CComboBox* m_pComboWnd;
    CRuzaSpinButtonCtrl* m_pSpinWnd;
    CRect m_rectItem;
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
    COLORREF m_clrBack;
    COLORREF m_clrFore;
    int m_nImageIndex;
    CRuzaGridMergedCells* m_pMergedCells;
    int m_nDataBarValue;
    int m_nColorScaleValue;
    int m_nStateIconValue;
};
