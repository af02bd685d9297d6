// The images and colours of one context-category colour of the ribbon
// (red to violet); the Office looks hold seven.
#pragma once

#include "ui/looks/RuzaBitmapCache.h"
#include "ui/foundation/RuzaControlRenderer.h"

class CRuzaRibbonContextColorSet {
public:
    CRuzaRibbonContextColorSet();
    virtual ~CRuzaRibbonContextColorSet();
    CRuzaRibbonContextColorSet(const CRuzaRibbonContextColorSet&) = delete;
    CRuzaRibbonContextColorSet& operator=(const CRuzaRibbonContextColorSet&) = delete;

    // Empties the four renderers and both caches.
    void CleanUp();

    CRuzaControlRenderer m_ctrlCaption;     // above the category tabs
    CRuzaControlRenderer m_ctrlBack;        // the category's panel area
    CRuzaControlRenderer m_ctrlTab;
    CRuzaControlRenderer m_ctrlBtnDefault;  // a collapsed panel's button
    COLORREF m_clrCaptionText;
    COLORREF m_clrTabText;
    COLORREF m_clrTabTextHighlighted;
    COLORREF m_clrTabTextActive;
    CRuzaBitmapCache m_cacheBack;
    CRuzaBitmapCache m_cacheBtnDefault;
};
