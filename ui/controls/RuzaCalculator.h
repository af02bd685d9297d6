// The calculator shown as popup content: a popup menu bar whose items are
// one display and a grid of calculator buttons. It computes strictly left to
// right with a memory register, repeated "=" and optional function and user
// command buttons. Hosted by an edit (in the calculator popup), "=" writes
// the result into the edit and closes the popup.
#pragma once

#include "core/collections.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

class CRuzaCalculator;
class CRuzaEdit;

// One button of the calculator: a digit, a standard or function command, or
// a user command.
class CCalculatorButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CCalculatorButton)
    friend class CRuzaCalculator;

public:
    CCalculatorButton();
    explicit CCalculatorButton(int digit);
    // An empty text takes the command's name.
    CCalculatorButton(LPCTSTR text, UINT commandId, UINT key = 0, UINT altKey = 0, BOOL virtualKey = FALSE,
                      BOOL ctrl = FALSE, BOOL user = FALSE);
    ~CCalculatorButton() override;

    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabled = FALSE) override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    INT_PTR OnToolHitTest(const CWnd* pWnd, tagTOOLINFOW* pTI) override;

    int GetDigit() const { return (short)m_nDigit; }
    UINT GetCommandId() const { return m_nCommandId; }
    UINT GetKey() const { return m_nKey; }
    UINT GetAltKey() const { return m_nAltKey; }
    BOOL IsVirtualKey() const { return m_bIsVirtualKey; }
    BOOL IsCtrl() const { return m_bIsCtrl; }
    BOOL IsUser() const { return m_bIsUser; }
    int GetGlyph() const { return m_nImageIndex; }

private:
    void InitAsText();

    int m_nDigit;  // read as a signed 16-bit value; -1 for a command
    UINT m_nCommandId;
    UINT m_nKey;
    UINT m_nAltKey;
    CRuzaCalculator* m_pCalculator;
    BOOL m_bIsVirtualKey;
    BOOL m_bIsCtrl;
    BOOL m_bIsUser;
    int m_nImageIndex;
};

// The display item: always the calculator's first item.
class CCalculatorDisplay : public CRuzaToolbarButton {
    DECLARE_SERIAL(CCalculatorDisplay)
    friend class CRuzaCalculator;

public:
    explicit CCalculatorDisplay(LPCTSTR text = NULL);
    ~CCalculatorDisplay() override;

    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabled = FALSE) override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    INT_PTR OnToolHitTest(const CWnd* pWnd, tagTOOLINFOW* pTI) override;

    BOOL HasMemoryMark() const { return m_bMemoryMark; }

private:
    BOOL m_bMemoryMark;  // the memory register is not zero
    CRuzaCalculator* m_pCalculator;
};

class CRuzaCalculator : public CRuzaPopupMenuBar {
    DECLARE_SERIAL(CRuzaCalculator)
    friend class CCalculatorButton;
    friend class CCalculatorDisplay;
    friend class CRuzaCalculatorPopup;

public:
    // Command ids of the standard and function buttons; user commands
    // count from kFirstUserCommand.
    enum Command : UINT {
        idClearEntry = 1, idClear = 2, idMemClear = 3, idMemRead = 4, idMemAdd = 5,
        idAdd = 6, idSubtract = 7, idMultiply = 8, idDivide = 9, idSign = 10, idPoint = 11,
        idSqrt = 12, idPercent = 13, idResult = 14, idReciprocal = 15, idBackspace = 16,
        idSin = 50, idCos = 51, idTan = 52, idSquare = 53, idCube = 54, idExp = 55, idPow10 = 56,
        idLn = 57, idLog = 58, idPi = 59,
    };
    static constexpr UINT kFirstUserCommand = 100;

    CRuzaCalculator();
    CRuzaCalculator(double value, UINT commandId, CRuzaEdit* hostEdit);
    ~CRuzaCalculator() override;

    // ------------------------------------------------------------ virtual operations, in slot order
    virtual BOOL CreateControl(CWnd* parent, const CRect& rect, UINT id);
    // A user command without a host edit; nothing here.
    virtual void OnUserCommand(UINT id) {}
    virtual BOOL OnDrawButton(CDC* pDC, CRect rect, CCalculatorButton* button, int state, UINT id);
    virtual BOOL OnDrawDisplay(CDC* pDC, CRect rect, const CString& text, BOOL memory);
    virtual void RebuildButtons();
    virtual void OnDigit(int digit);
    virtual BOOL ProcessKey(UINT key, BOOL virtualKey);

    // ------------------------------------------------------------ overrides
    using CRuzaToolBar::Create;
    BOOL Create(CWnd* parent, DWORD style, UINT id) override;
    void Serialize(CArchive& ar) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DoPaint(CDC* pDC) override;
    CSize CalcButtonsExtent(BOOL vertical = TRUE) override;
    BOOL AllowShowTextLabels() const override { return FALSE; }
    void AdjustLocations() override;
    BOOL OnClick(CRuzaToolbarButton* button) override;
    BOOL AllowShowOnList() const override { return TRUE; }
    void ShowCommandMessageString(UINT id) override;
    BOOL HasImageColumn() const override { return FALSE; }
    void OnChangeVisualManager() override;

    // ------------------------------------------------------------ configuration
    void SetValue(double value);
    void SetDisplayFormat(LPCTSTR format);
    void SetFunctionCommands(const CList<UINT, UINT>& ids);
    void SetUserCommands(const CStringList& texts);
    static CString GetCommandName(UINT id);

    // ------------------------------------------------------------ queries
    double GetValue() const { return m_dValue; }
    double GetOperand() const { return m_dOperand; }
    double GetMemory() const { return m_dMemory; }
    // The display text as the calculator keeps it ("Error" shows instead
    // while IsError).
    const CString& GetDisplayText() const { return m_strDisplay; }
    // What the display item shows.
    CString GetShownText() const;
    int GetPendingOperation() const { return m_nPendingOp; }
    BOOL IsError() const { return m_bError; }
    BOOL IsNewNumber() const { return m_bNewNumber; }
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    int GetMarginX() const { return m_nHorzMargin; }
    int GetMarginY() const { return m_nVertMargin; }
    CRect GetDisplayRect() const { return m_rectDisplay; }
    CRuzaEdit* GetHostEdit() const { return m_pHostEdit; }
    const CString& GetDisplayFormat() const { return m_strFormat; }
    const CList<UINT, UINT>& GetFunctionCommands() const { return m_lstFunctionCommands; }
    const CStringList& GetUserCommands() const { return m_lstUserCommands; }
    const CRuzaToolBarImages& GetSourceImages() const { return m_imgSource; }
    const CRuzaToolBarImages& GetDigitImages() const { return m_imgDigits; }
    const CRuzaToolBarImages& GetCommandImages() const { return m_imgCommands; }
    const CRuzaToolBarImages& GetUserImages() const { return m_imgUser; }
    // The button with that command (0 with a digit: that digit); NULL none.
    CCalculatorButton* FindButton(UINT commandId, int digit = -1) const;

    BOOL HasBorder() const { return m_bBorder; }
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }

    // Read by the dialog looks; nothing in the calculator sets them.
    BOOL m_bBorder = FALSE;
    BOOL m_bVisualManagerStyle = FALSE;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnNcPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnChangeVisualManagerMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void InitState();
    static void InitCommandNames();
    void FormatValue();
    void UpdateDisplay();
    void Show() {
        FormatValue();
        UpdateDisplay();
    }
    void ApplyPendingOperation();
    // "=": the pending operation, then the write-back to a host edit.
    void OnResult();
    // Steps of OnClick: an application command button; a function key.
    void OnUserCommandButton(UINT id);
    void ApplyFunction(UINT id);
    // Reads the display text back into the value.
    void ReadDisplay();
    void RedrawAll();
    void SetError() { m_bError = TRUE; }
    // The parent popup gets WM_CLOSE after the current message.
    void PostCloseToParent();
    void CloseParent();

    double m_dValue;
    double m_dOperand;
    double m_dMemory;
    CString m_strDisplay;
    int m_nPendingOp;
    UINT m_nCommandId;
    CRuzaEdit* m_pHostEdit;
    int m_nVertMargin;
    int m_nHorzMargin;
    CRect m_rectDisplay;
    BOOL m_bNewNumber;
    BOOL m_bError;
    BOOL m_bAfterEquals;
    int m_nRows;
    int m_nColumns;
    CStringList m_lstUserCommands;
    CList<UINT, UINT> m_lstFunctionCommands;
    CString m_strFormat;
    CRuzaToolBarImages m_imgSource;
    CRuzaToolBarImages m_imgDigits;
    CRuzaToolBarImages m_imgCommands;
    CRuzaToolBarImages m_imgUser;

    static CMap<UINT, UINT, CString, LPCTSTR> m_CommandNames;

    // The bar font's text height as CalcButtonsExtent last measured it on
    // its DC, for the layout that follows; 0 when not measured yet or the
    // font or look changed since.
    int m_nTextHeight = 0;
    int MeasureTextHeight(CDC& dc);
};
