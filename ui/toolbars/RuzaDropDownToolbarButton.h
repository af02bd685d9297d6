// A toolbar button that stands for the commands of another, hidden
// toolbar: a short click runs the group's default command, a press held
// for half a second drops the whole group down in a frame beside it, and a
// command chosen there becomes the new default (image and text).
#pragma once

#include "ui/toolbars/RuzaToolbarButton.h"

class CRuzaDropDownFrame;

class CRuzaDropDownToolbarButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CRuzaDropDownToolbarButton)
    friend class CRuzaDropDownFrame;

public:
    CRuzaDropDownToolbarButton();
    // A button made in code: the group's name and the toolbar whose
    // commands it offers; the first command becomes the default.
    CRuzaDropDownToolbarButton(LPCTSTR name, CRuzaToolBar* dropDownBar);
    // Stops a running press timer and closes an open frame.
    ~CRuzaDropDownToolbarButton() override;

    // Makes the command the button's own, with the image and text of its
    // button on the drop-down toolbar.
    void SetDefaultCommand(UINT cmd);
    // Opens the frame beside the button (wnd: the window the button's place
    // is relative to, NULL: its parent). FALSE without a drop-down toolbar,
    // with a frame open already, or when the frame cannot be made.
    BOOL DropDownToolbar(CWnd* wnd);

    // The base's fields, then the drop-down toolbar's resource id, the name
    // and the default image. Loading binds the first drop-down toolbar with
    // a window and that resource id; 0 binds none.
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CRuzaToolbarButton& src) override;
    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabled = FALSE) override;
    CSize OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) override;
    // Press and hold: the first call starts the press timer, the timer's
    // call opens the frame (or closes an open one). Always FALSE.
    BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE) override;
    // FALSE (the bar sends the default command) for a release before the
    // timer ran; TRUE otherwise, closing an open frame.
    BOOL OnClickUp() override;
    // A press released off the button stops the timer.
    void OnCancelClick() override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    BOOL ExportToMenuButton(CRuzaToolbarMenuButton& menuButton) const override;
    void OnCancelMode() override;
    BOOL IsExtraSize() const override { return m_bExtraSize && !m_bDrawing; }
    BOOL OnContextHelp(CWnd* pWnd) override { return OnClick(pWnd, FALSE); }
    BOOL OnCustomizeMenu(CMenu* pMenu) override;
    int OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) override;
    BOOL IsDroppedDown() const override { return m_pOpenFrame != NULL; }

    CRuzaToolBar* GetDropDownToolBar() const { return m_pDropDownBar; }
    const CString& GetName() const { return m_strName; }
    CRuzaDropDownFrame* GetOpenFrame() const { return m_pOpenFrame; }
    BOOL IsPressTimerRunning() const { return m_uiPressTimer != 0; }
    int GetDefaultImage() const { return m_iDefaultImage; }
    const CString& GetDefaultText() const { return m_strDefaultText; }
    BOOL IsDefaultUserImage() const { return m_bDefaultUserImage; }

    // The bar is being deleted: every button offering its commands forgets
    // it (and offers none).
    static void ForgetDropDownBar(const CRuzaToolBar* bar);

    // Runs when a button's press timer comes due.
    static void CALLBACK DropDownTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
    // The press timer's own id on the parent window (the menu bars and
    // popup menu bars use 1 and 2 for theirs).
    static constexpr UINT_PTR kPressTimerId = 0xDD01;
    // How long a press is held before the frame opens, in milliseconds.
    static UINT m_uiShowBarDelay;

private:
    // The press timer stops and the process-wide pointer forgets this
    // button when it names it.
    void StopPressTimer();
    // Closes the open frame, when there is one, and clears a parent menu
    // bar's hot button.
    void CloseFrame();
    void DrawArrow(CDC* pDC, const CRect& rect) const;
    void DrawDefaultImage(CDC* pDC, const CRect& rect, BOOL horz, BOOL customizeMode, BOOL highlight,
                          BOOL grayDisabled);
    // The arrow's size: s = 7 pixels, DPI scaled.
    static int ArrowUnit();

    // ------------------------------------------------------------ fields (declared order)
    CRuzaToolBar* m_pDropDownBar;
    CString m_strName;
    CRuzaDropDownFrame* m_pOpenFrame;
    UINT_PTR m_uiPressTimer;
    int m_iDefaultImage;
    CString m_strDefaultText;
    BOOL m_bDrawing;
    BOOL m_bDefaultUserImage;

    // The button whose press timer runs, with the window the timer is on.
    static CRuzaDropDownToolbarButton* m_pPressedButton;
    static HWND m_hwndPressTimer;
};
