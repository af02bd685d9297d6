// The first bar class of the layer: every bar window derives from it,
// directly (dock bars, sliders) or through the dockable control bar. Every
// bar object is in one global list while it lives.
#pragma once

#include "afx/controlbar.h"
#include "core/collections.h"
#include "ui/foundation/RuzaWnd.h"


// Control-bar style bits (the second style word).
#define RUZA_CBRS_FLOAT 0x0001
#define RUZA_CBRS_FLOAT_MULTI 0x0040

class CRuzaMiniFrameWnd;

class CRuzaBaseControlBar : public CRuzaWnd {
    DECLARE_DYNAMIC(CRuzaBaseControlBar)
public:
    CRuzaBaseControlBar();
    ~CRuzaBaseControlBar() override;

    // TRUE when the bar may be attached to another bar as a tab.
    virtual BOOL CanBeAttached() const { return FALSE; }
    // For a tabbed bar the tab's detachable flag, else the float bit.
    virtual BOOL CanFloat() const;
    virtual BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
    virtual BOOL IsHorizontal() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
    // FALSE only while the bar floats alone in a mini frame.
    virtual BOOL IsDocked() const;
    virtual BOOL IsAutoHideMode() const { return FALSE; }
    // TRUE when the parent is a tab window.
    virtual BOOL IsTabbed() const;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    DWORD GetControlBarStyle() const { return m_dwControlBarStyle; }
    void SetControlBarStyle(DWORD style) { m_dwControlBarStyle = style; }
    DWORD GetEnabledAlignment() const { return m_dwEnabledAlignment; }
    // Where the bar may dock (CBRS_ALIGN_ bits).
    void EnableDocking(DWORD alignment) { m_dwEnabledAlignment = alignment; }
    // Replaces the alignment bits of the bar style.
    void SetBarAlignment(DWORD alignment) {
        m_dwStyle = (m_dwStyle & ~(DWORD)CBRS_ALIGN_ANY) | (alignment & CBRS_ALIGN_ANY);
    }
    DWORD GetCurrentAlignment() const { return m_dwStyle & CBRS_ALIGN_ANY; }
    BOOL IsDialogControl() const { return m_bIsDlgControl; }

    // The mini frame up the parent chain; NULL when docked.
    CRuzaMiniFrameWnd* GetParentMiniFrame(BOOL noAssert = FALSE) const;
    // SetWindowPos, or DeferWindowPos when a deferral handle is given.
    HDWP SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags, HDWP hdwp = NULL);

    // Every bar object of the process, front to back.
    static const CObList& GetControlBarList() { return m_lstControlBars; }

protected:
    DWORD m_dwStyle;             // bar style (CBRS_ bits)
    DWORD m_dwControlBarStyle;   // RUZA_CBRS_ bits
    DWORD m_dwEnabledAlignment;  // where the bar may dock
    BOOL m_bIsDlgControl;        // the parent window is a dialog

private:
    static CObList m_lstControlBars;
};
