// The list box's items, records, captions, pins, mouse and keys; its
// painting is in RuzaListBoxPaint.cpp.
#include "ui/controls/RuzaListBox.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

// Sent to the owner by OnClickPin with the control ID in wParam and the item index in lParam.
// Registering it by name gives the same number in every module that registers that name.
const UINT RUZA_ON_CLICK_LISTBOX_PIN = ::RegisterWindowMessageW(L"RUZA_ON_CLICK_LISTBOX_PIN");

IMPLEMENT_DYNAMIC(CRuzaListBox, CListBox)

BEGIN_MESSAGE_MAP(CRuzaListBox, CListBox)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_PRINTCLIENT()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_CONTROL_REFLECT_EX(LBN_SELCHANGE, &CRuzaListBox::OnSelchange)
    ON_MESSAGE(WM_SETFONT, &CRuzaListBox::OnSetFont)
    ON_MESSAGE(LB_ADDSTRING, &CRuzaListBox::OnLBAddString)
    ON_MESSAGE(LB_INSERTSTRING, &CRuzaListBox::OnLBInsertString)
    ON_MESSAGE(LB_GETITEMDATA, &CRuzaListBox::OnLBGetItemData)
    ON_MESSAGE(LB_SETITEMDATA, &CRuzaListBox::OnLBSetItemData)
    ON_MESSAGE(LB_SETTABSTOPS, &CRuzaListBox::OnLBSetTabStops)
    ON_MESSAGE(LB_DELETESTRING, &CRuzaListBox::OnLBDeleteString)
    ON_MESSAGE(LB_RESETCONTENT, &CRuzaListBox::OnLBResetContent)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLAERO, &CRuzaListBox::OnSetControlAero)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaListBox::OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROBACKSTAGEMMODE, &CRuzaListBox::OnSetControlBackstageMode)
END_MESSAGE_MAP()

namespace {

// One tab stop every 32 dialog units when none are given.
constexpr DWORD kDefaultTabStop = 32;
// The margin before it is scaled.
constexpr int kMargin = 4;
// Captions: a separator is this high, a caption this much taller than an item.
constexpr int kCaptionExtra = 10;

}  // namespace

CRuzaListBox::CRuzaListBox()
    : m_bPropertySheetNavigator(FALSE),
      m_bOnGlass(FALSE),
      m_bVisualManagerStyle(FALSE),
      m_nHotItem(-1),
      m_nPressedItem(-1),
      m_bTracked(FALSE),
      m_hImageList(NULL),
      m_sizeImage(0, 0),
      m_bBackstageMode(FALSE),
      m_bIsPinHighlighted(FALSE),
      m_bHasPins(FALSE),
      m_bIsCheckHighlighted(FALSE),
      m_bHasCheckBoxes(FALSE),
      m_hFont(NULL),
      m_nTextHeight(-1),
      m_bInAddingCaption(FALSE),
      m_lstCaptionIndexes(10) {
    m_arTabStops.SetSize(0, 32);
    m_arTabStops.Add(kDefaultTabStop);
}

CRuzaListBox::~CRuzaListBox() {
    // The window goes while this class still answers for its items, so
    // that the records still held by them are freed as they are deleted.
    if (GetSafeHwnd() != NULL) DestroyWindow();
}

// ---------------------------------------------------------------- records

CRuzaListBoxItemInfo* CRuzaListBox::FindItemInfo(int nIndex) const {
    // Only looks and never creates a record. Null means no window, a bad index or an item without
    // a record yet, and the getters then answer their defaults: not pinned, enabled, image -1.
    if (GetSafeHwnd() == NULL) return nullptr;
    // The record is the platform's item data: read past this class's own
    // LB_GETITEMDATA, which answers the owner's data.
    const LRESULT data = const_cast<CRuzaListBox*>(this)->DefWindowProc(LB_GETITEMDATA, (WPARAM)nIndex, 0);
    if (data == LB_ERR) return nullptr;
    return (CRuzaListBoxItemInfo*)data;
}

// Gives the item a record on first need. Items added to a list with strings start without one, so
// the setters come here and the const getters use FindItemInfo. The item owns the new record until
// DeleteItem frees it.
CRuzaListBoxItemInfo* CRuzaListBox::GetItemInfo(int nIndex) {
    if (GetSafeHwnd() == NULL) return nullptr;
    const LRESULT data = DefWindowProc(LB_GETITEMDATA, (WPARAM)nIndex, 0);
    if (data == LB_ERR) return nullptr;
    // The item data is either 0 or a record pointer, since every value stored through this class
    // is wrapped in a record; that is what makes the cast valid.
    if (data != 0) return (CRuzaListBoxItemInfo*)data;
    CRuzaListBoxItemInfo* info = new CRuzaListBoxItemInfo;
    if (DefWindowProc(LB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)info) == LB_ERR) {
        delete info;
        return nullptr;
    }
    return info;
}

LRESULT CRuzaListBox::OnLBGetItemData(WPARAM wParam, LPARAM) {
    const LRESULT data = DefWindowProc(LB_GETITEMDATA, wParam, 0);
    if (data == LB_ERR) return LB_ERR;
    // The owner gets back the value it stored, not the record's address; an item without a record
    // reads as 0.
    return data == 0 ? 0 : (LRESULT)((CRuzaListBoxItemInfo*)data)->m_dwData;
}

LRESULT CRuzaListBox::OnLBSetItemData(WPARAM wParam, LPARAM lParam) {
    const LRESULT data = DefWindowProc(LB_GETITEMDATA, wParam, 0);
    if (data == LB_ERR) return LB_ERR;
    CRuzaListBoxItemInfo* info = (CRuzaListBoxItemInfo*)data;
    // Only a record made in this call may be deleted on failure; an older one is still held by its
    // item.
    const BOOL made = info == nullptr;
    if (made) info = new CRuzaListBoxItemInfo;
    info->m_dwData = (DWORD_PTR)lParam;
    const LRESULT result = DefWindowProc(LB_SETITEMDATA, wParam, (LPARAM)info);
    if (result == LB_ERR && made) delete info;
    return result;
}

LRESULT CRuzaListBox::AddOrInsert(UINT message, WPARAM wParam, LPARAM lParam) {
    // With strings lParam is the text, which the platform stores itself; a record follows only
    // when GetItemInfo or OnLBSetItemData needs one.
    if (GetStyle() & LBS_HASSTRINGS) return DefWindowProc(message, wParam, lParam);
    // Without strings lParam is the owner's data: it goes into a record.
    CRuzaListBoxItemInfo* info = new CRuzaListBoxItemInfo;
    info->m_dwData = (DWORD_PTR)lParam;
    const LRESULT result = DefWindowProc(message, wParam, (LPARAM)info);
    // A failed insertion leaves no item to own the record.
    if (result == LB_ERR || result == LB_ERRSPACE) delete info;
    return result;
}

LRESULT CRuzaListBox::OnLBAddString(WPARAM wParam, LPARAM lParam) { return AddOrInsert(LB_ADDSTRING, wParam, lParam); }

LRESULT CRuzaListBox::OnLBInsertString(WPARAM wParam, LPARAM lParam) {
    const LRESULT index = AddOrInsert(LB_INSERTSTRING, wParam, lParam);
    // Captions at or after the new item moved down by one.
    if (index >= 0 && !m_bInAddingCaption) ShiftCaptionIndexes((int)index, 1);
    return index;
}

LRESULT CRuzaListBox::OnLBDeleteString(WPARAM wParam, LPARAM) {
    // The answer is the number of items left, or LB_ERR for a bad index, in which case the
    // captions must not move.
    const LRESULT left = Default();
    if (left == LB_ERR) return left;
    // The deleted item is no caption any more; captions after it moved up.
    if (POSITION pos = m_lstCaptionIndexes.Find((int)wParam)) m_lstCaptionIndexes.RemoveAt(pos);
    // Runs after the deleted item's own entry is gone and starts one past it, so that only
    // captions that really moved are changed.
    ShiftCaptionIndexes((int)wParam + 1, -1);
    return left;
}

LRESULT CRuzaListBox::OnLBResetContent(WPARAM, LPARAM) {
    m_lstCaptionIndexes.RemoveAll();
    return Default();
}

// Keeps caption indexes in step with the items. With captions at 0 and 5, an insertion at 3 calls
// this with (3, 1) and gives 0 and 6; deleting item 3 instead calls it with (4, -1) and gives 0
// and 4.
void CRuzaListBox::ShiftCaptionIndexes(int from, int by) {
    for (POSITION pos = m_lstCaptionIndexes.GetHeadPosition(); pos != NULL;) {
        int& index = m_lstCaptionIndexes.GetNext(pos);
        if (index >= from) index += by;
    }
}

// Ends the life of the item's record. The base class receives a copy of the structure holding the
// owner's own value, so the record pointer does not show outside and the caller's structure stays
// unchanged.
void CRuzaListBox::DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) {
    DELETEITEMSTRUCT item = *lpDeleteItemStruct;
    ULONG_PTR data = item.itemData;
    // When the message brings no data, the list is asked directly, so that a record it still holds
    // is not leaked.
    if (data == 0) {
        const LRESULT stored = DefWindowProc(LB_GETITEMDATA, item.itemID, 0);
        data = stored == LB_ERR ? 0 : (ULONG_PTR)stored;
    }
    CRuzaListBoxItemInfo* info = (CRuzaListBoxItemInfo*)data;
    // Read before the record is deleted on the next line.
    item.itemData = info != nullptr ? info->m_dwData : 0;
    delete info;
    CListBox::DeleteItem(&item);
}

void CRuzaListBox::DrawItem(LPDRAWITEMSTRUCT) {
    // Every item is drawn by DoPaint.
}

// ---------------------------------------------------------------- item height

int CRuzaListBox::GetMargin() const { return (int)(kMargin * GetGlobalData().GetImageScale() + 0.5); }

int CRuzaListBox::GetTextHeight() const {
    // -1 means that no font was set, and the global text height applies.
    return m_nTextHeight == -1 ? GetGlobalData().textHeight : m_nTextHeight;
}

BOOL CRuzaListBox::IsFixedWithStrings() const {
    const DWORD style = GetStyle();
    return (style & LBS_OWNERDRAWFIXED) && (style & LBS_HASSTRINGS);
}

// The largest of the check box, image and text needs. With a text height of 17 and a margin of 4,
// a fixed-height list with strings gets 21, another list 23 and a property sheet navigator 17 * 9
// / 5 = 30; an image 32 high raises any of these to 36.
int CRuzaListBox::GetItemMinHeight() {
    const int margin = GetMargin();
    const int text = GetTextHeight();
    const int check = m_bHasCheckBoxes ? CRuzaVisualManager::GetInstance()->GetCheckRadioDefaultSize().cy + 4 : 0;
    const int image = m_sizeImage.cy != 0 ? m_sizeImage.cy + margin : 0;
    int textHeight;
    if (m_bPropertySheetNavigator)
        textHeight = text * 9 / 5;
    else if (GetSafeHwnd() != NULL && IsFixedWithStrings())
        textHeight = text + margin;
    else
        textHeight = text + margin + 2;
    return std::max({check, image, textHeight});
}

// Windows measures a fixed-height owner-drawn list only once, when it is created, so a later
// change of font has to set the height by message. Other lists are left alone.
void CRuzaListBox::ApplyFixedItemHeight() {
    if (GetSafeHwnd() != NULL && IsFixedWithStrings())
        SendMessage(LB_SETITEMHEIGHT, 0, MAKELPARAM(LOWORD(GetItemMinHeight()), 0));
}

void CRuzaListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    lpMeasureItemStruct->itemHeight = GetItemMinHeight();
    const int index = (int)lpMeasureItemStruct->itemID;
    // During AddCaption the new index is not in the caption list yet, so the flag has to stand in
    // for it.
    if (!IsCaptionItem(index) && !m_bInAddingCaption) return;
    CString text;
    // An item that cannot be read leaves the text empty and is measured as a separator. A
    // separator is 10 high whatever the font, while a caption with text in a list of 23-pixel
    // items gets 33.
    if (GetSafeHwnd() != NULL && index >= 0 && index < GetCount()) GetText(index, text);
    if (text.IsEmpty())
        lpMeasureItemStruct->itemHeight = kCaptionExtra;
    else
        lpMeasureItemStruct->itemHeight += kCaptionExtra;
}

int CRuzaListBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CListBox::OnCreate(lpCreateStruct) == -1) return -1;
    DWORD add = LBS_HASSTRINGS;
    // A list created with variable heights keeps them; LBS_OWNERDRAWFIXED is added only when that
    // style is missing.
    if ((GetStyle() & LBS_OWNERDRAWVARIABLE) == 0) add |= LBS_OWNERDRAWFIXED;
    ModifyStyle(0, add);
    ApplyFixedItemHeight();
    return 0;
}

void CRuzaListBox::PreSubclassWindow() {
    CListBox::PreSubclassWindow();
    // At creation OnCreate sets the styles up.
    if (AfxGetWndInit() == this) return;
    // An existing window keeps the drawing style it was made with, so the height is applied only
    // if it is already owner-drawn with fixed items.
    ModifyStyle(0, LBS_HASSTRINGS);
    ApplyFixedItemHeight();
}

LRESULT CRuzaListBox::OnSetFont(WPARAM wParam, LPARAM lParam) {
    m_hFont = (HFONT)wParam;
    if (m_hFont == NULL) {
        m_nTextHeight = -1;
    } else {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(CFont::FromHandle(m_hFont));
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        // The caller's font must not stay selected in the DC when the DC is released.
        dc.SelectObject(old);
        // Fonts from 15 pixels up get more room: a height of 14 becomes 16, and 15 becomes 20.
        m_nTextHeight = tm.tmHeight + (tm.tmHeight >= 15 ? 5 : 2);
    }
    ApplyFixedItemHeight();
    return Default();
}

BOOL CRuzaListBox::SetImageList(HIMAGELIST hImageList, int nVertSpacing) {
    // Cleared first, so that a null list or one whose size cannot be read leaves the box without
    // images.
    m_hImageList = NULL;
    m_sizeImage = CSize(0, 0);
    IMAGEINFO info{};
    if (hImageList == NULL || ImageList_GetImageCount(hImageList) < 0) return FALSE;
    int cx = 0, cy = 0;
    // The first image sets the size for all; a list that is still empty has none, and its icon
    // size is used instead.
    if (ImageList_GetImageInfo(hImageList, 0, &info)) {
        m_sizeImage = CRect(info.rcImage).Size();
    } else if (ImageList_GetIconSize(hImageList, &cx, &cy)) {
        m_sizeImage = CSize(cx, cy);
    } else {
        return FALSE;
    }
    m_hImageList = hImageList;
    if (GetSafeHwnd() != NULL) {
        const int height = std::max(GetItemHeight(0), (int)m_sizeImage.cy + 2 * nVertSpacing);
        SendMessage(LB_SETITEMHEIGHT, (WPARAM)-1, MAKELPARAM(height, 0));
    }
    return TRUE;
}

// ---------------------------------------------------------------- captions, pins, images, enabling

void CRuzaListBox::AddCaption(LPCTSTR lpszCaption) {
    // MeasureItem can be called from inside AddString, before the index is known, and recognises a
    // caption by this flag. It must be off again before ordinary items are added.
    m_bInAddingCaption = TRUE;
    const int index = AddString(lpszCaption != nullptr ? lpszCaption : L"");
    m_bInAddingCaption = FALSE;
    // A null or empty text is recorded as a caption as well and serves as a separator; a failed
    // addition records nothing.
    if (index >= 0) m_lstCaptionIndexes.AddTail(index);
}

BOOL CRuzaListBox::IsCaptionItem(int nIndex) const { return m_lstCaptionIndexes.Find(nIndex) != NULL; }

void CRuzaListBox::RedrawItem(int nIndex) {
    if (GetSafeHwnd() == NULL) return;
    CRect rect;
    // Repaints at once rather than at the next WM_PAINT; an index without a rectangle is ignored.
    if (GetItemRect(nIndex, rect) != LB_ERR) RedrawWindow(rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaListBox::RedrawAll() {
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaListBox::EnablePinButtons(BOOL bEnable) {
    m_bHasPins = bEnable;
    RedrawAll();
}

void CRuzaListBox::SetItemPinned(int nIndex, BOOL bPinned, BOOL bRedraw) {
    // Makes the record if there is none, so null here means a bad index or no window, and the call
    // does nothing.
    CRuzaListBoxItemInfo* info = GetItemInfo(nIndex);
    if (info == nullptr) return;
    info->m_bPinned = bPinned;
    if (bRedraw) RedrawItem(nIndex);
}

BOOL CRuzaListBox::IsItemPinned(int nIndex) const {
    const CRuzaListBoxItemInfo* info = FindItemInfo(nIndex);
    return info != nullptr && info->m_bPinned;
}

void CRuzaListBox::ResetPins() {
    // Items without a record are unpinned already, so none is made for them. Nothing is repainted
    // here.
    for (int i = 0; i < GetCount(); ++i)
        if (CRuzaListBoxItemInfo* info = FindItemInfo(i)) info->m_bPinned = FALSE;
}

void CRuzaListBox::SetItemImageIndex(int nIndex, int nImage) {
    if (CRuzaListBoxItemInfo* info = GetItemInfo(nIndex)) info->m_nImage = nImage;
}

int CRuzaListBox::GetItemImageIndex(int nIndex) const {
    const CRuzaListBoxItemInfo* info = FindItemInfo(nIndex);
    return info != nullptr ? info->m_nImage : -1;
}

void CRuzaListBox::EnableItem(int nIndex, BOOL bEnable, BOOL bRedraw) {
    CRuzaListBoxItemInfo* info = GetItemInfo(nIndex);
    if (info == nullptr) return;
    info->m_bEnabled = bEnable;
    if (bRedraw) RedrawItem(nIndex);
}

BOOL CRuzaListBox::IsItemEnabled(int nIndex) const {
    const CRuzaListBoxItemInfo* info = FindItemInfo(nIndex);
    // An item without a record has never been disabled, so it counts as enabled.
    return info == nullptr || info->m_bEnabled;
}

int CRuzaListBox::GetCheck(int) const { return 0; }

// Returns the item at the point, or -1 for a caption, empty space or a list without selection. A
// disabled item is still returned, but its pin and check areas are not reported. Both outputs are
// cleared before the first return, so the caller can read them whatever the result.
int CRuzaListBox::HitTest(CPoint point, BOOL* pbPin, BOOL* pbCheck) {
    if (pbPin != nullptr) *pbPin = FALSE;
    if (pbCheck != nullptr) *pbCheck = FALSE;
    if (GetStyle() & LBS_NOSEL) return -1;
    for (int i = 0; i < GetCount(); ++i) {
        CRect rect;
        if (GetItemRect(i, rect) == LB_ERR || !rect.PtInRect(point)) continue;
        if (IsCaptionItem(i)) return -1;
        if (IsItemEnabled(i)) {
            if (pbPin != nullptr && m_bHasPins) {
                // The width is asked for per item, because the pinned and unpinned buttons may
                // differ in size.
                const int pinWidth = CRuzaVisualManager::GetInstance()->GetPinButtonSize(IsItemPinned(i)).cx;
                *pbPin = point.x > rect.right - (pinWidth + kPinAreaExtra);
            }
            // The check area is a square as wide as the item is high.
            if (pbCheck != nullptr && m_bHasCheckBoxes) *pbCheck = point.x < rect.left + rect.Height();
        }
        return i;
    }
    return -1;
}

// ---------------------------------------------------------------- mouse

void CRuzaListBox::OnMouseMove(UINT nFlags, CPoint point) {
    Default();
    if (GetStyle() & LBS_NOSEL) return;
    BOOL pin = FALSE;
    BOOL check = FALSE;
    const int hot = HitTest(point, &pin, &check);
    TrackMouseLeaveOnce(m_hWnd, m_bTracked);
    // The item alone is not enough: moving from the text onto the pin or check box of the same
    // item changes the highlight too.
    if (hot == m_nHotItem && pin == m_bIsPinHighlighted && check == m_bIsCheckHighlighted) return;
    CRect rect;
    // The old item is invalidated only when the highlight leaves it, and the new one in any case.
    // Both are then painted by the single UpdateWindow below.
    if (m_nHotItem != hot && m_nHotItem >= 0 && GetItemRect(m_nHotItem, rect) != LB_ERR) InvalidateRect(rect);
    m_nHotItem = hot;
    m_bIsPinHighlighted = pin;
    m_bIsCheckHighlighted = check;
    if (m_nHotItem >= 0 && GetItemRect(m_nHotItem, rect) != LB_ERR) InvalidateRect(rect);
    UpdateWindow();
}

void CRuzaListBox::OnMouseLeave() {
    m_bTracked = FALSE;
    m_bIsPinHighlighted = m_bIsCheckHighlighted = FALSE;
    if (m_nHotItem < 0) return;
    const int old = m_nHotItem;
    // Reset before the repaint, so that the item is drawn without its highlight.
    m_nHotItem = -1;
    RedrawItem(old);
}

void CRuzaListBox::OnLButtonDown(UINT nFlags, CPoint point) {
    if (GetStyle() & LBS_NOSEL) {
        Default();
        return;
    }
    // Captions cannot be selected with the mouse.
    if (HasCaptions() && HitTest(point) < 0) return;
    // The default handling can notify the parent, whose handler may destroy this window; members
    // may be touched afterwards only if the guard says that it is alive.
    CRuzaWindowGuard guard(this);
    Default();
    if (guard.IsAlive()) m_nPressedItem = HitTest(point);
}

void CRuzaListBox::OnLButtonUp(UINT nFlags, CPoint point) {
    CRuzaWindowGuard guard(this);
    Default();
    if (!guard.IsAlive() || (GetStyle() & LBS_NOSEL)) return;
    const int pressed = m_nPressedItem;
    // Cleared before the click is reported, since that handler can run arbitrary code, and also
    // when the release turns out to be no click.
    m_nPressedItem = -1;
    if (pressed < 0 || IsSeparatorItem(pressed)) return;
    BOOL pin = FALSE;
    // A click needs press and release on the same item: pressing item 2 and letting go over item 3
    // does nothing. The pin counts by where the button is released, not where it was pressed.
    if (HitTest(point, &pin) != pressed) return;
    if (pin)
        OnClickPin(pressed);
    else
        OnClickItem(pressed);
}

void CRuzaListBox::OnCancelMode() {
    Default();
    // A press interrupted by the system must not turn into a click at the next button release.
    m_nPressedItem = -1;
}

void CRuzaListBox::OnClickPin(int nIndex) {
    CWnd* owner = GetOwner();
    if (owner == NULL) owner = GetParent();
    if (owner != NULL) owner->SendMessage(RUZA_ON_CLICK_LISTBOX_PIN, (WPARAM)GetDlgCtrlID(), (LPARAM)nIndex);
}

void CRuzaListBox::OnClickItem(int) {}

BOOL CRuzaListBox::OnMouseWheel(UINT, short, CPoint) {
    // The platform's list box takes every wheel message (its answer 0 says
    // so); the items are painted again at their new places.
    Default();
    RedrawAll();
    return TRUE;
}

void CRuzaListBox::OnHScroll(UINT, UINT, CScrollBar*) {
    Default();
    RedrawAll();
}

void CRuzaListBox::OnVScroll(UINT, UINT, CScrollBar*) {
    Default();
    RedrawAll();
}

BOOL CRuzaListBox::OnSelchange() {
    RedrawAll();
    return FALSE;  // the parent hears it too
}

// ---------------------------------------------------------------- keys

void CRuzaListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Remembered first, because the default handling moves the selection before it is known
    // whether the target is a caption.
    const int before = GetCurSel();
    Default();
    if ((GetStyle() & LBS_NOSEL) || !HasCaptions()) return;
    const int now = GetCurSel();
    // Nothing to correct when the key did not move the selection or landed on an ordinary item.
    if (now == before || !IsCaptionItem(now)) return;
    // Captions are stepped over in the key's direction; the selection stays
    // where it was when nothing selectable lies that way.
    const BOOL forward = nChar == VK_NEXT || nChar == VK_HOME || nChar == VK_DOWN;
    // Home searches downwards because it lands at the top, and End upwards for the opposite
    // reason. With captions at 0 and 3, Down from 2 lands on 3 and moves on to 4, while Up from 1
    // lands on 0, finds nothing above and returns to 1.
    int found = -1;
    for (int i = now; i >= 0 && i < GetCount(); i += forward ? 1 : -1)
        if (!IsCaptionItem(i)) {
            found = i;
            break;
        }
    // If there was no selection before, `before` is -1 and the selection is cleared again.
    SetCurSel(found >= 0 ? found : before);
    RedrawAll();
}

// Offers Return to OnReturnKey before normal dispatch, and only while this list itself has the
// focus. When the answer is FALSE, the key goes on as usual, for instance to a dialog's default
// button.
BOOL CRuzaListBox::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && ::GetFocus() == m_hWnd && OnReturnKey())
        return TRUE;
    return CListBox::PreTranslateMessage(pMsg);
}

BOOL CRuzaListBox::OnReturnKey() { return FALSE; }

LRESULT CRuzaListBox::OnLBSetTabStops(WPARAM wParam, LPARAM lParam) {
    m_arTabStops.RemoveAll();
    const int count = (int)wParam;
    // A count of 0 or a missing array restores the single default stop, so m_arTabStops is not
    // left empty.
    if (count <= 0 || lParam == 0) {
        m_arTabStops.Add(kDefaultTabStop);
    } else {
        const INT* stops = (const INT*)lParam;
        for (int i = 0; i < count; ++i) m_arTabStops.Add((DWORD)stops[i]);
    }
    // The platform list box gets the same stops, so its own state agrees with the copy kept here.
    return Default();
}

// ---------------------------------------------------------------- styling

LRESULT CRuzaListBox::OnSetControlAero(WPARAM wParam, LPARAM) {
    m_bOnGlass = (BOOL)wParam;
    return 0;
}

LRESULT CRuzaListBox::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    m_bVisualManagerStyle = (BOOL)wParam;
    return 0;
}

LRESULT CRuzaListBox::OnSetControlBackstageMode(WPARAM, LPARAM) {
    // Turned on whatever wParam holds; this message cannot switch the mode off again.
    m_bBackstageMode = TRUE;
    return 0;
}
