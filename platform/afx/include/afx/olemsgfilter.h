// The OLE message filter of a thread: AfxOleInit gives the thread one, and
// its presence (CWinThread::m_pMessageFilter) tells that the thread has
// initialised OLE through the class library. Calls between processes are
// not made here, so it filters nothing.
#pragma once

#include "afx/cmdtarget.h"

class COleMessageFilter : public CCmdTarget {
    DECLARE_DYNAMIC(COleMessageFilter)
public:
    COleMessageFilter() = default;
    BOOL Register();
    void Revoke();
    BOOL IsRegistered() const { return m_bRegistered; }

private:
    BOOL m_bRegistered = FALSE;
};
