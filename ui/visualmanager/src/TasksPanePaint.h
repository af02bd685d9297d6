// The content of a task of a tasks pane, as the looks draw it: its icon and
// its text in the task's font and colour.
#pragma once

#include <algorithm>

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
    auto orDefault = [](COLORREF clr, COLORREF clrFallback) { return clr != kNone ? clr : clrFallback; };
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

// Where a group caption's text goes: after the tool box's box (textLeft >= 0)
// or after the icon, else the horizontal offset in; down by the vertical
// offset; its right end short of the collapse glyph (or the offset), never
// left of its left end. The pane's own offsets win over the look's.
inline CRect GroupCaptionTextRect(const CRuzaTasksGroup* group, int textLeft, BOOL iconDrawn, int iconOffset,
                                  BOOL canCollapse, int horzDefault, int vertDefault) {
    const CRuzaTasksPane* pane = group->m_pPane;
    const int horzOffset =
        pane != NULL && pane->m_nGroupCaptionHorzOffset != -1 ? pane->m_nGroupCaptionHorzOffset : horzDefault;
    const int vertOffset =
        pane != NULL && pane->m_nGroupCaptionVertOffset != -1 ? pane->m_nGroupCaptionVertOffset : vertDefault;
    const CRect rectCaption = group->m_rect;
    CRect rectText = rectCaption;
    if (textLeft >= 0) {
        rectText.left = textLeft;
    } else {
        rectText.left += iconDrawn ? group->m_sizeIcon.cx + iconOffset : horzOffset;
    }
    rectText.top += vertOffset;
    rectText.right =
        std::max(rectText.left, rectCaption.right - (canCollapse ? rectCaption.Height() : horzOffset));
    return rectText;
}

}  // namespace baselook
