/*
 * Keeps one process-wide workspace pointer and packs a workspace's version into a single number.
 * The first workspace constructed is the one GetAppWorkspace returns; later ones do not replace
 * it, and its destructor empties the place.
 */
#include "ui/frames/RuzaAppWorkspace.h"

#include "user/user.h"

const UINT RUZA_ONSETCONTROLVMMODE = ::RegisterWindowMessageW(L"RUZA_ONSETCONTROLVMMODE");
const UINT RUZA_ONSETCONTROLAERO = ::RegisterWindowMessageW(L"RUZA_ONSETCONTROLAERO");
const UINT RUZA_ONSETCONTROBACKSTAGEMMODE = ::RegisterWindowMessageW(L"RUZA_ONSETCONTROBACKSTAGEMMODE");
const UINT RUZA_ONAFTERUPDATECAPTION = ::RegisterWindowMessageW(L"RUZA_ONAFTERUPDATECAPTION");

namespace {

// The application's workspace; nothing in the layer makes one.
CRuzaAppWorkspace* g_pAppWorkspace = nullptr;

}  // namespace

CRuzaAppWorkspace* GetAppWorkspace() { return g_pAppWorkspace; }

CRuzaAppWorkspace::CRuzaAppWorkspace() : m_nMajorVersion(-1), m_nMinorVersion(-1) {
    if (g_pAppWorkspace == nullptr) g_pAppWorkspace = this;
}

CRuzaAppWorkspace::~CRuzaAppWorkspace() {
    if (g_pAppWorkspace == this) g_pAppWorkspace = nullptr;
}

int CRuzaAppWorkspace::GetDataVersion() const {
    if (m_nMajorVersion == -1 || m_nMinorVersion == -1) return -1;
    // Version 9.5 gives 0x90500, the minor number filling the second byte. Version 2.12 gives
    // 0x20120, its two digits going into separate hex places.
    const int nMinor = m_nMinorVersion < 10 ? (m_nMinorVersion % 10) * 256
                                            : (m_nMinorVersion / 10) * 256 + (m_nMinorVersion % 10) * 16;
    return (m_nMajorVersion << 16) + nMinor;
}
