// One drawn piece of an appointment: its rectangle, which ends of the
// appointment it shows and whether it is drawn. The extended piece adds
// what the screen views write back (tooltip, editor and text rectangles).
#pragma once

#include "core/geometry.h"
#include "core/types.h"

class CRuzaAppointmentDrawStruct {
public:
    // Border bits: the piece shows the appointment's start, its finish.
    enum { BorderStart = 1, BorderFinish = 2, BorderBoth = 3 };

    CRuzaAppointmentDrawStruct() { CRuzaAppointmentDrawStruct::Reset(); }
    virtual ~CRuzaAppointmentDrawStruct() = default;
    virtual void Reset() {
        m_Rect.SetRectEmpty();
        m_dwBorder = 0;
        m_bVisible = FALSE;
    }

    void SetRect(const CRect& rect) { m_Rect = rect; }
    const CRect& GetRect() const { return m_Rect; }
    void SetBorder(DWORD border) { m_dwBorder = border; }
    DWORD GetBorder() const { return m_dwBorder; }
    void SetVisible(BOOL visible) { m_bVisible = visible; }
    BOOL IsVisible() const { return m_bVisible; }

private:
    CRect m_Rect;
    DWORD m_dwBorder;
    BOOL m_bVisible;
};

class CRuzaAppointmentDrawStructEx : public CRuzaAppointmentDrawStruct {
public:
    CRuzaAppointmentDrawStructEx() { CRuzaAppointmentDrawStructEx::Reset(); }
    ~CRuzaAppointmentDrawStructEx() override = default;
    void Reset() override {
        CRuzaAppointmentDrawStruct::Reset();
        m_bToolTipNeeded = FALSE;
        m_RectEdit.SetRectEmpty();
        m_RectText.SetRectEmpty();
    }

    void SetToolTipNeeded(BOOL needed) { m_bToolTipNeeded = needed; }
    BOOL IsToolTipNeeded() const { return m_bToolTipNeeded; }
    void SetRectEdit(const CRect& rect) { m_RectEdit = rect; }
    const CRect& GetRectEdit() const { return m_RectEdit; }
    void SetRectText(const CRect& rect) { m_RectText = rect; }
    const CRect& GetRectText() const { return m_RectText; }

private:
    BOOL m_bToolTipNeeded;
    CRect m_RectEdit;
    CRect m_RectText;
};
