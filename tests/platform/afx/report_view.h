// The document and view of the MDI tests: ID_WHO reaches the view, which
// logs the title of its document.
#pragma once

#include "afx/afx.h"

#include <vector>

namespace {

enum { ID_WHO = 0x8200 };

std::vector<CString> g_log;

class CReportDoc : public CDocument {
    DECLARE_DYNCREATE(CReportDoc)
};
IMPLEMENT_DYNCREATE(CReportDoc, CDocument)

class CReportView : public CView {
    DECLARE_DYNCREATE(CReportView)
public:
    void OnDraw(CDC*) override {}

protected:
    void OnWho() { g_log.push_back(_T("view of ") + GetDocument()->GetTitle()); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CReportView, CView)
BEGIN_MESSAGE_MAP(CReportView, CView)
    ON_COMMAND(ID_WHO, &CReportView::OnWho)
END_MESSAGE_MAP()

}  // namespace
