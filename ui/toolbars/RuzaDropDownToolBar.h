// The toolbar shown in a drop-down frame. It behaves like a menu: the
// button under the mouse shows pressed, and releasing the mouse runs it and
// makes it the default of the button that opened the frame.
#pragma once

#include "ui/toolbars/RuzaToolBar.h"

class CRuzaDropDownFrame;

class CRuzaDropDownToolBar : public CRuzaToolBar {
    DECLARE_SERIAL(CRuzaDropDownToolBar)
public:
    CRuzaDropDownToolBar();
    ~CRuzaDropDownToolBar() override = default;

    // The bar keeps its own images: locked whatever the caller asks.
    BOOL LoadBitmap(UINT normalId, UINT coldId = 0, UINT menuId = 0, BOOL locked = FALSE, UINT disabledId = 0,
                    UINT menuDisabledId = 0) override;
    BOOL LoadToolBar(UINT resourceId, UINT coldId = 0, UINT menuId = 0, BOOL locked = FALSE, UINT disabledId = 0,
                     UINT menuDisabledId = 0, UINT normalId = 0) override;
    // A disabled button or one without a command does nothing; another
    // becomes the opening button's default, its command goes to the owner
    // and the frame closes.
    BOOL OnClick(CRuzaToolbarButton* button) override;
    // Shown in a frame, the bar's commands are answered where the source
    // bar's are (the frame itself answers none).
    CWnd* GetCommandTarget() const override;
    // The command update runs on the bar's own command target.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // The dock manager's menu of bars never lists it.
    BOOL IsListedInBarsMenu() const override { return FALSE; }

    // ---- used by the frame that shows the bar
    // Shared read-only views of the source bar's six strips, its locked
    // sizes and its command routing.
    void TakeLookOf(CRuzaToolBar& source);
    // The source bar's button objects appended (shared, not owned); the
    // bar's customize button is not one of them.
    void ShowButtonsOf(const CRuzaToolBar& source);
    // Forgets the shared buttons without deleting them.
    void ForgetSharedButtons();

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CRuzaDropDownFrame* GetFrame() const;
};
