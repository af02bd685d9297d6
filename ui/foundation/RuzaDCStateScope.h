// Saves a device context's state (selected objects, colours, modes, clip
// region, origins) and puts it back when the scope ends, so that a drawing
// operation leaves the caller's DC as it found it.
#pragma once

#include "gdi/afxgdi.h"

class CRuzaDCStateScope {
public:
    explicit CRuzaDCStateScope(CDC* dc) : m_pDC(dc), m_nSaved(dc != NULL ? dc->SaveDC() : 0) {}
    ~CRuzaDCStateScope() {
        if (m_pDC != NULL && m_nSaved != 0) {
            m_pDC->RestoreDC(m_nSaved);
        }
    }
    CRuzaDCStateScope(const CRuzaDCStateScope&) = delete;
    CRuzaDCStateScope& operator=(const CRuzaDCStateScope&) = delete;

private:
    CDC* m_pDC;
    int m_nSaved;
};
