// Buttons, list, status bar, tooltip and image strips of the extension
// classes: the component layer's classes under the class library's names.
#pragma once

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaListCtrl.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaToolTipCtrl.h"

class CMFCButton : public CRuzaButton {
    DECLARE_DYNCREATE(CMFCButton)
public:
    CMFCButton() = default;
};

class CMFCListCtrl : public CRuzaListCtrl {
    DECLARE_DYNAMIC(CMFCListCtrl)
public:
    CMFCListCtrl() = default;
};

class CMFCToolTipCtrl : public CRuzaToolTipCtrl {
    DECLARE_DYNCREATE(CMFCToolTipCtrl)
public:
    explicit CMFCToolTipCtrl(const CRuzaToolTipParams* params = nullptr) : CRuzaToolTipCtrl(params) {}
};

class CMFCToolBarImages : public CRuzaToolBarImages {
public:
    CMFCToolBarImages() = default;
};

// The frame's status bar: the layer's.
class CMFCStatusBar : public CRuzaStatusBar {
    DECLARE_DYNCREATE(CMFCStatusBar)
public:
    CMFCStatusBar() = default;
};
