/*
 * Builds a column of recent files from a label, the pinned paths and then the application's recent
 * files not yet shown. FillList makes the children, OnAfterChangeRect calls it when there are none
 * and stacks them downwards, and OnMenuKey clicks the one whose mnemonic is typed. One running
 * number over both sources gives the mnemonics, while a recent file's command id follows its own
 * place in the application's list.
 */
#include "ui/ribbon/RuzaRibbonRecentFilesList.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/ribbon/RuzaRecentFileButton.h"
#include "ui/ribbon/RuzaRecentFileLabel.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonRecentFilesList, CRuzaRibbonButtonsGroup)

namespace {
const UINT kFirstRecentFileCommand = 57616;  // the platform's recent-file commands
const int kListWidth = 300;                  // at 96 DPI
}  // namespace

CRuzaRibbonRecentFilesList::CRuzaRibbonRecentFilesList(LPCTSTR caption) {
    SetText(caption != NULL ? caption : _T(""));
}

CString CRuzaRibbonRecentFilesList::FormatItemText(int index, const CString& name) {
    // The name's own ampersands are shown, not taken for the mnemonic.
    CString shown = name;
    shown.Replace(_T("&"), _T("&&"));
    CString text;
    // Index 0 gives "&1 name", 8 gives "&9 name" and 9 gives "1&0 name"; from 10 on no mnemonic is
    // added.
    if (index < 9)
        text.Format(_T("&%d %s"), index + 1, (LPCTSTR)shown);
    else if (index == 9)
        text.Format(_T("1&0 %s"), (LPCTSTR)shown);
    else
        text = shown;
    return text;
}

void CRuzaRibbonRecentFilesList::FillList() {
    RemoveAll();
    AddButton(new CRuzaRecentFileLabel(m_strText));
    CString curDir;
    // With no buffer the call returns the size needed, terminating null included.
    const DWORD length = ::GetCurrentDirectory(0, NULL);
    if (length > 0) {
        ::GetCurrentDirectory(length, curDir.GetBuffer((int)length));
        curDir.ReleaseBuffer();
    }
    // Only where missing: a root already ends with one.
    if (curDir.IsEmpty() || curDir[curDir.GetLength() - 1] != _T('\\')) curDir += _T('\\');
    CString curDirUpper = curDir;
    curDirUpper.MakeUpper();
    int k = 0;
    CRuzaAppWorkspace* workspace = GetAppWorkspace();
    if (workspace != NULL && m_bShowPins) {
        const CStringArray& pinned = workspace->GetPinnedPaths(TRUE);
        for (INT_PTR i = 0; i < pinned.GetSize(); ++i) {
            const CString path = pinned[i];
            if (path.IsEmpty()) continue;
            CString upper = path;
            upper.MakeUpper();
            const CString name = upper.Find(curDirUpper) == 0 ? path.Mid(curDir.GetLength()) : path;
            AddButton(new CRuzaRecentFileButton(CRuzaRecentFileButton::kPinnedCommand, FormatItemText(k++, name), path,
                                                TRUE, TRUE));
        }
    }
    CWinApp* app = AfxGetApp();
    CRecentFileList* recent = app != NULL ? app->m_pRecentFileList : NULL;
    if (recent == NULL) return;
    for (int i = 0; i < recent->GetSize(); ++i) {
        CString name;
        if (!recent->GetDisplayName(name, i, curDir, curDir.GetLength(), TRUE)) continue;
        const CString path = (*recent)[i];
        BOOL shown = FALSE;
        // The label fails the cast and is passed over. Earlier recent entries are compared too, so
        // a path listed twice appears once.
        for (int c = 0; c < GetCount() && !shown; ++c) {
            const auto* entry = DYNAMIC_DOWNCAST(CRuzaRecentFileButton, GetButton(c));
            shown = entry != NULL && entry->GetPath().CompareNoCase(path) == 0;
        }
        if (shown) continue;
        // The id uses i and the text uses k. With slot 0 already shown as the only pin, slot 1
        // gets "&2" and command 57617.
        AddButton(new CRuzaRecentFileButton(kFirstRecentFileCommand + i, FormatItemText(k++, name), path, m_bShowPins,
                                            FALSE));
    }
}

CSize CRuzaRibbonRecentFilesList::GetRegularSize(CDC* pDC) {
    // Two pixels above the children, as OnAfterChangeRect leaves, and two below.
    int cy = 4;
    for (int i = 0; i < GetCount(); ++i) {
        CRuzaBaseRibbonElement* child = GetButton(i);
        child->OnCalcTextSize(pDC);
        cy += child->GetSize(pDC).cy;
    }
    const double scale = GetGlobalData().GetImageScale();
    const int cx = scale != 1.0 ? (int)(kListWidth * scale) : kListWidth;
    return CSize(cx, cy);
}

void CRuzaRibbonRecentFilesList::OnAfterChangeRect(CDC* pDC) {
    if (GetCount() == 0) FillList();
    int y = m_rect.top + 2;
    for (int i = 0; i < GetCount(); ++i) {
        CRuzaBaseRibbonElement* child = GetButton(i);
        child->SetParentMenu(m_pParentMenu);
        child->OnCalcTextSize(pDC);
        const int height = child->GetSize(pDC).cy;
        child->SetRect(CRect(m_rect.left + 1, y, m_rect.right - 1, y + height));
        child->OnAfterChangeRect(pDC);
        // Read back after the child's own layout, so the next one starts where this one really
        // ends.
        y = child->GetLayoutRect().bottom;
    }
}

void CRuzaRibbonRecentFilesList::CopyFrom(const CRuzaBaseRibbonElement& s) {
    CRuzaRibbonButtonsGroup::CopyFrom(s);
    const auto* src = DYNAMIC_DOWNCAST(CRuzaRibbonRecentFilesList, const_cast<CRuzaBaseRibbonElement*>(&s));
    if (src != NULL) m_bShowPins = src->m_bShowPins;
}

void CRuzaRibbonRecentFilesList::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    for (int i = 0; i < GetCount(); ++i) GetButton(i)->OnDraw(pDC);
}

BOOL CRuzaRibbonRecentFilesList::OnMenuKey(UINT nUpperChar) {
    for (int i = 0; i < GetCount(); ++i) {
        auto* entry = DYNAMIC_DOWNCAST(CRuzaRibbonButton, GetButton(i));
        if (entry == NULL) continue;
        const CString text = entry->GetText();
        // The first ampersand marks the mnemonic: "1&0 name" answers to 0. A disabled entry is
        // passed over and the search goes on.
        const int amp = text.Find(_T('&'));
        if (amp < 0 || amp == text.GetLength() - 1) continue;
        CString key = text.Mid(amp + 1, 1);
        key.MakeUpper();
        if (key[0] != (TCHAR)nUpperChar || entry->IsDisabled()) continue;
        entry->OnClick(entry->GetLayoutRect().TopLeft());
        return TRUE;
    }
    return FALSE;
}
