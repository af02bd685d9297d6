// The edit's prompt and error text, its search mode, the prompt tooltip and
// the suggestions asked of the parent.
#include "ui/controls/RuzaEdit.h"
#include "ui/foundation/RuzaWindowGuard.h"

#include "res/ruza_edit.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaVisualManager.h"

namespace {

constexpr UINT kPromptRedraw = RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;
// DT_NOPREFIX shows an ampersand as typed, and DT_END_ELLIPSIS shortens a long text, which then
// gets a tooltip.
constexpr UINT kPromptFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT_PTR kPromptToolId = 1;

}  // namespace

// Stores the prompt even before the window exists; a null prompt clears it.
void CRuzaEdit::SetPrompt(LPCTSTR prompt, COLORREF clrPrompt, BOOL redraw) {
    const CString old = m_strSearchPrompt;
    const COLORREF oldColor = m_clrSearchPrompt;
    m_strSearchPrompt = prompt != nullptr ? prompt : _T("");
    m_clrSearchPrompt = clrPrompt;
    // Prompt and error share this flag, so clearing one must not switch off the other.
    m_bHasPrompt = !m_strSearchPrompt.IsEmpty() || !m_strErrorMessage.IsEmpty();
    if (GetSafeHwnd() == NULL) return;
    const BOOL wasEmpty = m_bTextIsEmpty;
    m_bTextIsEmpty = IsTextEmpty();
    // Besides a new text or colour, a change between empty and filled since the last check needs a
    // redraw, as it shows or hides the prompt.
    if (redraw && (oldColor != clrPrompt || old != m_strSearchPrompt || wasEmpty != m_bTextIsEmpty))
        RedrawWindow(NULL, NULL, kPromptRedraw);
}

// Sets the error, or clears it when null. OnChange calls this with null, so an error lasts until
// the text is next changed.
void CRuzaEdit::SetErrorMessage(LPCTSTR error, COLORREF clrError, BOOL redraw) {
    const CString old = m_strErrorMessage;
    const COLORREF oldColor = m_clrErrorText;
    m_strErrorMessage = error != nullptr ? error : _T("");
    m_clrErrorText = clrError;
    m_bHasPrompt = !m_strSearchPrompt.IsEmpty() || !m_strErrorMessage.IsEmpty();
    if (GetSafeHwnd() == NULL) return;
    m_bTextIsEmpty = IsTextEmpty();
    if (redraw && (oldColor != clrError || old != m_strErrorMessage)) RedrawWindow(NULL, NULL, kPromptRedraw);
}

// Turns search mode on with its prompt and two images, or off again. Turning it off keeps the
// prompt text, but IsDrawPrompt then needs m_bHasPrompt, which this method does not change.
void CRuzaEdit::EnableSearchMode(BOOL enable, LPCTSTR prompt, COLORREF clrPrompt, BOOL redraw) {
    m_bSearchMode = enable;
    if (enable) {
        m_strSearchPrompt = prompt != nullptr ? prompt : _T("");
        m_clrSearchPrompt = clrPrompt;
        const BOOL highColor = IsHighColorImages();
        const COLORREF clrFace = GetGlobalData().colorButtonFace;
        const auto load = [&](CRuzaToolBarImages& images, UINT id) {
            // Images already loaded are kept, so enabling again changes just the prompt and its
            // colour.
            if (images.GetCount() > 0) return;
            CRuzaLocalResource local;
            if (!images.Load(id)) return;  // the "..." label stays the face
            images.SetSingleImage(TRUE);
            if (images.GetTransparentColor() != clrFace) {
                // The derived images were made with the old transparent colour and have to be
                // built again.
                images.SetTransparentColor(clrFace);
                images.CreateDerivedImages(0);
                images.CreateDerivedImages(1);
            }
        };
        load(m_ImageSearch, highColor ? IDB_RUZA_EDIT_SEARCH24 : IDB_RUZA_EDIT_SEARCH);
        load(m_ImageClear, highColor ? IDB_RUZA_EDIT_CLEAR24 : IDB_RUZA_EDIT_CLEAR);
    } else {
        if (m_ImageSearch.GetCount() > 0) m_ImageSearch.Clear();
        if (m_ImageClear.GetCount() > 0) m_ImageClear.Clear();
    }
    EnableBrowseButton(enable, _T("..."));
    if (redraw && GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, kPromptRedraw);
}

// An error shows over any text, a prompt just in an empty edit, and neither while the edit has the
// focus. With the text "abc" and an error set, this is TRUE until the user enters the edit.
BOOL CRuzaEdit::IsDrawPrompt() {
    if (!m_bSearchMode && !m_bHasPrompt) return FALSE;
    if (!((m_bTextIsEmpty && !m_strSearchPrompt.IsEmpty()) || !m_strErrorMessage.IsEmpty())) return FALSE;
    return GetSafeHwnd() == NULL || ::GetFocus() != GetSafeHwnd();
}

// kNoColor means unset. The search goes from the colour of the text being shown to m_clrPrompt,
// then to the visual manager if its style is on, and last to the system colour.
COLORREF CRuzaEdit::PromptColor() const {
    COLORREF clr = !m_strErrorMessage.IsEmpty() ? m_clrErrorText : m_clrSearchPrompt;
    if (clr != kNoColor) return clr;
    if (m_clrPrompt != kNoColor) return m_clrPrompt;
    if (m_bVisualManagerStyle)
        return CRuzaVisualManager::GetInstance()->GetEditPromptColor(const_cast<CRuzaEdit*>(this));
    return GetGlobalData().colorPromptText;
}

void CRuzaEdit::FillPromptBackground(CDC* pDC, const CRect& client) {
    // A background brush of the edit's own comes before the visual manager and system brushes.
    HBRUSH brush = (HBRUSH)m_brBackground.GetSafeHandle();
    if (brush == NULL) {
        const CRuzaSystemData& sys = GetGlobalData();
        CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
        if (!m_bVisualManagerStyle || !IsWindowEnabled()) {
            brush = IsWindowEnabled() ? sys.hbrWindow : (HBRUSH)sys.brushButtonFace.GetSafeHandle();
        } else if ((GetStyle() & ES_READONLY) != 0) {
            CBrush* dialog = vm->GetDialogBackgroundBrush(GetParent());
            brush = dialog != nullptr ? (HBRUSH)dialog->GetSafeHandle() : sys.hbrWindow;
        } else {
            brush = vm->GetEditBackgroundBrush(this);
        }
    }
    ::FillRect(pDC->GetSafeHdc(), client, brush);
}

// A prompt cut short by the ellipsis shows whole as the edit's tooltip.
void CRuzaEdit::ShowPromptTip(const CRect& rect) {
    // OnNeedTipText answers while this is set; OnPaint clears it before each painting, so a text
    // that fits again loses its tooltip.
    m_bIsPromptTruncated = TRUE;
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != NULL) {
        // The tool is registered once; later paintings just move its rectangle.
        m_pToolTip->SetToolRect(this, kPromptToolId, rect);
        return;
    }
    if (!CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_EDIT) || m_pToolTip == nullptr)
        return;
    // With a text callback the tooltip asks for its text when shown, so it follows a changed
    // prompt or error.
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, rect, kPromptToolId);
}

// Paints the edit into the given DC, with the prompt or error on top if asked. OnPaint passes a
// buffer, OnPrintClient the caller's DC.
void CRuzaEdit::DoPaint(CDC* pDC, BOOL drawPrompt, BOOL) {
    // The native edit's painting leaves its colours in the DC: the caller's
    // state comes back afterwards.
    const auto printClient = [&] {
        const int saved = pDC->SaveDC();
        // OnPrintClient sees this flag and lets the native edit paint; without it the message
        // would lead back here without end.
        m_bDefaultPrintClient = TRUE;
        SendMessage(WM_PRINTCLIENT, (WPARAM)pDC->GetSafeHdc(), PRF_CLIENT);
        m_bDefaultPrintClient = FALSE;
        pDC->RestoreDC(saved);
    };
    if (!drawPrompt) {
        printClient();
        return;
    }
    CRect client;
    GetClientRect(client);
    // An empty edit can paint its own background, as there is no text to show through.
    if (IsTextEmpty()) printClient();
    else FillPromptBackground(pDC, client);  // the error text hides the text

    const CString text = !m_strErrorMessage.IsEmpty() ? m_strErrorMessage : m_strSearchPrompt;
    const COLORREF clrText = PromptColor();
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(clrText);
    // The font has to be selected before the text is measured below, or the check for a cut text
    // would use the wrong widths.
    CFont* font = GetFont();
    CFont* oldFont = font != nullptr ? pDC->SelectObject(font) : nullptr;

    CRect rect = client;
    // The native left margin is added, so the prompt starts where typed text would.
    rect.left += LOWORD(GetMargins());
    if ((GetStyle() & WS_BORDER) != 0 || (GetExStyle() & WS_EX_CLIENTEDGE) != 0) rect.DeflateRect(1, 1);

    if (pDC->GetTextExtent(text).cx > rect.Width()) ShowPromptTip(rect);
    if (m_bOnGlass) CRuzaVisualManager::GetInstance()->OnDrawTextOnGlass(pDC, text, rect, kPromptFormat, 0, clrText);
    else pDC->DrawText(text, rect, kPromptFormat);

    if (oldFont != nullptr) pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
}

void CRuzaEdit::OnPaint() {
    // Reset first, since DoPaint sets it again if the text is still too long.
    m_bIsPromptTruncated = FALSE;
    const BOOL drawPrompt = IsDrawPrompt();
    // Without glass or prompt the native edit paints itself, and no paint DC may be opened before
    // that.
    if (!m_bOnGlass && !drawPrompt) {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRuzaMemDC memDC(dc, this, 255, 1.0);
    DoPaint(&memDC.GetDC(), drawPrompt, FALSE);
}

LRESULT CRuzaEdit::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    // While DoPaint is asking for the native painting, the request goes straight to Default.
    if ((lParam & PRF_CLIENT) != 0 && !m_bDefaultPrintClient) {
        const BOOL drawPrompt = IsDrawPrompt();
        if (m_bOnGlass || drawPrompt) {
            DoPaint(CDC::FromHandle((HDC)wParam), drawPrompt, TRUE);
            return 0;
        }
    }
    return Default();
}

// Asks for suggestions, then brings the prompt state up to date with the new text.
BOOL CRuzaEdit::OnChange() {
    if (m_bOnGlass) {
        InvalidateRect(NULL, FALSE);
        UpdateWindow();
    }
    // The parent asked for suggestions may destroy the edit.
    const CRuzaWindowGuard guard(this);
    UpdateAutoCompleteList();
    if (!guard.IsAlive()) return FALSE;
    if (m_bSearchMode || m_bHasPrompt) {
        const BOOL wasEmpty = m_bTextIsEmpty;
        m_bTextIsEmpty = IsTextEmpty();
        // SetErrorMessage redraws by itself, so the other redraw is needed just when no error was
        // showing.
        if (!m_strErrorMessage.IsEmpty()) SetErrorMessage(nullptr, m_clrErrorText, TRUE);
        else if (wasEmpty != m_bTextIsEmpty) RedrawWindow(NULL, NULL, kPromptRedraw);
    }
    return FALSE;
}

void CRuzaEdit::OnKillFocus(CWnd*) {
    // The owner may end an in-place edit, and delete this object, as the
    // focus leaves.
    const CRuzaWindowGuard guard(this);
    // If this fails, the handler stops at once and does not even pass the message on.
    if (!TakeAutoCompleteSelection()) return;
    Default();
    // Losing the focus may bring the prompt back.
    if (guard.IsAlive() && (m_bSearchMode || m_bHasPrompt)) Invalidate();
}

void CRuzaEdit::OnSetFocus(CWnd*) {
    const CRuzaWindowGuard guard(this);
    Default();
    // The prompt is hidden while the edit has the focus, so it has to be painted away.
    if (guard.IsAlive() && (m_bSearchMode || m_bHasPrompt)) Invalidate();
}

void CRuzaEdit::OnDestroy() {
    // The popups and the tooltip go while the edit's window still exists.
    CloseAutocompleteList();
    CloseCalculatorPopup();
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    Default();
}

BOOL CRuzaEdit::OnNeedTipText(UINT, NMHDR* pNMH, LRESULT*) {
    // Answers just the edit's own tooltip, and just while the text is cut short; other requests
    // are left unhandled.
    if (!m_bIsPromptTruncated || m_pToolTip == nullptr || pNMH == nullptr ||
        pNMH->hwndFrom != m_pToolTip->GetSafeHwnd())
        return FALSE;
    static CString s_tip;  // the notification keeps a pointer to it
    // The error comes first, the same choice as in DoPaint, so the tooltip shows the text that was
    // cut.
    s_tip = !m_strErrorMessage.IsEmpty() ? m_strErrorMessage : m_strSearchPrompt;
    LPNMTTDISPINFO info = (LPNMTTDISPINFO)pNMH;
    info->lpszText = const_cast<LPTSTR>((LPCTSTR)s_tip);
    return TRUE;
}

// The parent fills the list, told apart by the edit's control id; the typed text is not sent
// along. SendMessage returns after the parent has answered, so the list can be checked right away,
// and an empty one counts as no suggestions.
BOOL CRuzaEdit::OnGetAutoCompleteList(LPCTSTR, CStringList& list) {
    CWnd* parent = GetParent();
    if (parent == nullptr) return FALSE;
    parent->SendMessage(RUZA_EDIT_ON_FILL_AUTOCOMPLETE_LIST, (WPARAM)GetDlgCtrlID(), (LPARAM)&list);
    return !list.IsEmpty();
}
