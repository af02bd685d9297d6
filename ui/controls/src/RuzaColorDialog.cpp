#include "ui/controls/RuzaColorDialog.h"

#include "ui/foundation/RuzaSystemData.h"

IMPLEMENT_DYNAMIC(CRuzaColorDialog, CRuzaDialog)

CRuzaColorDialog::CRuzaColorDialog(COLORREF initial, DWORD, CWnd* parent, HPALETTE palette)
    : CRuzaDialog(kTemplateId, parent),
      m_CurrentColor(initial),
      m_NewColor(initial),
      m_pPalette(NULL),
      m_bIsMyPalette(TRUE) {
    if (palette != NULL) {
        // A wrapper of our own around the caller's handle, detached again
        // before it goes.
        m_pPalette = new CPalette;
        m_pPalette->Attach(palette);
        m_bIsMyPalette = FALSE;
    }
    m_bUsesLibraryResources = TRUE;
    EnableVisualManagerStyle(GetGlobalData().dialogsUseVisualManager, TRUE, NULL);
}

CRuzaColorDialog::~CRuzaColorDialog() { ReleasePalette(); }

void CRuzaColorDialog::ReleasePalette() {
    if (m_pPalette == NULL) return;
    if (m_bIsMyPalette)
        m_pPalette->DeleteObject();
    else
        m_pPalette->Detach();
    delete m_pPalette;
    m_pPalette = NULL;
}
