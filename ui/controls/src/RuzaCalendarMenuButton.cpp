/*
 * A toolbar button that holds a date and opens a popup calendar to change it. SetDate is the hub:
 * it stores the date in the button and in a map shared by command ID, and with notify on passes it
 * to the other buttons and the calendar bars of that command. OnClick opens or closes the popup,
 * while OnDraw paints the button and its arrow as separate parts. The archive holds no date, so a
 * loaded button takes it from a live button with the same ID.
 */
#include "ui/controls/RuzaCalendarMenuButton.h"

#include "core/archive.h"
#include "ui/controls/RuzaCalendarBar.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/controls/CalendarPopup.h"
#include "ui/controls/RuzaColorMenuButton.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <ctime>

IMPLEMENT_SERIAL(CRuzaCalendarMenuButton, CRuzaToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

namespace {
// The room invalidated around the button after a click.
constexpr int kCalMenuRedrawMargin = 4;
// Glyphs of the menu glyph strip and the button states handed to the look.
constexpr int kCalMenuGlyphArrowDown = 0;
constexpr int kCalMenuGlyphArrowVertical = 1;
}  // namespace

CRuzaCalendarMenuButton::CRuzaCalendarMenuButton() { CommonInit(); }

CRuzaCalendarMenuButton::CRuzaCalendarMenuButton(UINT id, int image, LPCTSTR text)
    : CRuzaToolbarMenuButton(id, NULL, image, text) {
    CommonInit();
}

CRuzaCalendarMenuButton::~CRuzaCalendarMenuButton() = default;

void CRuzaCalendarMenuButton::CommonInit() {
    // The local date and time from the run-time clock.
    m_Calendar = COleDateTime(::time(NULL));
    m_nReserved[0] = m_nReserved[1] = m_nReserved[2] = -1;
    m_nReserved[3] = 0;
}

CMap<UINT, UINT, COleDateTime, const COleDateTime&>& CRuzaCalendarMenuButton::DatesByCommand() {
    // Built at the first call, so it can be used during static initialization as well. The 10 is
    // the number of entries the map allocates at a time, not a limit.
    static CMap<UINT, UINT, COleDateTime, const COleDateTime&> dates(10);
    return dates;
}

COleDateTime CRuzaCalendarMenuButton::GetDateByCmdID(UINT id) {
    COleDateTime date;
    // An unknown ID gives a default COleDateTime, which counts as valid and stands for 30 December
    // 1899, so its status does not reveal that no date was recorded.
    return DatesByCommand().Lookup(id, date) ? date : COleDateTime();
}

// ---------------------------------------------------------------- the date

void CRuzaCalendarMenuButton::SetDate(const COleDateTime& date, BOOL notify) {
    m_Calendar = date;
    // Keyed by command rather than by button, so the last date set for an ID replaces the one
    // before it.
    DatesByCommand().SetAt(m_nID, date);
    if (m_pWndParent != NULL && m_pWndParent->GetSafeHwnd() != NULL) m_pWndParent->InvalidateRect(m_rect, TRUE);
    if (!notify) return;

    CObList buttons;
    CRuzaToolBar::GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
        auto* other = DYNAMIC_DOWNCAST(CRuzaCalendarMenuButton, buttons.GetNext(pos));
        // FALSE stops the spread here; with TRUE, two buttons of one command would call each other
        // without end.
        if (other != NULL && other != this) other->SetDate(date, FALSE);
    }
    for (POSITION pos = CRuzaToolBar::GetAllToolbars().GetHeadPosition(); pos != NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaCalendarBar, CRuzaToolBar::GetAllToolbars().GetNext(pos));
        // Bars are matched by command ID, and the date goes straight to their calendar, so no
        // command runs from this.
        if (bar != NULL && bar->GetCommandId() == m_nID) bar->GetCalendar().SetDate(date);
    }
}

// ---------------------------------------------------------------- the popup

CRuzaPopupMenu* CRuzaCalendarMenuButton::CreatePopupMenu() {
    return new CCalendarPopup(m_Calendar, m_nID);
}

BOOL CRuzaCalendarMenuButton::OnClick(CWnd* pWnd, BOOL bDelay) {
    m_bClickedOnArrow = FALSE;
    CRuzaMenuBar* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, m_pWndParent);
    // Opening or closing a popup can destroy the parent window, so the guard is taken first and
    // asked before each later use of the parent.
    const CRuzaWindowGuard parentGuard(m_pWndParent);
    if (m_pPopupMenu != NULL) {
        CRuzaPopupMenu* popup = m_pPopupMenu;
        popup->m_bAutoDestroyParent = FALSE;
        // Cleared before the window is destroyed, so that code running during the destruction
        // already finds the button closed.
        m_pPopupMenu = NULL;
        if (popup->GetSafeHwnd() != NULL) popup->DestroyWindow();
        if (menuBar != NULL && parentGuard.IsAlive()) menuBar->SetHotButton(NULL);
    } else {
        CRuzaPopupMenuBar* popupBar = DYNAMIC_DOWNCAST(CRuzaPopupMenuBar, pWnd);
        // Inside a popup menu a delayed click only starts the timer, and the popup opens later. In
        // customize mode it opens at once.
        if (popupBar != NULL && bDelay && !CRuzaToolBar::IsCustomizeMode()) {
            popupBar->StartPopupMenuTimer(this, 1);
        } else {
            if (menuBar != NULL) {
                CRuzaToolbarMenuButton* dropped = menuBar->GetDroppedDownMenu();
                // Another menu dropped from the same menu bar is cancelled first, so that two do
                // not stay open side by side.
                if (dropped != NULL && dropped != this) dropped->OnCancelMode();
            }
            // On failure neither the hot button nor the painted area changes.
            if (!OpenPopupMenu(pWnd)) return FALSE;
            if (menuBar != NULL && parentGuard.IsAlive()) menuBar->SetHotButton(this);
        }
    }
    if (m_pWndParent != NULL && parentGuard.IsAlive() && m_pWndParent->GetSafeHwnd() != NULL) {
        CRect rect = m_rect;
        // The repainted area reaches past the button on every side: (10, 5, 90, 27) becomes (6, 1,
        // 94, 31).
        rect.InflateRect(kCalMenuRedrawMargin, kCalMenuRedrawMargin);
        m_pWndParent->InvalidateRect(rect, TRUE);
    }
    return TRUE;
}

// ---------------------------------------------------------------- archive and copies

void CRuzaCalendarMenuButton::Serialize(CArchive& ar) {
    CRuzaToolbarMenuButton::Serialize(ar);
    if (ar.IsStoring()) {
        // The four values are written as LONG, in index order, and the loading branch must read
        // them the same way.
        for (int value : m_nReserved) ar << (LONG)value;
        return;
    }
    LONG values[4] = {};
    for (LONG& value : values) ar >> value;
    for (int i = 0; i < 4; ++i) m_nReserved[i] = (int)values[i];
    // The date is not stored: a live copy of the command gives it.
    CObList buttons;
    CRuzaToolBar::GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
        auto* other = DYNAMIC_DOWNCAST(CRuzaCalendarMenuButton, buttons.GetNext(pos));
        // With several live buttons the last in the list wins; with none, the button keeps the
        // date it already had. The shared map is not touched.
        if (other != NULL && other != this) m_Calendar = other->m_Calendar;
    }
}

void CRuzaCalendarMenuButton::CopyFrom(const CRuzaToolbarButton& src) {
    CRuzaToolbarMenuButton::CopyFrom(src);
    // Another kind of button, or the button itself, gets no more than the base copy, and the
    // shared map stays as it was.
    if (!src.IsKindOf(RUNTIME_CLASS(CRuzaCalendarMenuButton)) || &src == this) return;
    const auto& source = static_cast<const CRuzaCalendarMenuButton&>(src);
    m_Calendar = source.m_Calendar;
    // The copied date also becomes the recorded date of this button's command.
    DatesByCommand().SetAt(m_nID, m_Calendar);
    for (int i = 0; i < 4; ++i) m_nReserved[i] = source.m_nReserved[i];
}

// ---------------------------------------------------------------- parent and drawing

void CRuzaCalendarMenuButton::OnChangeParentWnd(CWnd* pWndParent) {
    RuzaPickerButtonParentChange(*this, pWndParent, m_bMenuMode, m_bDrawArrow);
}

int CRuzaCalendarMenuButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) {
    return RuzaPickerButtonCustomizeList(*this, pDC, rect, bSelected);
}

void CRuzaCalendarMenuButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz,
                                     BOOL customizeMode, BOOL highlight, BOOL drawBorder, BOOL grayDisabled) {
    if (m_bMenuMode) {
        DrawMenuItem(pDC, rect, images, customizeMode, highlight, grayDisabled);
        return;
    }
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const BOOL open = m_pPopupMenu != NULL;
    FillInterior(pDC, rect, highlight || open);

    CSize arrowSize = CRuzaMenuGlyphImages::GetSize();
    if (CRuzaToolBar::IsLargeIcons()) arrowSize = CSize(arrowSize.cx * 2, arrowSize.cy * 2);
    CRect arrow = rect;
    const CSize extra = m_bExtraSize ? look->GetButtonExtraBorder() : CSize(0, 0);
    if (extra != CSize(0, 0)) arrow.DeflateRect(extra.cx / 2 + 1, extra.cy / 2 + 1);
    CRect content = InsideMenuImageMargin(rect, horz, look);
    if (m_bDrawArrow) {
        if (horz) {
            // The image part gives up the arrow's width plus 2, and the arrow part starts one
            // pixel inside the new edge. With content ending at 97 and an arrow 9 wide, content
            // ends at 86 and the arrow part starts at 85.
            content.right -= arrowSize.cx + 2;
            arrow.left = content.right - 1;
            arrow.OffsetRect(-extra.cx / 2, -extra.cy / 2);
        } else {
            content.bottom -= arrowSize.cy + 2;
            arrow.top = content.bottom - 1;
        }
    }
    // Tells a button that runs a command of its own from one that only opens its popup; 0 and -1
    // do not count as commands.
    const BOOL hasCommand = m_nID != 0 && m_nID != (UINT)-1 && !m_bMenuOnly;
    // Follows the arrow in spite of its name: when set, and the button has a command, the main
    // part is drawn unpressed and the arrow pushed.
    const BOOL mainClicked = m_bClickedOnArrow;
    const UINT ownStyle = m_nStyle;  // the border follows the style as restored
    {
        const StyleScope scope(*this);
        if (look->IsMenuFlatLook())
            m_nStyle &= ~(kStyleChecked | kStylePressed);
        else if (mainClicked && hasCommand)
            m_nStyle &= ~kStylePressed;
        else if (open)
            m_nStyle |= kStylePressed;
        // The arrow below uses the style as changed for drawing, while the border at the end uses
        // ownStyle.
        const UINT style = m_nStyle;
        // FillInterior has already painted the background, and a second fill by the base class
        // would cover it.
        m_bDisableFill = TRUE;
        CRuzaToolbarButton::OnDraw(pDC, content, images, horz, customizeMode, highlight, drawBorder, grayDisabled);

        if (m_bDrawArrow) {
            // The arrow moves one pixel right and down along with a pressed button, except in the
            // flat menu look.
            if (!look->IsMenuFlatLook() && ((style & (kStyleChecked | kStylePressed)) != 0 || open))
                arrow.OffsetRect(1, 1);
            // While customizing, a button that cannot be edited gets the greyed arrow, whatever
            // its own disabled bit says.
            const BOOL disabled = customizeMode ? !IsEditable() : (style & kStyleDisabled) != 0;
            const int glyph = !horz || m_bMenuOnly ? kCalMenuGlyphArrowVertical : kCalMenuGlyphArrowDown;
            CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, arrow, disabled ? 1 : 0, arrowSize);
        }
    }
    // Stored ahead of the customize return, so the arrow area is up to date in that mode too; it
    // includes the pressed shift.
    m_rectArrow = arrow;
    if (customizeMode) return;
    // Three outcomes: an idle button gets a hot border only if highlighted and enabled; a clicked
    // arrow beside a command gives a hot main part and a pushed arrow; any other checked, pressed
    // or open button is pushed as a whole.
    if ((ownStyle & (kStyleChecked | kStylePressed)) == 0 && !open) {
        if (highlight && (ownStyle & (kStyleDisabled | kStyleChecked | kStyleIndeterminate)) == 0)
            look->OnDrawButtonBorder(pDC, this, rect, kButtonStateHot);
    } else if (!look->IsMenuFlatLook() && mainClicked && hasCommand) {
        look->OnDrawButtonBorder(pDC, this, content, kButtonStateHot);
        CRect arrowBorder = arrow;
        arrowBorder.right -= 1;
        arrowBorder.bottom -= 1;
        look->OnDrawButtonBorder(pDC, this, arrowBorder, kButtonStatePushed);
    } else {
        look->OnDrawButtonBorder(pDC, this, rect, kButtonStatePushed);
    }
}
