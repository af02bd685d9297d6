// Small clock faces for appointment times: one icon per five minutes of the
// day (288), composed once from the hour-face and minute-hand strips.
#pragma once

#include "core/oledate.h"
#include "gdi/afxgdi.h"

class CRuzaPlannerClockIcons : public CObject {
    DECLARE_DYNCREATE(CRuzaPlannerClockIcons)
public:
    enum { kFaceCount = 48, kHandCount = 24, kIconCount = 288 };

    CRuzaPlannerClockIcons();
    ~CRuzaPlannerClockIcons() override;

    // The icon of nHour:nMinute (index nHour * 12 + nMinute / 5) at pt;
    // nothing for an index outside 0 .. 287.
    virtual void DrawIcon(CDC* pDC, const CPoint& pt, int nHour, int nMinute);
    virtual void DrawIcon(CDC* pDC, const CPoint& pt, const COleDateTime& time);
    // 0 x 0 until the icons are composed.
    virtual CSize GetIconSize();
    // Composes the icons the first time; a failure is tried again on the
    // next call (nothing is cached about it).
    virtual BOOL Initialize();

    static int GetIconIndex(int nHour, int nMinute) { return nHour * 12 + nMinute / 5; }

private:
    CImageList m_Icons;
    int m_nIconWidth;
    int m_nIconHeight;
    BOOL m_bInitialized;
};
