/*
 * Paints a toolbar's overflow button as two glyphs, one above the other, and builds the menu it
 * opens. The menu starts from the base class's list of items, loses the customize command, and
 * gains three commands for showing more or fewer buttons and opening the options.
 */
#include "ui/panes/RuzaOutlookCustomizeButton.h"

#include "res/ruza_outlook.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/panes/RuzaOutlookWnd.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRuzaOutlookCustomizeButton, CCustomizeButton, 1)

namespace {
// The chevron's two glyphs, one above the other.
constexpr int kOutlookChevronGlyphTop = 11;
constexpr int kOutlookChevronGlyphBottom = 0;
}  // namespace

void CRuzaOutlookCustomizeButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages*, BOOL, BOOL, BOOL highlight,
                                         BOOL, BOOL) {
    m_bDrawn = TRUE;
    const BOOL dropped = IsDroppedDown();
    FillInterior(pDC, rect, highlight || dropped);
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    // The glyph pair is centred as one block, with the offsets held at 0 so that a small button
    // starts at its top left corner. In a height of 30 with glyphs 9 high they start at 6 and 15.
    const int x = rect.left + std::max<int>(0, (rect.Width() - glyph.cx) / 2);
    const int y = rect.top + std::max<int>(0, (rect.Height() - 2 * glyph.cy) / 2);
    // An open menu outranks the highlight, so the state stays 1 while the mouse is over the
    // button.
    const int state = dropped ? 1 : highlight ? 2 : 0;
    const int glyphState = CRuzaVisualManager::GetInstance()->GetOutlookCustomizeGlyphState(this, state);
    CRuzaMenuGlyphImages::Draw(pDC, kOutlookChevronGlyphTop, CPoint(x, y), glyphState);
    CRuzaMenuGlyphImages::Draw(pDC, kOutlookChevronGlyphBottom, CPoint(x, y + glyph.cy), glyphState);
}

CRuzaPopupMenu* CRuzaOutlookCustomizeButton::CreatePopupMenu() {
    CRuzaPopupMenu* popup = CCustomizeButton::CreatePopupMenu();
    if (popup == NULL) return NULL;
    // The loop runs backwards because a removal shifts the items after it. Going forwards would
    // skip the item that follows a removed one.
    for (int i = popup->GetMenuItemCount() - 1; i >= 0; --i) {
        CRuzaToolbarMenuButton* item = popup->GetMenuItem(i);
        if (item != NULL && m_iCustomizeCmdId != 0 && item->m_nID == (UINT)m_iCustomizeCmdId) popup->RemoveItem(i);
    }
    // The separator is added only when base items remain, so the menu does not open with a line at
    // its top.
    if (popup->GetMenuItemCount() > 0) popup->InsertSeparator();
    CRuzaLocalResource resources;
    const UINT commands[][2] = {{RUZA_OUTLOOK_SHOW_MORE, IDS_RUZA_OUTLOOK_SHOW_MORE},
                                {RUZA_OUTLOOK_SHOW_FEWER, IDS_RUZA_OUTLOOK_SHOW_FEWER},
                                {RUZA_OUTLOOK_OPTIONS, IDS_RUZA_OUTLOOK_OPTIONS}};
    for (const auto& command : commands) {
        CString text;
        text.LoadString(command[1]);
        popup->InsertItem(CRuzaToolbarMenuButton(command[0], NULL, -1, text));
    }
    if (m_pMessageTarget != NULL) popup->SetMessageWnd(m_pMessageTarget);
    return popup;
}
