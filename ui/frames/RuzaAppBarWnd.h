// A window docked to a side of the screen as a desktop app bar: the shell
// reserves its strip, or it auto-hides to a 2-pixel strip, or it floats as
// a captioned, resizable popup. The user drags it by its caption or surface.
#pragma once

#include "afx/afx.h"

// The callback message every bar hands the shell.
extern const UINT RUZA_APPBAR_CALLBACK;

class CRuzaAppBarWnd : public CWnd {
    DECLARE_SERIAL(CRuzaAppBarWnd)
public:
    // Sides: the shell's edges, and floating. -1 (undecided) lives only in
    // the drag code.
    enum : int { Side_Left = 0, Side_Top = 1, Side_Right = 2, Side_Bottom = 3, Side_Float = -2 };
    // Allowed actions.
    enum : DWORD {
        Allow_DockLeftRight = 0x01,
        Allow_DockTopBottom = 0x02,
        Allow_Float = 0x04,
        Allow_AutoHide = 0x10,
        Allow_AlwaysOnTop = 0x20,
    };
    // The registry section of the bars' state.
    static CString m_strRegSection;

    CRuzaAppBarWnd();
    ~CRuzaAppBarWnd() override;

    BOOL SetSide(int side);
    BOOL Float();
    BOOL SetAutoHide(BOOL on);
    void SetAlwaysOnTop(BOOL on);

    virtual BOOL LoadState(LPCTSTR profile, int index);
    virtual BOOL SaveState(LPCTSTR profile, int index);
    virtual void GetBorderSizes(CRect& sizes) const;
    virtual void GetCaptionRect(CRect& rect) const;
    virtual CString GetCaptionText() const;
    virtual void OnDrawBorder(CDC* pDC);
    virtual void OnDrawCaption(CDC* pDC);
    virtual UINT HitTest(CPoint point, BOOL detectCaption);
    virtual BOOL IsFloating() const { return !m_bRegistered; }
    virtual void GetScreenRect(CRect& rect) const;
    virtual void OnAppBarPosChanged();
    virtual void OnAppBarFullScreenApp(BOOL opening);
    virtual void OnAppBarWindowArrange(BOOL beginning) {}
    virtual void OnAppBarStateChange(BOOL autoHide, BOOL alwaysOnTop);

    int GetSide() const { return m_nSide; }
    int GetDockedThickness(int side) const { return side >= 0 && side < 4 ? m_nDockedDims[side] : 0; }
    void SetDockedThickness(int side, int thickness) {
        if (side >= 0 && side < 4) m_nDockedDims[side] = thickness;
    }
    CRect GetFloatRect() const { return m_rectFloat; }
    void SetFloatRect(const CRect& rect) { m_rectFloat = rect; }
    CRect GetDockedRect() const { return m_rectDocked; }
    BOOL IsAutoHideSetting() const { return m_bAutoHide; }
    BOOL IsAlwaysOnTopSetting() const { return m_bAlwaysOnTop; }
    BOOL IsRegistered() const { return m_bRegistered; }
    BOOL IsAutoHideRegistered() const { return m_bAutoHideRegistered; }
    BOOL IsHidden() const { return m_bHidden; }
    BOOL IsDocked() const { return m_bDocked; }
    BOOL IsDragging() const { return m_bDragging; }
    BOOL IsInSizeMove() const { return m_bInSizeMove; }
    DWORD GetAllowedActions() const { return m_dwAllowed; }
    void SetAllowedActions(DWORD allowed) { m_dwAllowed = allowed; }
    void DisableSlide(BOOL disable) { m_bSlideDisabled = disable; }
    void SetCaptionSource(HWND hwnd) { m_hCaptionSource = hwnd; }
    int GetCaptionHeight() const { return m_nCaptionHeight; }

protected:
    BOOL RegisterAppBar();
    BOOL UnregisterAppBar();
    void QueryPos(CRect& rect);
    void SetPos(CRect& rect);
    UINT GetAppBarState();
    HWND GetAutoHideBar(int side);
    BOOL SetAutoHideBarForEdge(int side, BOOL on);
    void AdjustDockedRect(CRect& rect);
    void SetDockedRect(int side, CRect rect, BOOL move, BOOL noReserve);
    BOOL DockToSide(int side, BOOL move, BOOL noReserve);
    BOOL RegisterAutoHide(BOOL on, BOOL move, BOOL noReserve);
    void UpdateDockedRect();
    void HideAutoHideBar();
    void ShowAutoHideBar();
    void SlideWindow(const CRect& target);

    afx_msg void OnDestroy();
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnNcMouseMove(UINT hit, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnCancelMode();
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
    afx_msg LRESULT OnAppBarCallback(WPARAM code, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    afx_msg LRESULT OnEnterSizeMove(WPARAM, LPARAM);
    afx_msg LRESULT OnExitSizeMove(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // The drag's next side from the pointer, -1 when not decided.
    int DragSide(CPoint screenPoint, CRect& tracking);
    void CutToSide(CRect& rect, int side, int thickness) const;

    BOOL m_bAutoHide;
    BOOL m_bAlwaysOnTop;
    int m_nSide;
    int m_nDockedDims[4];
    CRect m_rectFloat;
    BOOL m_bSlideDisabled;
    int m_nCaptionHeight;
    HWND m_hCaptionSource;
    DWORD m_dwAllowed;
    BOOL m_bRegistered;
    BOOL m_bAutoHideRegistered;
    BOOL m_bHidden;
    BOOL m_bDocked;
    BOOL m_bDragging;
    CRect m_rectTrack;
    CPoint m_ptDragAnchor;
    int m_nSideAtDragStart;
    BOOL m_bInSizeMove;
    CRect m_rectDocked;
    BOOL m_bForceRemember;
    BOOL m_bInSetPos;

    // The window just above a bar when a full-screen application opened;
    // one for all bars.
    static HWND m_hwndZOrderPrev;
};
