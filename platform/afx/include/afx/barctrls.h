// Wrappers of the scroll bar, up-down, trackbar and progress controls. The
// classes themselves live in platform_controls: programs that create these
// controls link it and call TavRegisterControlClasses() first.
#pragma once

#include "afx/defs.h"
#include "afx/wnd.h"
#include "controls/progress.h"
#include "controls/trackbar.h"
#include "controls/updown.h"

// Thin wrappers that let a program drive scroll bar, up-down, trackbar and progress windows
// through CWnd objects. The scroll bar class calls the Win32 scroll functions with SB_CTL, because
// its window is itself the bar; the other three turn each call into a control message. Positions,
// ranges and colours are kept by the control, not in these classes, so a getter asks the window
// afresh. A window must therefore exist behind m_hWnd, through Create or otherwise, before the
// other methods have anything to act on.
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(WC_SCROLLBARW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) {
        ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
    }
    void ShowScrollBar(BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
    // Fills in cbSize in the caller's structure, but the caller must set fMask to say which fields
    // count. The position that the Win32 call returns is dropped, and the answer is TRUE in every
    // case.
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) {
        lpScrollInfo->cbSize = sizeof(SCROLLINFO);
        ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
        return TRUE;
    }
    // Overwrites fMask with nMask, so a mask the caller put in the structure has no effect; pass
    // it as the argument instead.
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) {
        lpScrollInfo->cbSize = sizeof(SCROLLINFO);
        lpScrollInfo->fMask = nMask;
        return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
    }
    int GetScrollLimit();
    BOOL GetScrollBarInfo(PSCROLLBARINFO pScrollInfo) const {
        pScrollInfo->cbSize = sizeof(SCROLLBARINFO);
        // OBJID_CLIENT asks about a window that is a scroll bar control, as opposed to the
        // standard bars at a window's edge.
        return ::GetScrollBarInfo(m_hWnd, OBJID_CLIENT, pScrollInfo);
    }
};

// The plain position and range calls pack their values into 16-bit words; the calls ending in 32
// carry full integers and are needed beyond the range of a short.
class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(UPDOWN_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    BOOL SetAccel(int nAccel, UDACCEL* pAccel) { return (BOOL)SendMessage(UDM_SETACCEL, (WPARAM)nAccel, (LPARAM)pAccel); }
    // nAccel is the capacity of the pAccel array, which the control fills.
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const {
        return (UINT)SendMessage(UDM_GETACCEL, (WPARAM)nAccel, (LPARAM)pAccel);
    }
    int SetBase(int nBase) { return (int)SendMessage(UDM_SETBASE, (WPARAM)nBase); }
    UINT GetBase() const { return (UINT)SendMessage(UDM_GETBASE); }
    // Answers the previous buddy. A null pWndBuddy is sent as a null handle.
    CWnd* SetBuddy(CWnd* pWndBuddy) {
        return CWnd::FromHandle((HWND)SendMessage(UDM_SETBUDDY, (WPARAM)(pWndBuddy ? pWndBuddy->m_hWnd : nullptr)));
    }
    CWnd* GetBuddy() const { return CWnd::FromHandle((HWND)SendMessage(UDM_GETBUDDY)); }
    // The previous position comes back in the low word. The cast to short restores its sign:
    // 0xFFFB becomes -5 rather than 65531.
    int SetPos(int nPos) { return (int)(short)LOWORD(SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos, 0))); }
    int GetPos() const { return (int)SendMessage(UDM_GETPOS); }
    int SetPos32(int nPos) { return (int)SendMessage(UDM_SETPOS32, 0, (LPARAM)nPos); }
    int GetPos32(LPBOOL lpbError = nullptr) const { return (int)SendMessage(UDM_GETPOS32, 0, (LPARAM)lpbError); }
    // The upper limit goes in the low word and the lower in the high word, the reverse of
    // CProgressCtrl::SetRange. SetRange(0, 100) sends 0x00000064.
    void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, (WPARAM)nLower, (LPARAM)nUpper); }
    DWORD GetRange() const { return (DWORD)SendMessage(UDM_GETRANGE); }
    void GetRange(int& lower, int& upper) const {
        DWORD r = GetRange();
        // Each half is cast to short so that negative limits survive: 0xFFF60064 gives lower -10
        // and upper 100.
        lower = (short)HIWORD(r);
        upper = (short)LOWORD(r);
    }
    void GetRange32(int& lower, int& upper) const { SendMessage(UDM_GETRANGE32, (WPARAM)&lower, (LPARAM)&upper); }
};

// Setters that take bRedraw mostly default to FALSE, so several changes can be made before the
// control is repainted once.
class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(TRACKBAR_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    int GetLineSize() const { return (int)SendMessage(TBM_GETLINESIZE); }
    int SetLineSize(int nSize) { return (int)SendMessage(TBM_SETLINESIZE, 0, nSize); }
    int GetPageSize() const { return (int)SendMessage(TBM_GETPAGESIZE); }
    int SetPageSize(int nSize) { return (int)SendMessage(TBM_SETPAGESIZE, 0, nSize); }
    int GetRangeMax() const { return (int)SendMessage(TBM_GETRANGEMAX); }
    int GetRangeMin() const { return (int)SendMessage(TBM_GETRANGEMIN); }
    void GetRange(int& nMin, int& nMax) const {
        nMin = GetRangeMin();
        nMax = GetRangeMax();
    }
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMIN, bRedraw, nMin); }
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMAX, bRedraw, nMax); }
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE) {
        // The minimum is sent without a redraw, so at most the second message repaints, when both
        // limits are in place.
        SetRangeMin(nMin, FALSE);
        SetRangeMax(nMax, bRedraw);
    }
    void GetSelection(int& nMin, int& nMax) const {
        nMin = (int)SendMessage(TBM_GETSELSTART);
        nMax = (int)SendMessage(TBM_GETSELEND);
    }
    void SetSelection(int nMin, int nMax) {
        // Only the second message asks for a redraw, which avoids painting a half-changed
        // selection.
        SendMessage(TBM_SETSELSTART, FALSE, nMin);
        SendMessage(TBM_SETSELEND, TRUE, nMax);
    }
    void ClearSel(BOOL bRedraw = FALSE) { SendMessage(TBM_CLEARSEL, bRedraw); }
    void GetChannelRect(LPRECT lprc) const { SendMessage(TBM_GETCHANNELRECT, 0, (LPARAM)lprc); }
    void GetThumbRect(LPRECT lprc) const { SendMessage(TBM_GETTHUMBRECT, 0, (LPARAM)lprc); }
    int GetThumbLength() const { return (int)SendMessage(TBM_GETTHUMBLENGTH); }
    void SetThumbLength(int nLength) { SendMessage(TBM_SETTHUMBLENGTH, (WPARAM)nLength); }
    int GetPos() const { return (int)SendMessage(TBM_GETPOS); }
    void SetPos(int nPos) { SendMessage(TBM_SETPOS, TRUE, nPos); }
    UINT GetNumTics() const { return (UINT)SendMessage(TBM_GETNUMTICS); }
    // The array belongs to the control: don't free it, and fetch it again after the tick marks
    // change.
    DWORD* GetTicArray() const { return (DWORD*)SendMessage(TBM_GETPTICS); }
    int GetTic(int nTic) const { return (int)SendMessage(TBM_GETTIC, (WPARAM)nTic); }
    // Answers a client coordinate, whereas GetTic answers the tick's logical position in the
    // range.
    int GetTicPos(int nTic) const { return (int)SendMessage(TBM_GETTICPOS, (WPARAM)nTic); }
    BOOL SetTic(int nTic) { return (BOOL)SendMessage(TBM_SETTIC, 0, nTic); }
    // Takes effect only on a trackbar created with TBS_AUTOTICKS.
    void SetTicFreq(int nFreq) { SendMessage(TBM_SETTICFREQ, (WPARAM)nFreq); }
    void ClearTics(BOOL bRedraw = FALSE) { SendMessage(TBM_CLEARTICS, bRedraw); }
    // fLocation TRUE means the buddy left of a horizontal trackbar or above a vertical one; FALSE
    // means the opposite end.
    CWnd* GetBuddy(BOOL fLocation = TRUE) const { return CWnd::FromHandle((HWND)SendMessage(TBM_GETBUDDY, fLocation)); }
    CWnd* SetBuddy(CWnd* pWndBuddy, BOOL fLocation = TRUE) {
        return CWnd::FromHandle(
            (HWND)SendMessage(TBM_SETBUDDY, fLocation, (LPARAM)(pWndBuddy ? pWndBuddy->m_hWnd : nullptr)));
    }
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(PROGRESS_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    // The lower limit goes in the low word here: SetRange(0, 100) sends 0x00640000.
    void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, (WPARAM)nLower, (LPARAM)nUpper); }
    void GetRange(int& nLower, int& nUpper) const {
        PBRANGE r{0, 0};
        // The message's own result holds just one limit, so both are read from the structure. It
        // starts at zero, which gives 0 and 0 if nothing fills it.
        SendMessage(PBM_GETRANGE, FALSE, (LPARAM)&r);
        nLower = r.iLow;
        nUpper = r.iHigh;
    }
    int GetPos() const { return (int)SendMessage(PBM_GETPOS); }
    int OffsetPos(int nPos) { return (int)SendMessage(PBM_DELTAPOS, (WPARAM)nPos); }
    int SetPos(int nPos) { return (int)SendMessage(PBM_SETPOS, (WPARAM)nPos); }
    int SetStep(int nStep) { return (int)SendMessage(PBM_SETSTEP, (WPARAM)nStep); }
    int GetStep() const { return (int)SendMessage(PBM_GETSTEP); }
    // Advances by the SetStep increment and starts over from the minimum once the maximum is
    // passed, unlike a position set directly with SetPos.
    int StepIt() { return (int)SendMessage(PBM_STEPIT); }
    COLORREF SetBarColor(COLORREF clrBar) { return (COLORREF)SendMessage(PBM_SETBARCOLOR, 0, (LPARAM)clrBar); }
    COLORREF GetBarColor() const { return (COLORREF)SendMessage(PBM_GETBARCOLOR); }
    COLORREF SetBkColor(COLORREF clrNew) { return (COLORREF)SendMessage(PBM_SETBKCOLOR, 0, (LPARAM)clrNew); }
    COLORREF GetBkColor() const { return (COLORREF)SendMessage(PBM_GETBKCOLOR); }
    // Needs the PBS_MARQUEE style. nInterval is the time between animation updates in
    // milliseconds.
    BOOL SetMarquee(BOOL fMarqueeMode, int nInterval) {
        return (BOOL)SendMessage(PBM_SETMARQUEE, (WPARAM)fMarqueeMode, (LPARAM)nInterval);
    }
    int SetState(int iState) { return (int)SendMessage(PBM_SETSTATE, (WPARAM)iState); }
    int GetState() const { return (int)SendMessage(PBM_GETSTATE); }
};
