/*
 * Implements a toolbar button that stands for one command of an attached drop-down toolbar and
 * opens that toolbar when the press is held. OnClick first starts a timer; a release before it is
 * due leaves the default command to the bar, while the timer calls OnClick again to open or close
 * the frame. Static members name the one pressed button and its timer window, because the timer
 * callback receives no object. The drop-down bar is not owned, so a list of live buttons lets
 * ForgetDropDownBar clear pointers to a bar that goes away. Drawing and measuring lend the base
 * class the default command's look for one call.
 */
#include "ui/toolbars/RuzaDropDownToolbarButton.h"

#include "afx/wnd.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaDropDownFrame.h"
#include "ui/toolbars/RuzaDropDownToolBar.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "res/ruza_customize_art.h"
#include "user/menu.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_SERIAL(CRuzaDropDownToolbarButton, CRuzaToolbarButton, VERSIONABLE_SCHEMA | 1)

CRuzaDropDownToolbarButton* CRuzaDropDownToolbarButton::m_pPressedButton = NULL;
// The window the running timer was set on, kept apart from m_pWndParent because KillTimer needs
// this same handle even if the parent has changed since.
HWND CRuzaDropDownToolbarButton::m_hwndPressTimer = NULL;
// How long a press must last, in milliseconds, before the frame opens; shared by all drop-down
// buttons.
UINT CRuzaDropDownToolbarButton::m_uiShowBarDelay = 500;

namespace {
constexpr UINT kDropDownSeparator = 0x0001;  // TBBS_SEPARATOR
constexpr int kDropDownArrowUnit = 7;

// The part after the first '\n' of the command's string; empty when none.
CString DropDownCommandName(UINT id) {
    CString full;
    if (id == 0 || id == (UINT)-1 || !full.LoadString(id))
        return CString();
    // For "Open a file", a newline and "Open", the newline is at 11 and the result is "Open".
    const int newline = full.Find(_T('\n'));
    return newline >= 0 ? full.Mid(newline + 1) : CString();
}

// Every live drop-down button; never destroyed, as toolbars that live until
// the program ends ask it from their destructors.
std::vector<CRuzaDropDownToolbarButton*>& LiveDropDownButtons() {
    static auto* buttons = new std::vector<CRuzaDropDownToolbarButton*>;
    return *buttons;
}

// The button's look fields while it draws or measures its default command;
// put back when the scope ends.
class CDropDownLookScope {
public:
    explicit CDropDownLookScope(CRuzaToolbarButton& button)
        : m_button(button),
          m_text(button.m_strText),
          m_showText(button.m_bText),
          m_showImage(button.m_bImage),
          m_image(button.m_iImage),
          m_userImage(button.m_iUserImage),
          m_userButton(button.m_bUserButton),
          m_disableFill(button.m_bDisableFill) {}
    ~CDropDownLookScope() {
        m_button.m_strText = m_text;
        m_button.m_bText = m_showText;
        m_button.m_bImage = m_showImage;
        m_button.m_iImage = m_image;
        m_button.m_iUserImage = m_userImage;
        m_button.m_bUserButton = m_userButton;
        m_button.m_bDisableFill = m_disableFill;
    }
    // A copy would put the fields back a second time, perhaps over newer values, so copying is
    // ruled out.
    CDropDownLookScope(const CDropDownLookScope&) = delete;
    CDropDownLookScope& operator=(const CDropDownLookScope&) = delete;

private:
    CRuzaToolbarButton& m_button;
    CString m_text;
    BOOL m_showText, m_showImage;
    int m_image, m_userImage;
    BOOL m_userButton, m_disableFill;
};
}  // namespace

CRuzaDropDownToolbarButton::CRuzaDropDownToolbarButton()
    : m_pDropDownBar(NULL),
      m_pOpenFrame(NULL),
      m_uiPressTimer(0),
      m_iDefaultImage(0),
      m_bDrawing(FALSE),
      m_bDefaultUserImage(FALSE) {
    m_bLocked = TRUE;
    m_pWndParent = NULL;
    LiveDropDownButtons().push_back(this);
}

// Delegating to the default constructor enters the button in the live list exactly once.
CRuzaDropDownToolbarButton::CRuzaDropDownToolbarButton(LPCTSTR name, CRuzaToolBar* dropDownBar)
    : CRuzaDropDownToolbarButton() {
    // The button shows no image of its own, as a loaded one.
    SetImage(-1);
    m_strName = name != NULL ? name : _T("");
    m_pDropDownBar = dropDownBar;
    if (m_pDropDownBar != NULL) {
        // The first entry that is neither null nor a separator becomes the default: a bar of
        // separator, Cut, Copy starts with Cut.
        for (int i = 0; i < m_pDropDownBar->GetCount(); ++i) {
            CRuzaToolbarButton* first = m_pDropDownBar->GetButton(i);
            if (first != NULL && (first->m_nStyle & kDropDownSeparator) == 0) {
                SetDefaultCommand(first->m_nID);
                break;
            }
        }
    }
}

CRuzaDropDownToolbarButton::~CRuzaDropDownToolbarButton() {
    // Our own rule: a button that goes while its timer runs stops it, so
    // that the timer never reaches a deleted button; an open frame forgets
    // the button and closes.
    auto& live = LiveDropDownButtons();
    // The button leaves the list first, so nothing that walks the list during the steps below
    // meets a half-destroyed button.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    StopPressTimer();
    if (CRuzaDropDownFrame* frame = m_pOpenFrame) {
        // Both links are cut before the window is destroyed, so that the frame's teardown finds no
        // button to call back.
        m_pOpenFrame = NULL;
        frame->m_pParentBtn = NULL;
        if (frame->GetSafeHwnd() != NULL)
            frame->DestroyWindow();
    }
}

void CRuzaDropDownToolbarButton::ForgetDropDownBar(const CRuzaToolBar* bar) {
    // Our own rule: a button never keeps a deleted bar.
    for (CRuzaDropDownToolbarButton* button : LiveDropDownButtons()) {
        // The bar is only compared by address here, so its contents need not be intact any more.
        if (button->m_pDropDownBar != bar)
            continue;
        button->m_pDropDownBar = NULL;
        if (button->m_pOpenFrame != NULL)
            button->CloseFrame();
    }
}

// ---------------------------------------------------------------- the default command

void CRuzaDropDownToolbarButton::SetDefaultCommand(UINT cmd) {
    // Makes cmd the button's command and looks up its picture and text in the drop-down bar. The
    // first button with that id wins.
    m_nID = cmd;
    m_iDefaultImage = -1;
    if (m_pDropDownBar != NULL) {
        // Counts buttons without separators, as the image strip has no cell for a separator. With
        // New, separator, Open, Save, the button Save has index 3 but image 2.
        int counter = 0;
        for (int i = 0; i < m_pDropDownBar->GetCount(); ++i) {
            CRuzaToolbarButton* button = m_pDropDownBar->GetButton(i);
            if (button == NULL || (button->m_nStyle & kDropDownSeparator) != 0)
                continue;
            if (button->m_nID == cmd) {
                m_bDefaultUserImage = button->m_bUserButton;
                m_strDefaultText = button->m_strText;
                m_iDefaultImage = button->m_bUserButton ? button->m_iUserImage : counter;
                break;
            }
            ++counter;
        }
    }
    // Without a bar or a matching button the first image stands in, so the index is not left at
    // -1.
    if (m_iDefaultImage == -1)
        m_iDefaultImage = 0;
}

// ---------------------------------------------------------------- press and hold

void CRuzaDropDownToolbarButton::StopPressTimer() {
    // Kills the timer only if this button owns the running press and the window still exists; a
    // destroyed window has taken its timers along. Calling this with no timer running is harmless.
    if (m_uiPressTimer != 0 && m_pPressedButton == this && ::IsWindow(m_hwndPressTimer))
        ::KillTimer(m_hwndPressTimer, m_uiPressTimer);
    m_uiPressTimer = 0;
    if (m_pPressedButton == this) {
        m_pPressedButton = NULL;
        m_hwndPressTimer = NULL;
    }
}

// A timer message already queued can still arrive after KillTimer, so the owner, the window and
// the id must all match before the button is used.
void CALLBACK CRuzaDropDownToolbarButton::DropDownTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    CRuzaDropDownToolbarButton* button = m_pPressedButton;
    if (button == NULL || hwnd != m_hwndPressTimer || id != button->m_uiPressTimer) {
        // A timer no button owns any more.
        ::KillTimer(hwnd, id);
        return;
    }
    // m_uiPressTimer is still set here, which sends OnClick past its timer-starting branch to the
    // one that opens or closes the frame.
    button->OnClick(CWnd::FromHandle(hwnd), FALSE);
}

void CRuzaDropDownToolbarButton::CloseFrame() {
    CRuzaDropDownFrame* frame = m_pOpenFrame;
    // Cleared before DestroyWindow, so that code running during the close already sees the button
    // as closed and does not close the frame again.
    m_pOpenFrame = NULL;
    CWnd* parent = m_pWndParent;
    if (frame != NULL && frame->GetSafeHwnd() != NULL)
        frame->DestroyWindow();
    if (auto* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, parent))
        menuBar->SetHotButton(NULL);
}

// Works in two passes told apart by m_uiPressTimer. With the delay at 500, a press starts the
// timer and returns; a release after 200 ms ends it in OnClickUp, while at 500 ms
// DropDownTimerProc enters again and the frame opens or closes.
BOOL CRuzaDropDownToolbarButton::OnClick(CWnd* pWnd, BOOL bDelay) {
    if (m_uiPressTimer == 0) {
        if (m_pWndParent == NULL || m_pWndParent->GetSafeHwnd() == NULL)
            return FALSE;
        // One press at a time: another button's timer stops.
        if (m_pPressedButton != NULL && m_pPressedButton != this)
            m_pPressedButton->StopPressTimer();
        m_uiPressTimer = ::SetTimer(m_pWndParent->GetSafeHwnd(), kPressTimerId, m_uiShowBarDelay, &DropDownTimerProc);
        // SetTimer returns 0 on failure; the shared press state then stays empty and the next
        // click starts afresh.
        if (m_uiPressTimer != 0) {
            m_pPressedButton = this;
            m_hwndPressTimer = m_pWndParent->GetSafeHwnd();
        }
        return FALSE;
    }

    // The timer came due (or the press goes on): open or close the frame.
    StopPressTimer();
    CWnd* parent = m_pWndParent;
    // Opening or closing a frame runs window code that may destroy the parent, so the guard is
    // asked before the parent is used again.
    const CRuzaWindowGuard parentGuard(parent);
    if (m_pOpenFrame != NULL) {
        CloseFrame();
    } else {
        auto* popupBar = DYNAMIC_DOWNCAST(CRuzaPopupMenuBar, parent);
        // A delayed click in a popup menu bar does not open the frame outside customize mode. The
        // timer passes FALSE for bDelay and so is not held back.
        if (!(bDelay && popupBar != NULL && !CRuzaToolBar::IsCustomizeMode())) {
            DropDownToolbar(pWnd);
            if (auto* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, parent))
                if (parentGuard.IsAlive())
                    menuBar->SetHotButton(this);
        }
    }
    if (parent != NULL && parentGuard.IsAlive() && parent->GetSafeHwnd() != NULL)
        parent->InvalidateRect(m_rect);
    return FALSE;
}

// Returns FALSE only for a release within the delay. Any other release returns TRUE and closes the
// frame if it is open.
BOOL CRuzaDropDownToolbarButton::OnClickUp() {
    if (m_uiPressTimer != 0) {
        // Released within the delay: the bar sends the default command.
        StopPressTimer();
        return FALSE;
    }
    if (m_pOpenFrame == NULL)
        return TRUE;
    CloseFrame();
    return TRUE;
}

void CRuzaDropDownToolbarButton::OnCancelClick() {
    // Our own rule: a press released off the button never opens the frame
    // later.
    StopPressTimer();
}

// Opens the frame next to the button. Returns FALSE without a bar, without a live window, or when
// a frame is already open.
BOOL CRuzaDropDownToolbarButton::DropDownToolbar(CWnd* wnd) {
    if (m_pDropDownBar == NULL || m_pOpenFrame != NULL)
        return FALSE;
    if (wnd == NULL)
        wnd = m_pWndParent;
    if (wnd == NULL || wnd->GetSafeHwnd() == NULL)
        return FALSE;
    const BOOL rtl = m_pWndParent != NULL && m_pWndParent->GetSafeHwnd() != NULL &&
                     (m_pWndParent->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    auto* bar = DYNAMIC_DOWNCAST(CRuzaToolBar, m_pWndParent);
    CPoint point;
    // A vertical bar opens its frame at the side, any other parent below. For a button with left
    // 10, top 0, right 40 and bottom 22, that gives (41, 0) or (9, 22); in a right-to-left parent
    // it gives (9, 0) or (41, 22).
    if (bar != NULL && !bar->IsHorizontal())
        point = CPoint(rtl ? m_rect.left - 1 : m_rect.right + 1, m_rect.top);
    else
        point = CPoint(rtl ? m_rect.right + 1 : m_rect.left - 1, m_rect.bottom);
    wnd->ClientToScreen(&point);

    auto* frame = new CRuzaDropDownFrame;
    // Both links are set before Create, so that code running while the window opens finds them,
    // and a nested call to this function returns at its first test.
    m_pOpenFrame = frame;
    frame->m_pParentBtn = this;
    if (!frame->Create(wnd, point.x, point.y, m_pDropDownBar)) {
        // The frame deleted itself when its window failed.
        m_pOpenFrame = NULL;
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- the button's other steps

void CRuzaDropDownToolbarButton::OnChangeParentWnd(CWnd* pWndParent) {
    // The base runs first, so that the fields cleared below stay cleared whatever it does. The
    // button keeps no label or user image of its own; DrawDefaultImage supplies the default
    // command's.
    CRuzaToolbarButton::OnChangeParentWnd(pWndParent);
    m_bText = FALSE;
    m_strText.Empty();
    m_bUserButton = FALSE;
}

void CRuzaDropDownToolbarButton::OnCancelMode() {
    if (m_pWndParent != NULL && m_pWndParent->GetSafeHwnd() != NULL) {
        m_pWndParent->InvalidateRect(m_rect);
        m_pWndParent->UpdateWindow();
    }
}

void CRuzaDropDownToolbarButton::CopyFrom(const CRuzaToolbarButton& src) {
    CRuzaToolbarButton::CopyFrom(src);
    const auto* other = DYNAMIC_DOWNCAST(CRuzaDropDownToolbarButton, const_cast<CRuzaToolbarButton*>(&src));
    // The copy shares the bar pointer and takes the default's look, but not the open frame or the
    // timer, which belong to one button on screen.
    if (other != NULL && other != this) {
        m_pDropDownBar = other->m_pDropDownBar;
        m_strName = other->m_strName;
        m_iDefaultImage = other->m_iDefaultImage;
        // Our own addition: the default's text and image kind go with its
        // image, so that the copy draws the same.
        m_strDefaultText = other->m_strDefaultText;
        m_bDefaultUserImage = other->m_bDefaultUserImage;
    }
    // The copy has no parent until OnChangeParentWnd runs; until then OnClick returns without
    // starting a timer.
    m_pWndParent = NULL;
}

BOOL CRuzaDropDownToolbarButton::OnCustomizeMenu(CMenu* pMenu) {
    if (pMenu == NULL)
        return TRUE;
    // These commands concern the button's own image and text, which drawing replaces by those of
    // the default command.
    static const UINT grayed[] = {ID_RUZA_CUSTOMIZE_COPY_IMAGE, ID_RUZA_CUSTOMIZE_APPEARANCE, ID_RUZA_CUSTOMIZE_IMAGE,
                                  ID_RUZA_CUSTOMIZE_TEXT, ID_RUZA_CUSTOMIZE_IMAGE_AND_TEXT};
    for (UINT id : grayed)
        pMenu->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
}

int CRuzaDropDownToolbarButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) {
    const CString text = m_strText;
    // The base draws m_strText, which is normally empty for this button, so the name is lent to it
    // for the call and the old text put back.
    m_strText = m_strName;
    const int width = CRuzaToolbarButton::OnDrawOnCustomizeList(pDC, rect, bSelected);
    m_strText = text;
    return width;
}

BOOL CRuzaDropDownToolbarButton::ExportToMenuButton(CRuzaToolbarMenuButton& menuButton) const {
    if (m_pDropDownBar == NULL || !CRuzaToolbarButton::ExportToMenuButton(menuButton))
        return FALSE;
    // A temporary menu lists the bar's commands. A button without text is labelled from its
    // command string, and entries with id 0 or -1 are left out unless they are separators.
    HMENU menu = ::CreatePopupMenu();
    if (menu == NULL)
        return FALSE;
    for (int i = 0; i < m_pDropDownBar->GetCount(); ++i) {
        CRuzaToolbarButton* button = m_pDropDownBar->GetButton(i);
        if (button == NULL)
            continue;
        if ((button->m_nStyle & kDropDownSeparator) != 0) {
            ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
        } else if (button->m_nID != 0 && button->m_nID != (UINT)-1) {
            CString text = button->m_strText;
            if (text.IsEmpty())
                text = DropDownCommandName(button->m_nID);
            ::AppendMenu(menu, MF_STRING, button->m_nID, text);
        }
    }
    // The item itself carries no command or image, just the name; the commands are in its submenu.
    // The menu handle is destroyed right after CreateFromMenu, which must therefore be done with
    // it on return.
    menuButton.m_nID = 0;
    menuButton.m_strText = m_strName;
    menuButton.SetImage(-1);
    menuButton.m_bImage = FALSE;
    menuButton.CreateFromMenu(menu);
    ::DestroyMenu(menu);
    return TRUE;
}

// ---------------------------------------------------------------- the archive

void CRuzaDropDownToolbarButton::Serialize(CArchive& ar) {
    // The bar is stored by its resource id, not as an object, with 0 for no bar. Id, name and
    // image must be read in the order they are written.
    CRuzaToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        const UINT barId = m_pDropDownBar != NULL ? m_pDropDownBar->GetResourceID() : 0;
        ar << (LONG)barId << m_strName << (LONG)m_iDefaultImage;
        return;
    }
    LONG barId = 0, image = 0;
    CString name;
    ar >> barId >> name >> image;
    m_strName = name;
    m_iDefaultImage = (int)image;
    m_pDropDownBar = NULL;
    // A stored id 0 names no bar: it would bind any drop-down toolbar made
    // without a resource.
    if (barId != 0) {
        const CObList& bars = CRuzaToolBar::GetAllToolbars();
        for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
            auto* bar = DYNAMIC_DOWNCAST(CRuzaDropDownToolBar, bars.GetNext(pos));
            // Only a bar that already has a window can match, so the drop-down toolbars must be
            // created before the buttons are loaded; otherwise the button ends up without a bar.
            if (bar != NULL && bar->GetSafeHwnd() != NULL && bar->GetResourceID() == (UINT)barId) {
                m_pDropDownBar = bar;
                break;
            }
        }
    }
    // Looks up image and text afresh in the bar just found, so the stored index gives way if the
    // bar's buttons have moved since.
    SetDefaultCommand(m_nID);
}

// ---------------------------------------------------------------- drawing and size

int CRuzaDropDownToolbarButton::ArrowUnit() {
    const CRuzaSystemData& data = GetGlobalData();
    const double scale = data.GetImageScale();
    // Rounds to whole pixels, halves upward: 7 stays 7 at scale 1.0, becomes 11 at 1.5 and 14 at
    // 2.0.
    return scale != 1.0 ? (int)std::lround(kDropDownArrowUnit * scale) : kDropDownArrowUnit;
}

CSize CRuzaDropDownToolbarButton::OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) {
    // The constructor finds no default while the bar is still empty, so a button with id 0 picks
    // one here, once the bar has buttons.
    if (m_nID == 0 && m_pDropDownBar != NULL) {
        for (int i = 0; i < m_pDropDownBar->GetCount(); ++i) {
            CRuzaToolbarButton* first = m_pDropDownBar->GetButton(i);
            if (first != NULL && (first->m_nStyle & kDropDownSeparator) == 0) {
                SetDefaultCommand(first->m_nID);
                break;
            }
        }
    }
    CSize size;
    {
        // Lets the base measure the button as if it showed the default image; the inner block ends
        // the loan before the arrow's width is added.
        const CDropDownLookScope scope(*this);
        m_iImage = m_iDefaultImage;
        m_bUserButton = FALSE;
        m_bImage = TRUE;
        size = CRuzaToolbarButton::OnCalculateSize(pDC, defaultSize, horz);
    }
    const int s = ArrowUnit();
    // Room for the arrow: with a unit of 7, small icons add 4 pixels and large ones 9.
    size.cx += CRuzaToolBar::IsLargeIcons() ? s + 2 : s / 2 + 1;
    return size;
}

// Needs m_pDropDownBar to be set, which OnDraw checks. It picks an image set, prepares it at the
// scaled size and has the base draw the button with the default's look.
void CRuzaDropDownToolbarButton::DrawDefaultImage(CDC* pDC, const CRect& rect, BOOL horz, BOOL customizeMode,
                                                  BOOL highlight, BOOL grayDisabled) {
    CRuzaToolBar* bar = m_pDropDownBar;
    const double scale = GetGlobalData().GetImageScale();
    CRuzaToolBarImages* images = NULL;
    if (m_bDefaultUserImage) {
        images = &CRuzaToolBar::GetUserImages();
    } else if (bar->IsLocked()) {
        // Large icons fall back to the normal set when there are no large images.
        images = CRuzaToolBar::IsLargeIcons() && bar->m_LargeImagesLocked.GetCount() > 0 ? &bar->m_LargeImagesLocked
                                                                                        : &bar->m_ImagesLocked;
    } else {
        images = CRuzaToolBar::IsLargeIcons() && CRuzaToolBar::GetLargeImages().GetCount() > 0
                     ? &CRuzaToolBar::GetLargeImages()
                     : &CRuzaToolBar::GetImages();
    }
    // Our own rule: a disabled button shows its default disabled, from the
    // drop-down toolbar's disabled strip when that has the image, else
    // greyed; the bar's own choice of strips does not reach this image.
    if ((m_nStyle & kStyleDisabled) != 0 && !customizeMode && !m_bDefaultUserImage) {
        CRuzaToolBarImages* disabled =
            bar->IsLocked() ? &bar->m_DisabledImagesLocked : &CRuzaToolBar::GetDisabledImages();
        // The disabled strip counts only if it reaches the index: 5 images serve index 4, but
        // index 5 is greyed from the normal strip. Large icons are greyed as well, since this
        // strip is not used for them.
        if (disabled->GetCount() > m_iDefaultImage && !CRuzaToolBar::IsLargeIcons()) {
            images = disabled;
            grayDisabled = FALSE;
        } else {
            grayDisabled = TRUE;
        }
    }
    CSize imageSize = bar->GetImageSize();
    if (scale != 1.0)
        imageSize = CSize((int)std::lround(imageSize.cx * scale), (int)std::lround(imageSize.cy * scale));

    // The drop-down bar never paints: its strip's derived images follow the
    // button face here.
    CRuzaToolBar::RefreshDerivedImages(images);
    CRuzaImageDrawScope drawScope;
    // On failure nothing has been changed yet, so a plain return is enough.
    if (!images->BeginDraw(drawScope, imageSize.cx, imageSize.cy))
        return;
    m_bDrawing = TRUE;
    {
        const CDropDownLookScope scope(*this);
        CString text;
        // The label is set only for text below the image on a horizontal bar. The default's own
        // text goes first, then the name from the command string.
        if (m_bTextBelow && horz) {
            text = m_strDefaultText.IsEmpty() ? DropDownCommandName(m_nID) : m_strDefaultText;
        }
        m_strText = text;
        m_bText = FALSE;
        m_bImage = TRUE;
        m_bDisableFill = TRUE;
        CRect area = rect;
        if (m_bDefaultUserImage) {
            m_bUserButton = TRUE;
            m_iUserImage = m_iDefaultImage;
        } else {
            m_bUserButton = FALSE;
            m_iImage = m_iDefaultImage;
            // A strip image gives up space on the right for the arrow: with a unit of 7 that is 4
            // pixels, or 8 with large icons.
            const int s = ArrowUnit();
            const int arrowWidth = CRuzaToolBar::IsLargeIcons() ? 2 * s : s;
            area.right -= arrowWidth / 2 + 1;
        }
        CRuzaToolbarButton::OnDraw(pDC, area, images, horz, customizeMode, highlight, FALSE, grayDisabled);
    }
    m_bDrawing = FALSE;
    images->EndDraw(drawScope);
}

// Fills a right-angled triangle in the lower right corner. With a unit of 7, small icons and a
// rectangle ending at (30, 22), the corners are (22, 19), (27, 19) and (27, 14); a pressed button
// moves them one pixel right and down.
void CRuzaDropDownToolbarButton::DrawArrow(CDC* pDC, const CRect& rect) const {
    const int s = ArrowUnit();
    const int w = CRuzaToolBar::IsLargeIcons() ? 2 * s : s;
    const int h = CRuzaToolBar::IsLargeIcons() ? s : s / 2 + 1;
    const int offset = (m_nStyle & kStylePressed) != 0 ? 1 : 0;
    POINT corners[3] = {{rect.right - w - 1 + offset, rect.bottom - h + 1 + offset},
                        {rect.right - h + 1 + offset, rect.bottom - h + 1 + offset},
                        {rect.right - h + 1 + offset, rect.bottom - w - 1 + offset}};
    const CRuzaSystemData& data = GetGlobalData();
    CBrush brush((m_nStyle & kStyleDisabled) != 0 ? data.colorBarShadow : data.colorBarText);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = (CPen*)pDC->SelectStockObject(NULL_PEN);
    pDC->Polygon(corners, 3);
    // The old objects go back before the brush leaves scope, because GDI must not delete a brush
    // that is still selected.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

// Paints from back to front: interior, default image, arrow, then the border, so that nothing
// covers the border. Without a bar only the image is missing.
void CRuzaDropDownToolbarButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz,
                                        BOOL customizeMode, BOOL highlight, BOOL drawBorder, BOOL grayDisabled) {
    m_bHorz = horz;
    FillInterior(pDC, rect, highlight);
    if (m_pDropDownBar != NULL)
        DrawDefaultImage(pDC, rect, horz, customizeMode, highlight, grayDisabled);
    DrawArrow(pDC, rect);

    if (customizeMode || !HaveHotBorder() || !drawBorder)
        return;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    // An open frame keeps the button looking pushed after the mouse has left it. A button with id
    // 0, having no command to push, gets the hot border instead.
    if (m_pOpenFrame != NULL || (m_nStyle & (kStylePressed | kStyleChecked)) != 0) {
        look->OnDrawButtonBorder(pDC, this, rect, m_nID != 0 ? kButtonStatePushed : kButtonStateHot);
    } else if (highlight && (m_nStyle & (kStyleDisabled | kStyleIndeterminate | kStyleChecked)) == 0) {
        look->OnDrawButtonBorder(pDC, this, rect, kButtonStateHot);
    }
}
