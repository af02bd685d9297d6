// A marker of the central group: drawn inside the group's window at its
// place rather than in a window of its own.
#pragma once

#include "ui/docking/RuzaSmartDockingMarker.h"

class CRuzaSDCentralGroup;

class CRuzaSDCentralGroupMarker : public CRuzaSmartDockingMarker {
public:
    CRuzaSDCentralGroupMarker() = default;
    ~CRuzaSDCentralGroupMarker() override = default;

    // The group owns the window: these do nothing.
    void Create(int, CWnd*) override {}
    void Destroy() override {}
    void Show(BOOL) override {}
    void Reposition(CRect) override {}
    void SetHighlight(BOOL on) override;
    BOOL HitTest(CPoint screenPoint) override;

    virtual void CreateInGroup(int type, CRuzaSDCentralGroup* group);
    virtual void DeleteRegion();
    virtual void Draw(CDC* dc, BOOL alpha);
    void SetVisible(BOOL visible, BOOL redraw);

    BOOL IsVisible() const { return m_bVisible; }
    CPoint GetPosition() const { return m_ptOffset; }

private:
    CRuzaSDCentralGroup* m_pCentralGroup = NULL;
    CPen m_penFrame;
    CPen m_penHighlight;
    COLORREF m_clrFrame = (COLORREF)-1;
    CPoint m_ptOffset;  // top-left of the image in the group window
    BOOL m_bVisible = TRUE;
};
