// The layer's edit control: the platform's edit with an optional browse
// button in its non-client area at the right edge (custom, calculator,
// file, folder or popup-dialog action), a border and background drawn by
// the visual manager or on glass, a calculator character filter, and a grey
// prompt or error text shown while the edit is empty and unfocused.
#pragma once

#include "afx/editctrl.h"
#include "afx/commonctrls.h"
#include "controls/shell.h"
#include "core/collections.h"
#include "ui/foundation/RuzaToolBarImages.h"

class CRuzaCalculator;
class CRuzaEditDropDownList;

// Sent to the edit's parent: wParam = the edit's id, lParam = a CStringList*
// that the parent fills with suggestions for the edit's text.
extern const UINT RUZA_EDIT_ON_FILL_AUTOCOMPLETE_LIST;

class CRuzaEdit : public CEdit {
    DECLARE_DYNAMIC(CRuzaEdit)
public:
    // What a click on the browse button does.
    enum BrowseMode {
        BrowseMode_None = 0,
        BrowseMode_Default = 1,     // OnBrowse of a derived class acts
        BrowseMode_Calculator = 2,
        BrowseMode_File = 3,
        BrowseMode_Folder = 4,
        BrowseMode_PopupDialog = 5,
    };
    // Default strip images, by the mode they show.
    static constexpr int kImageFolder = 0;
    static constexpr int kImageFile = 1;
    static constexpr int kImageCalculator = 2;

    CRuzaEdit();
    ~CRuzaEdit() override;

    // ---- the browse button
    void EnableBrowseButton(BOOL enable = TRUE, LPCTSTR label = _T("..."));
    // Gives the edit a calculator drop-down button; TRUE.
    BOOL EnableCalculatorButton(const CStringList* extraCommands = nullptr,
                                const CList<UINT, UINT>* commandIds = nullptr, LPCTSTR displayFormat = nullptr);
    // Our own setters of the file and folder modes: they store and relayout.
    void EnableFileBrowseButton(LPCTSTR defaultExt = nullptr, LPCTSTR filter = nullptr);
    void EnableFolderBrowseButton(LPCTSTR title = nullptr, UINT flags = BIF_RETURNONLYFSDIRS);
    void LoadDefaultBrowseImages();

    int GetMode() const { return m_Mode; }
    CRect GetBrowseButtonRect() const { return m_rectBtn; }
    int GetBrowseButtonWidth() const { return m_nBrowseButtonWidth; }
    BOOL IsBrowseButtonPressed() const { return m_bIsButtonPressed; }
    BOOL IsBrowseButtonHot() const { return m_bIsButtonHighlighted; }
    int GetBrowseImageCount() const { return m_ImageBrowse.GetCount(); }

    // Our own setter of the five colours (-1 keeps the default); a set
    // background colour also makes the background brush.
    void SetColors(COLORREF clrBackground, COLORREF clrText, COLORREF clrPrompt = (COLORREF)-1,
                   COLORREF clrBorder = (COLORREF)-1, COLORREF clrFocusedBorder = (COLORREF)-1);

    // ---- prompt, error text, search mode
    void SetPrompt(LPCTSTR prompt, COLORREF clrPrompt = (COLORREF)-1, BOOL redraw = TRUE);
    CString GetPrompt() const { return m_strSearchPrompt; }
    // The prompt's own colour as set; -1 means the default.
    COLORREF GetPromptColor() const { return m_clrSearchPrompt; }
    void SetErrorMessage(LPCTSTR error, COLORREF clrError = (COLORREF)-1, BOOL redraw = TRUE);
    CString GetErrorMessage() const { return m_strErrorMessage; }
    void EnableSearchMode(BOOL enable = TRUE, LPCTSTR prompt = nullptr, COLORREF clrPrompt = (COLORREF)-1,
                          BOOL redraw = TRUE);
    BOOL IsSearchMode() const { return m_bSearchMode; }
    BOOL IsPromptTruncated() const { return m_bIsPromptTruncated; }
    BOOL HasSearchGlyphs() const { return m_ImageSearch.GetCount() > 0 && m_ImageClear.GetCount() > 0; }
    const CToolTipCtrl* GetPromptToolTip() const { return m_pToolTip; }

    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }
    BOOL IsOnGlass() const { return m_bOnGlass; }

    // ---- overridable steps (in slot order)
    virtual void ClosePopupDlg(BOOL ok, DWORD_PTR data);
    virtual void OnBrowse();
    virtual void OnDrawBrowseButton(CDC* pDC, CRect rect, BOOL pressed, BOOL hot);
    virtual void OnChangeLayout();
    virtual void OnAfterUpdate();
    virtual BOOL FilterChar(UINT ch);
    virtual void OnCalculatorUserCommand(CRuzaCalculator* calculator, UINT commandId);
    virtual BOOL OnIllegalFileName(CString& fileName);
    virtual BOOL IsDrawPrompt();
    virtual void DoPaint(CDC* pDC, BOOL drawPrompt, BOOL fromPrintClient);
    virtual void CalcBrowseButtonRect(CDC* pDC, BOOL noClip);
    virtual BOOL OnGetAutoCompleteList(LPCTSTR text, CStringList& list);

    // ---- popup-dialog mode (src/RuzaEditPopupDialog.cpp) ----------------------
    // The browse button drops a dialog of dialogClass (a CRuzaDialog made
    // from the template templateId) under the edit; resizable lets the user
    // size the popup, never below its first size.
    void EnablePopupDialog(CRuntimeClass* dialogClass, UINT templateId, BOOL resizable = FALSE);
    // The dialog of the open popup; NULL while none is open.
    CWnd* GetPopupDlg() const { return m_pPopupDlg; }
    BOOL IsPopupDlgResizable() const { return m_bPopupDlgResizable; }

protected:
    // A click on the button in this mode: opens the popup, or closes it
    // when it is open.
    void OnBrowsePopupDialog();

public:
    // ---- end of popup-dialog mode ----------------------------------------------

    BOOL PreTranslateMessage(MSG* pMsg) override;

    BOOL m_bVisualManagerStyle;  // set by RUZA_ONSETCONTROLVMMODE
    BOOL m_bOnGlass;             // set by RUZA_ONSETCONTROLAERO

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnNcMouseMove(UINT hitTest, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT hitTest, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnDestroy();
    afx_msg BOOL OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult);
    afx_msg BOOL OnChange();
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT ctlColor);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlAero(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL IsTextEmpty() const;
    BOOL HasPromptOrError() const { return m_bHasPrompt; }
    void RedrawFrame(UINT extraFlags = 0);

private:
    // The border colour that applies now: the focused one when the edit
    // has the focus and it is set, else the plain one.
    COLORREF ActiveBorderColor() const;
    void PaintBorder(CDC* pDC, const CRect& rectWindow);
    void BrowseForFile();
    void BrowseForFolder();
    BOOL ReplaceTextFromBrowse(const CString& text);
    void FillPromptBackground(CDC* pDC, const CRect& client);
    COLORREF PromptColor() const;
    void DrawCenteredImage(CDC* pDC, CRuzaToolBarImages& images, int index, const CRect& rect, BOOL disabled);
    void DrawButtonLabel(CDC* pDC, CRect rect, BOOL pressed, COLORREF clrText);
    void ShowPromptTip(const CRect& rect);
    BOOL IsHighColorImages() const;

    COLORREF m_clrBackground;
    COLORREF m_clrText;
    COLORREF m_clrPrompt;
    COLORREF m_clrBorder;
    COLORREF m_clrFocusedBorder;
    CBrush m_brBackground;
    CRect m_rectBtn;
    BOOL m_bIsButtonPressed;
    BOOL m_bIsButtonHighlighted;
    BOOL m_bIsButtonCaptured;
    int m_Mode;
    CRuzaToolBarImages m_ImageBrowse;
    BOOL m_bDefaultImage;
    CSize m_sizeImage;
    CString m_strLabel;
    CString m_strDefFileExt;
    CString m_strFileFilter;
    CString m_strBrowseFolderTitle;
    UINT m_ulBrowseFolderFlags;
    int m_nBrowseButtonWidth;

    // prompt, error text and search mode
    BOOL m_bSearchMode;
    BOOL m_bHasPrompt;
    CString m_strSearchPrompt;
    COLORREF m_clrSearchPrompt;
    CString m_strErrorMessage;
    COLORREF m_clrErrorText;
    CRuzaToolBarImages m_ImageSearch;
    CRuzaToolBarImages m_ImageClear;
    BOOL m_bTextIsEmpty;
    CToolTipCtrl* m_pToolTip;
    BOOL m_bIsPromptTruncated;
    BOOL m_bDefaultPrintClient;

    // calculator and popup-dialog modes (their popups come with the calculator
    // and dialog classes; the edit keeps their settings)
    CWnd* m_pCalcPopup;
    CStringList m_lstCalcAdditionalCommands;
    CList<UINT, UINT> m_lstCalcExtCommands;
    CString m_strCalcDisplayFormat;
    CRuntimeClass* m_pPopupDlgClass;
    UINT m_nPopupDlgId;
    CWnd* m_pPopupDlg;  // cleared by the dialog's link when the dialog goes
    friend class CRuzaParentEditPtr;
    BOOL m_bPopupDlgResizable;

    // ---- auto-complete list (src/RuzaEditAutoComplete.cpp) ----------------
public:
    // Shows the strings in a new list under the edit (an open one closes).
    void CreateAutocompleteList(const CStringList& strings);
    void CloseAutocompleteList();
    // The open list while its window lives; NULL otherwise.
    CRuzaEditDropDownList* GetAutoCompleteList() const;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

private:
    friend class CRuzaEditDropDownList;
    // The list tells the edit that its window goes (the object with it).
    void OnAutoCompleteListGone(const CRuzaEditDropDownList* list);
    // Writes a chosen suggestion, opening no new list; the caret goes to
    // the end. FALSE when the edit did not survive the change.
    BOOL PutAutoCompleteChoice(const CString& text);
    BOOL IsAutoCompleteMode() const;
    // Asks for suggestions for the current text; FALSE when there are none
    // or the edit did not survive the question.
    BOOL AskForSuggestions(CStringList& strings);
    // A text change: opens, keeps, renews or closes the list.
    void UpdateAutoCompleteList();
    // Focus leaving: the highlighted suggestion is taken and the list closed.
    BOOL TakeAutoCompleteSelection();

    // the auto-complete list (the list deletes itself with its window; the
    // handle tells whether it is still there without reading it)
    CRuzaEditDropDownList* m_pAutoCompleteList = nullptr;
    HWND m_hwndAutoCompleteList = NULL;
    // ---- end of the auto-complete list -------------------------------------
    // ---- calculator mode (src/RuzaEditCalculator.cpp)
    // The browse click of the calculator mode: opens the calculator popup
    // under the edit, or closes the open one.
    void BrowseCalculator();
    // The edit goes: its popup forgets it and closes.
    void CloseCalculatorPopup();
    friend class CRuzaCalculator;

public:
    // The open calculator popup; NULL when none is open.
    CWnd* GetCalculatorPopup() const { return m_pCalcPopup; }

private:
    // ---- end of calculator mode

    // auto-complete: the list-update flag (set while a chosen suggestion is
    // written into the edit)
    BOOL m_bInAutoCompleteUpdate;
};
