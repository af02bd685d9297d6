// The extension customize dialog: the layer's customize sheet.
#pragma once

#include "ui/customize/RuzaToolbarCustomize.h"

// Flags of the customize dialog: the sheet's.
#define AFX_CUSTOMIZE_MENU_SHADOWS RUZA_CUSTOMIZE_MENU_SHADOWS
#define AFX_CUSTOMIZE_TEXT_LABELS RUZA_CUSTOMIZE_TEXT_LABELS
#define AFX_CUSTOMIZE_MENU_ANIMATIONS RUZA_CUSTOMIZE_MENU_ANIMATIONS
#define AFX_CUSTOMIZE_NOHELP RUZA_CUSTOMIZE_NOHELP
#define AFX_CUSTOMIZE_CONTEXT_HELP RUZA_CUSTOMIZE_CONTEXT_HELP
#define AFX_CUSTOMIZE_NOTOOLS RUZA_CUSTOMIZE_NOTOOLS
#define AFX_CUSTOMIZE_MENUAMPERS RUZA_CUSTOMIZE_MENUAMPERS
#define AFX_CUSTOMIZE_NO_LARGE_ICONS RUZA_CUSTOMIZE_NO_LARGE_ICONS

// The modeless customize sheet of a frame; it deletes itself with its
// window.
class CMFCToolBarsCustomizeDialog : public CRuzaToolbarCustomize {
public:
    CMFCToolBarsCustomizeDialog(CFrameWnd* frame, BOOL scanMenus = FALSE,
                                UINT flags = AFX_CUSTOMIZE_MENU_SHADOWS | AFX_CUSTOMIZE_TEXT_LABELS |
                                             RUZA_CUSTOMIZE_LOOK_2000 | AFX_CUSTOMIZE_MENU_ANIMATIONS,
                                CList<CRuntimeClass*, CRuntimeClass*>* extraPages = NULL)
        : CRuzaToolbarCustomize(frame, scanMenus, flags, extraPages) {}
};
