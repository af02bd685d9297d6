// The content of a task of a tasks pane, as the looks draw it: its icon and
// its text in the task's font and colour.
#pragma once

#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaTask.h"
#include "ui/panes/RuzaTasksGroup.h"
#include "ui/panes/RuzaTasksPane.h"

namespace baselook {

// The icon (when the task has one and the list's icons have a width) at the
// rectangle's top-left, then the text after it: labels (tasks without a
// command) in the regular or bold font, disabled tasks in grey, hot tasks
// underlined in their hot colour or clrHotDefault, the others in their
// colour or window text. The text wraps where the pane wraps that kind of
// task; otherwise it is one line without its line breaks. The caller
// restores the DC's font and text colour.
inline void DrawTaskContent(CDC* pDC, const CRuzaTask* task, CImageList* icons, BOOL highlighted,
                            COLORREF clrHotDefault, int defaultIconOffset) {
    constexpr COLORREF kNone = (COLORREF)-1;
    auto orDefault = [](COLORREF color, COLORREF fallback) { return color != kNone ? color : fallback; };
    CRuzaSystemData& sys = GetGlobalData();
    const CRuzaTasksPane* pane = task->m_pGroup != NULL ? task->m_pGroup->m_pPane : NULL;
    CRect rectText = task->m_rect;
    if (icons != NULL && task->m_nIcon >= 0) {
        int cx = 0;
        int cy = 0;
        icons->GetIconSize(&cx, &cy);
        if (cx > 0) {
            icons->Draw(pDC, task->m_nIcon, task->m_rect.TopLeft(), ILD_TRANSPARENT);
            const int own = pane != NULL ? pane->m_nTaskIconOffset : -1;
            rectText.left += cx + (own != -1 ? own : defaultIconOffset);
        }
    }

    const BOOL label = task->m_uiCommandID == 0;
    CFont* font = &sys.fontRegular;
    COLORREF clrText = orDefault(task->m_clrText, sys.colorWindowText);
    if (label) {
        font = task->m_bIsBold ? &sys.fontBold : &sys.fontRegular;
    } else if (!task->m_bEnabled) {
        clrText = sys.colorGrayText;
    } else if (highlighted) {
        font = &sys.fontUnderline;
        clrText = orDefault(task->m_clrTextHot, clrHotDefault);
    }
    pDC->SelectObject(font);
    pDC->SetTextColor(clrText);

    const BOOL wrap = pane != NULL && (label ? pane->m_bWrapLabels : pane->m_bWrapTasks);
    if (wrap) {
        pDC->DrawText(task->m_strName, rectText, DT_WORDBREAK);
        return;
    }
    CString text = task->m_strName;
    text.Remove(L'\n');
    text.Remove(L'\r');
    pDC->DrawText(text, rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

}  // namespace baselook
