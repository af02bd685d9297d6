// The splitter between docked bars. A default slider lies on the inner
// edge of a group of docking bars docked at a frame edge and owns the
// group's container manager; an inner slider separates two parts of a
// group and only refers to its manager.
#pragma once

#include "ui/toolbars/RuzaBaseControlBar.h"

class CRuzaBarContainerManager;
class CRuzaTrackingWnd;

class CRuzaSlider : public CRuzaBaseControlBar {
    DECLARE_DYNCREATE(CRuzaSlider)
public:
    // Slider styles: the parts lie above and below (horizontal) or side by
    // side (vertical).
    static constexpr DWORD kStyleHorizontal = 0x1;
    static constexpr DWORD kStyleVertical = 0x2;

    CRuzaSlider();
    ~CRuzaSlider() override;

    void Init(BOOL defaultSlider = FALSE, CWnd* owner = NULL);

    BOOL IsHorizontal() const override { return (m_dwSliderStyle & kStyleHorizontal) != 0; }
    BOOL IsAutoHideMode() const override { return m_bAutoHideMode; }

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CCreateContext* context = NULL);
    // Creates the window with the registered slider class; a default slider
    // first creates its group's manager.
    virtual BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                          CCreateContext* context = NULL);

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
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    int m_nID;
    DWORD m_dwSliderStyle;
    int m_nWidth;  // thickness across the slider's direction
    BYTE m_bCaptured;
    BOOL m_bDefaultSlider;
    BOOL m_bAutoHideMode;
    int m_nMinOffset;
    int m_nMaxOffset;
    int m_nStep;
    CRect m_rectTrack;
    CRect m_rectDragBounds;
    CRuzaTrackingWnd* m_pWndTrack;
    CRuzaBarContainerManager* m_pContainerManager;
    CWnd* m_pOwner;
};
