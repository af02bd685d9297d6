// The OLE message filter and the class library's OLE start-up.
#include "afx_internal.h"
#include "afx/olemsgfilter.h"

IMPLEMENT_DYNAMIC(COleMessageFilter, CCmdTarget)

BOOL COleMessageFilter::Register() {
    m_bRegistered = TRUE;
    return TRUE;
}

void COleMessageFilter::Revoke() { m_bRegistered = FALSE; }

BOOL AfxOleInit() {
    CWinThread* pThread = AfxGetThread();
    // The thread's message filter doubles as the mark that OLE is already started.
    if (pThread != nullptr && pThread->m_pMessageFilter != nullptr) return TRUE;  // done already
    // S_FALSE, returned when the thread had OLE initialised before, counts as success and needs
    // its own OleUninitialize too.
    if (FAILED(::OleInitialize(nullptr))) return FALSE;
    if (CWinApp* pApp = AfxGetApp()) pApp->m_bOleInitialized = TRUE;
    if (pThread != nullptr) {
        pThread->m_pMessageFilter = new COleMessageFilter;
        pThread->m_pMessageFilter->Register();
    }
    return TRUE;
}

// Must run on the thread that called AfxOleInit. Without a filter it does nothing, so a second
// call does not uninitialise twice.
void AfxOleTerm() {
    CWinThread* pThread = AfxGetThread();
    if (pThread == nullptr || pThread->m_pMessageFilter == nullptr) return;
    pThread->m_pMessageFilter->Revoke();
    delete pThread->m_pMessageFilter;
    pThread->m_pMessageFilter = nullptr;
    ::OleUninitialize();
}
