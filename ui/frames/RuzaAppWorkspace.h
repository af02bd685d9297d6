// The application workspace: the per-application state holder of the
// layer. The application supplies it (the first one made is the one
// GetAppWorkspace answers until it is destroyed); this system makes none.
#pragma once

#include "core/types.h"
#include "core/cstring.h"

class CRuzaAppWorkspace {
public:
    CRuzaAppWorkspace();
    virtual ~CRuzaAppWorkspace();
    CRuzaAppWorkspace(const CRuzaAppWorkspace&) = delete;
    CRuzaAppWorkspace& operator=(const CRuzaAppWorkspace&) = delete;

    // The version of the loaded data: (major << 16) + (minor / 10) * 256 +
    // (minor % 10) * 16, or (minor % 10) * 256 for a minor below 10; -1
    // while either part is not set.
    int GetDataVersion() const;

    int m_nMajorVersion;  // -1: not set
    int m_nMinorVersion;  // -1: not set

    // The registry section below which the layer keeps its saved state.
    CString m_strRegSection;
    // Dialogs hand the mouse wheel to the window under the cursor.
    BOOL m_bForwardMouseWheel = FALSE;
    // Toolbars keep the buttons their resources had ("OriginalItems") and
    // carry resource changes into a customised bar at the next start.
    BOOL m_bKeepOriginalItems = FALSE;
};

// The application workspace; NULL when there is none.
CRuzaAppWorkspace* GetAppWorkspace();

// Messages a dialog sends its child controls to switch their drawing: wParam
// the visual manager's look (BOOL), glass (BOOL); backstage mode takes no
// value and is switched on for good. Each control answers 0.
extern const UINT RUZA_ONSETCONTROLVMMODE;
extern const UINT RUZA_ONSETCONTROLAERO;
extern const UINT RUZA_ONSETCONTROBACKSTAGEMMODE;
// Sent by a dialog to itself after its caption buttons changed.
extern const UINT RUZA_ONAFTERUPDATECAPTION;
