// The content of a task of a tasks pane, as the looks draw it: its icon and
// its text in the task's font and colour.
#pragma once

#include <algorithm>

#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPane.h"

namespace baselook {

// The icon (when the task has one and the list's icons have a width) at the
// rectangle's top-left, then the text past the icon column and its gap: labels (tasks without a
// command) in the regular or bold font, disabled tasks in grey, hot tasks
// underlined in their hot colour or clrHotDefault, the others in their
// colour or window text. The text wraps where the pane wraps that kind of
// task; otherwise it is one line without its line breaks. The caller
// restores the DC's font and text colour.
inline void DrawTaskContent(CDC* pDC, const CRuzaTasksPaneTask* task, CImageList* icons, BOOL highlighted,
                            COLORREF clrHotDefault, int defaultIconOffset) {
    constexpr COLORREF kNone = (COLORREF)-1;
    auto orDefault = [](COLORREF clr, COLORREF clrFallback) { return clr != kNone ? clr : clrFallback; };
    CRuzaSystemData& sys = GetGlobalData();
    const CRuzaTasksPane* pane = task->GetGroup() != NULL ? task->GetGroup()->GetPane() : NULL;
    CRect rectText = task->GetRect();
    int cx = 0;
    int cy = 0;
    if (icons != NULL) {
        icons->GetIconSize(&cx, &cy);
    }
    if (icons != NULL && task->GetIcon() >= 0 && cx > 0) {
        icons->Draw(pDC, task->GetIcon(), task->GetRect().TopLeft(), ILD_TRANSPARENT);
    }
    // The text starts past the icon column and its gap, icon or not, as
    // the pane's layout reserves them for every task.
    const int own = pane != NULL ? pane->GetIconTextGap() : -1;
    rectText.left += std::max(cx, 0) + (own != -1 ? own : defaultIconOffset);

    const BOOL label = task->GetCommandID() == 0;
    CFont* font = &sys.fontRegular;
    COLORREF clrText = orDefault(task->GetTextColor(), sys.colorWindowText);
    if (label) {
        font = task->IsBold() ? &sys.fontBold : &sys.fontRegular;
    } else if (!task->IsEnabled()) {
        clrText = sys.colorGrayText;
    } else if (highlighted) {
        font = &sys.fontUnderline;
        clrText = orDefault(task->GetTextHotColor(), clrHotDefault);
    }
    pDC->SelectObject(font);
    pDC->SetTextColor(clrText);

    const BOOL wrap = pane != NULL && (label ? pane->IsWrapLabelText() : pane->IsWrapTaskText());
    if (wrap) {
        pDC->DrawText(task->GetName(), rectText, DT_WORDBREAK);
        return;
    }
    CString text = task->GetName();
    text.Remove(L'\n');
    text.Remove(L'\r');
    pDC->DrawText(text, rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

// Where a group caption's text goes: after the tool box's box (textLeft >= 0)
// or after the icon, else the horizontal offset in; down by the vertical
// offset; its right end short of the collapse glyph (or the offset), never
// left of its left end. The pane's own offsets win over the look's.
inline CRect GroupCaptionTextRect(const CRuzaTasksPaneGroup* group, int textLeft, BOOL iconDrawn, int iconOffset,
                                  BOOL canCollapse, int horzDefault, int vertDefault) {
    const CRuzaTasksPane* pane = group->GetPane();
    const int horzOffset =
        pane != NULL && pane->GetCaptionTextIndent() != -1 ? pane->GetCaptionTextIndent() : horzDefault;
    const int vertOffset =
        pane != NULL && pane->GetCaptionTextTop() != -1 ? pane->GetCaptionTextTop() : vertDefault;
    const CRect rectCaption = group->GetRect();
    CRect rectText = rectCaption;
    if (textLeft >= 0) {
        rectText.left = textLeft;
    } else {
        rectText.left += iconDrawn ? group->GetIconSize().cx + iconOffset : horzOffset;
    }
    rectText.top += vertOffset;
    rectText.right =
        std::max(rectText.left, rectCaption.right - (canCollapse ? rectCaption.Height() : horzOffset));
    return rectText;
}

}  // namespace baselook
