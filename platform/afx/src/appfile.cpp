// The application's file prompt and File Open; Save As of documents.
#include "afx_internal.h"
#include "afx/commdlg.h"
#include "afx/docfilter.h"

namespace {

// Adds "name|*.ext;*.ext2|" for a template whose strings give a filter
// name and extensions (".pdf" or ".pdf;.fdf"); the first extension is the
// default one when *pDefExt is still empty.
void AppendFilter(CString& filter, const CDocTemplate* pTemplate, CString* pDefExt) {
    CString name, exts;
    // Both strings must be there before anything is appended, since the caller tells by the
    // filter's length whether the template gave an entry.
    if (!pTemplate->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty()) return;
    if (!pTemplate->GetDocString(exts, CDocTemplate::filterExt) || exts.IsEmpty()) return;
    CString patterns, ext;
    for (int i = 0; AfxExtractSubString(ext, exts, i, ';'); i++) {
        ext.Trim();
        if (ext.IsEmpty()) continue;
        if (!patterns.IsEmpty()) patterns += _T(";");
        // A piece that begins with a dot gets a star, so ".pdf; .fdf" becomes "*.pdf;*.fdf" and
        // the default extension "pdf".
        patterns += ext[0] == '.' ? _T("*") + ext : ext;
        if (pDefExt != nullptr && pDefExt->IsEmpty()) *pDefExt = ext[0] == '.' ? ext.Mid(1) : ext;
    }
    if (patterns.IsEmpty()) return;
    filter += name + _T("|") + patterns + _T("|");
}

}  // namespace

// Builds the filter string and returns how many templates gave an entry. The all-files entry is
// added last and not counted, so with 0 the filter still has one choice. A template in `only`
// takes precedence over the application's list.
int TavDocTemplateFilter(CString& filter, CString* defExt, const CWinApp* app, const CDocTemplate* only,
                         LPCTSTR allFiles) {
    filter.Empty();
    if (defExt != nullptr) defExt->Empty();
    int count = 0;
    auto add = [&](const CDocTemplate* pTemplate) {
        const int before = filter.GetLength();
        AppendFilter(filter, pTemplate, defExt);
        if (filter.GetLength() != before) ++count;
    };
    if (only != nullptr) {
        add(only);
    } else if (app != nullptr) {
        for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != nullptr;) add(app->GetNextDocTemplate(pos));
    }
    CString all = allFiles != nullptr ? allFiles : _T("");
    if (all.IsEmpty() && !all.LoadString(AFX_IDS_ALLFILTER)) all = _T("All Files (*.*)");
    // The closing double bar ends the list, as in "PDF|*.pdf|All Files (*.*)|*.*||".
    filter += all + _T("|*.*||");
    return count;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    CString title;
    if (!title.LoadString(nIDSTitle)) title = bOpenFileDialog ? _T("Open") : _T("Save As");
    CString filter, defExt;
    TavDocTemplateFilter(filter, &defExt, this, pTemplate, nullptr);

    CFileDialog dlg(bOpenFileDialog, defExt.IsEmpty() ? nullptr : (LPCTSTR)defExt,
                    fileName.IsEmpty() ? nullptr : (LPCTSTR)fileName, lFlags | OFN_HIDEREADONLY, filter,
                    AfxGetMainWnd());
    // The structure holds just the pointer, so title has to live until DoModal returns.
    dlg.m_ofn.lpstrTitle = title;
    // On cancel or failure fileName keeps what the caller passed in.
    if (dlg.DoModal() != IDOK) return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

void CWinApp::OnFileOpen() {
    CString newName;
    // With no template given, the filter offers those of the whole application.
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    OpenDocumentFile(newName);
}
