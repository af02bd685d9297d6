// The splitter between docked bars. A default slider lies on the inner
// edge of a group of docking bars docked at a frame edge and owns the
// group's container manager; an inner slider separates two parts of a
// group and only refers to its manager.
#pragma once

#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/toolbars/RuzaDockPlaces.h"

class CRuzaBarContainer;
class CRuzaBarContainerManager;
class CRuzaDockingControlBar;
class CRuzaSlider;

// The drag feedback of a slider: a small top-most popup filled with the
// button-shadow colour that follows the cursor.
class CRuzaTrackingWnd : public CWnd {
public:
    CRuzaTrackingWnd() = default;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};

class CRuzaSlider : public CRuzaBaseControlBar, public CRuzaDockSlider {
    DECLARE_DYNCREATE(CRuzaSlider)
public:
    // The slider a bar named by the toolbars is; NULL for NULL.
    static CRuzaSlider* Of(CRuzaBaseControlBar* bar) {
        ASSERT(bar == NULL || bar->IsKindOf(RUNTIME_CLASS(CRuzaSlider)));
        return static_cast<CRuzaSlider*>(bar);
    }
    CRuzaBaseControlBar* GetSliderBar() override { return this; }

    // Slider styles: the parts lie above and below (horizontal) or side by
    // side (vertical).
    static constexpr DWORD kStyleHorizontal = 0x1;
    static constexpr DWORD kStyleVertical = 0x2;

    CRuzaSlider();
    ~CRuzaSlider() override;

    void Init(BOOL defaultSlider = FALSE, CWnd* owner = NULL);

    BOOL IsHorizontal() const override { return (m_dwSliderStyle & kStyleHorizontal) != 0; }
    BOOL IsAutoHideMode() const override { return m_bAutoHideMode; }
    BOOL AllowsDynamicInsertBefore() const override;
    // The slider's size plus its group's, so that a default slider and its
    // group are laid out as one item.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void Serialize(CArchive& ar) override;

    // Moves the slider by offset and resizes what it separates.
    virtual void Move(CPoint& offset, BOOL reserved = TRUE);
    virtual void AddControlBar(CWnd* bar);
    // Back into the node the bar (or the tabbed bar that held it)
    // remembers; NULL when it remembers none.
    virtual CWnd* AddRecentControlBar(CWnd* bar);
    virtual BOOL InsertControlBar(CWnd* bar, CWnd* targetBar, DWORD alignment, LPCRECT rect = NULL);
    // The new bar takes the old one's place in the group.
    virtual BOOL ReplaceControlBar(CWnd* oldBar, CWnd* newBar);
    virtual void RemoveControlBar(CWnd* bar);
    // Lays out the slider and its group in a screen rectangle the dock
    // manager gives; the rectangle comes back in client coordinates.
    virtual void RepositionBars(CRect& rect, HDWP& hdwp);
    virtual BOOL InsertContainerManager(CWnd* targetBar, CRuzaBarContainerManager& source, DWORD alignment);
    // This default slider's empty group takes the visible part of another.
    virtual BOOL AddContainerManager(CRuzaBarContainerManager& source, BOOL outer);
    // A default slider shows itself while its group has a visible part.
    virtual BOOL CheckVisibility();
    virtual void OnShowControlBar(CWnd* bar, BOOL show);
    virtual BOOL CanBarsFloat();
    // Where a dragged window would dock onto this group.
    virtual void CalcExpectedDockedRect(CWnd* dragged, CPoint point, CRect& rect, BOOL& onCaption,
                                        CRuzaDockingControlBar*& target);
    // Leaves the dock site when the group holds nothing any more.
    virtual void ReleaseIfEmpty();

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CCreateContext* context = NULL);
    // Creates the window with the registered slider class; a default slider
    // first creates its group's manager.
    virtual BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                          CCreateContext* context = NULL);
    // Ends a drag; moveSlider applies it.
    virtual void StopTracking(BOOL moveSlider);

    BOOL IsTracking() const { return m_bCaptured; }
    CRuzaTrackingWnd* GetTrackingWnd() const { return m_pWndTrack; }
    const CRect& GetTrackingRect() const { return m_rectTrack; }
    const CRect& GetDragBounds() const { return m_rectDragBounds; }
    CRect GetRootContainerRect() const;
    CRuzaBarContainer* FindContainer(CWnd* bar, BOOL& isLeft) const;
    void StoreRecentDockInfo(CWnd* bar);
    void GetControlBars(CObList& list) const;
    CWnd* FindTabbedBar(UINT tabId) const;
    // Remembers, in the bar's recent dock information, the node of the
    // tabbed bar that held it.
    void StoreRecentTabbedInfo(CWnd* bar, CWnd* tabbedBar);
    // The two slider cursors, loaded with the first slider window.
    static HCURSOR GetSliderCursor(BOOL horizontal) { return horizontal ? m_hcurHorz : m_hcurVert; }
    // Largest thickness a slider read from a record may have.
    static constexpr int kMaxRecordThickness = 100;

    BOOL IsDefault() const { return m_bDefaultSlider; }
    int GetSliderID() const { return m_nID; }
    DWORD GetSliderStyle() const { return m_dwSliderStyle; }
    int GetWidth() const { return m_nWidth; }
    void SetAutoHideMode(BOOL autoHide) { m_bAutoHideMode = autoHide; }
    CRuzaBarContainerManager* GetContainerManager() const { return m_pContainerManager; }
    void SetContainerManager(CRuzaBarContainerManager* manager) { m_pContainerManager = manager; }
    CWnd* GetOwnerWnd() const { return m_pOwner; }
    // The first bar of the slider's group (its manager's), or NULL.
    CRuzaBaseControlBar* GetFirstBar() const;

    // The classes the framework creates for sliders and for a default
    // slider's manager.
    static CRuntimeClass* SliderRuntimeClass;
    static CRuntimeClass* SliderContainerManagerClass;

protected:
    // Leaves the manager (a default slider deletes it); the object then
    // deletes itself.
    afx_msg void OnNcDestroy();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnCancelMode();
    // Another window took the mouse: the drag ends without a move.
    afx_msg void OnCaptureChanged(CWnd* wnd);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    int m_nID;
    DWORD m_dwSliderStyle;
    int m_nWidth;  // thickness across the slider's direction
    BYTE m_bCaptured;
    BOOL m_bDefaultSlider;
    // The window was made: its end deletes the object. A creation that
    // fails leaves the object to its maker.
    BOOL m_bWindowMade = FALSE;
    BOOL m_bAutoHideMode;
    int m_nMinOffset;
    int m_nMaxOffset;
    int m_nStep;
    CRect m_rectTrack;
    CRect m_rectDragBounds;
    CRuzaTrackingWnd* m_pWndTrack;
    CRuzaBarContainerManager* m_pContainerManager;
    CWnd* m_pOwner;

    static HCURSOR m_hcurVert;
    static HCURSOR m_hcurHorz;
};
