// Operations of the layer used by the docking framework, frames, dialogs and
// the ribbon: a window's dock manager, moving bars to another parent,
// keeping rectangles on screen, forcing a frame re-layout, window icons,
// drop shadows, frame sizes, mouse-wheel forwarding and the text of
// currency and decimal values. The operations on bars, docking and a
// frame's dock manager are defined in docking (RuzaGlobalUtilsDocking.cpp):
// this header includes nothing above foundation.
#pragma once

#include "afx/afx.h"

class CRuzaBarContainerManager;
class CRuzaDockManager;
class CRuzaDockingControlBar;

class CRuzaGlobalUtils {
public:
    CRuzaGlobalUtils() = default;
    CRuzaGlobalUtils(const CRuzaGlobalUtils&) = delete;
    CRuzaGlobalUtils& operator=(const CRuzaGlobalUtils&) = delete;

    // The dock manager of a frame (or of the frame a mini frame belongs
    // to); NULL for other windows.
    CRuzaDockManager* GetDockManager(CWnd* window);
    // The edge of the window (or of rect without a window) that the point
    // is near: within sensitivity pixels outside it, or inside it, counting
    // only allowed edges; the highlighted smart-docking marker decides while
    // the markers are shown. FALSE when no edge qualifies.
    BOOL GetDockAlignmentAtPoint(CPoint point, CWnd* window, int sensitivity, CRuzaDockManager* manager,
                                 BOOL outside, DWORD& alignment, DWORD allowed = CBRS_ALIGN_ANY,
                                 LPCRECT rect = nullptr);
    // The bar of the group to dock at: on its caption or tab area, or near
    // one of its edges (then alignment is that edge). FALSE, bar NULL, when
    // nothing qualifies.
    BOOL FindDockTarget(CRuzaBarContainerManager* container, CPoint point, CWnd*& bar, DWORD& alignment,
                        BOOL& tabArea, BOOL& caption);
    // Where the dragged bar or mini frame would dock in the group if dropped
    // at the point: its rectangle (empty when it would not dock), the target
    // bar and whether it would become a tab of it.
    void CalcExpectedDockedRect(CRuzaBarContainerManager* container, CWnd* dragged, CPoint point, CRect& rect,
                                BOOL& onCaptionOrTab, CRuzaDockingControlBar*& target);
    // Turns a rectangle's edges by 90, 180 or -90 (270) degrees.
    void FlipRect(CRect& rect, int angle);
    // Moves the bars of the list to a new parent, out of its sight.
    void ReparentBars(CObList& bars, CWnd* newParent, BOOL visibleOnly = FALSE);
    BOOL CanBeAttached(CWnd* window) const;
    BOOL CanFloatMulti(CWnd* window) const;
    // Moves the rectangle (keeping its size) so that at least the margins
    // of it stay inside the work area.
    void AdjustRectToWorkArea(CRect& rect, const CRect* margins = nullptr);
    // Lays a frame out again by sizing it one pixel larger and back.
    void ForceAdjustLayout(CRuzaDockManager* manager, BOOL force = FALSE, BOOL evenIfHidden = FALSE,
                           BOOL frameChanged = FALSE);

    // Text of a currency or decimal value and back; FALSE (the output
    // untouched) when it cannot be converted.
    BOOL CurrencyToString(CString& out, const CY& value);
    BOOL StringToCurrency(CY& out, LPCTSTR text);
    BOOL DecimalToString(CString& out, const DECIMAL& value);
    BOOL StringToDecimal(DECIMAL& out, LPCTSTR text);

    // The window's small icon, made from its big icon when needed (then
    // *mustDestroy is set); the application's icon unless noDefault.
    HICON GetWindowSmallIcon(CWnd* window, BOOL* mustDestroy = nullptr, BOOL noDefault = FALSE);
    HICON CreateGrayIcon(HICON icon);
    void EnableWindowShadow(CWnd* window, BOOL enable);
    CSize GetWindowFrameSize(CWnd* window);
    CSize GetFrameSizeFromStyle(DWORD style);

    // Sends the wheel to the window under the cursor, or to the focused
    // combo box or pop-up calendar; 0 when no window of this program is
    // under the cursor.
    static BOOL ForwardMouseWheel(WPARAM wParam, LPARAM lParam);

    BOOL dialogMainWindow = FALSE;         // the application's main window is a dialog
    BOOL useCursorForWorkArea = FALSE;     // AdjustRectToWorkArea takes the monitor under the cursor
    // While a drag handles a move, the work area under the cursor is kept:
    // it is looked up again only when the cursor leaves the monitor it was
    // found for or the monitors or their work areas change.
    void HoldCursorWorkArea(BOOL hold) { holdingWorkArea = hold; }
    BOOL useMiniFrameOwnerHandle = FALSE;  // GetDockManager goes on from a mini frame's stored owner
    BOOL frameWasMaximized = FALSE;        // set while ForceAdjustLayout lays out a maximised frame

private:
    static BOOL IsMainWindow(HWND hwnd);
    static BOOL IsDialogWindow(CWnd* window);

    BOOL holdingWorkArea = FALSE;
    // The work area a drag found, right for the points of heldWorkAreaFor
    // under the monitor layout stamped heldWorkAreaStamp (0: none).
    ULONGLONG heldWorkAreaStamp = 0;
    CRect heldWorkAreaFor;
    CRect heldWorkArea;
};

// The one instance, made on first use.
CRuzaGlobalUtils& GetGlobalUtils();

// The framework's window flags (WF_STAYACTIVE among them), kept by the
// window object.
struct CRuzaWndFlagsAccess : CWnd {
    static int& Of(CWnd& wnd) { return wnd.*(&CRuzaWndFlagsAccess::m_nFlags); }
};
