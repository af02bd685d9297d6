/*
 * Draws a caption strip with a row of small buttons over a list that a derived class supplies
 * through OnCreateList and GetListHwnd. A click reaches OnCommand and a shortcut reaches
 * FindButtonByKey; both end in a button index that OnClickButton turns into adding, deleting or
 * moving an item through the virtual item methods. That index is shared by m_lstButtons,
 * m_lstKeyAccell and m_mapButtonIDs, so the three must grow and be cleared together. Label editing
 * is asynchronous: CreateNewItem sets m_bNewItem, and OnEndEditLabel later reads it to tell an add
 * from a rename. The window must exist before buttons are added.
 */
#include "ui/controls/RuzaEditListBase.h"

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaListCtrl.h"
#include "ui/foundation/RuzaKeyHelper.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRuzaEditListBase, CStatic)

namespace {
constexpr DWORD kEditListStyleBits = 0x000A;
// Buttons count up from here. CRuzaEditListBox gives its list the id 1 and routes notifications by
// that id, so a button must not take it.
constexpr UINT kEditListFirstButtonId = 2;

struct StandardButton {
    UINT flag;
    LPCTSTR name;
    UINT command;
    UINT tooltipId;
    LPCTSTR tooltip;  // when the string resource is missing
    WORD key;
    BYTE modifiers;
    UINT imageId;
    UINT imageIdHighColor;
};
const StandardButton kEditListButtons[] = {
    {CRuzaEditListBase::kButtonNew, _T("New"), CRuzaEditListBase::kCommandNew, 16017, _T("New"), VK_INSERT, 0, 16929,
     17053},
    {CRuzaEditListBase::kButtonDelete, _T("Delete"), CRuzaEditListBase::kCommandDelete, 16020, _T("Delete"), VK_DELETE,
     0, 16930, 17054},
    {CRuzaEditListBase::kButtonUp, _T("Up"), CRuzaEditListBase::kCommandUp, 16021, _T("Move Item Up"), VK_UP, FALT,
     16931, 17055},
    {CRuzaEditListBase::kButtonDown, _T("Down"), CRuzaEditListBase::kCommandDown, 16022, _T("Move Item Down"),
     VK_DOWN, FALT, 16932, 17057},
};
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaEditListBase, CStatic)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, &CRuzaEditListBase::OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ENABLE()
    ON_WM_GETDLGCODE()
    ON_WM_NCHITTEST()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SETFONT, &CRuzaEditListBase::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CRuzaEditListBase::OnGetFont)
    ON_MESSAGE(WM_SETTEXT, &CRuzaEditListBase::OnSetText)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaEditListBase::OnSetControlVMMode)
END_MESSAGE_MAP()

CRuzaEditListBase::CRuzaEditListBase()
    : m_lstButtons(10),
      m_lstKeyAccell(10),
      m_mapButtonIDs(10),
      m_sizeButton(0, 0),
      m_uiStandardButtons(0),
      m_bNewItem(FALSE),
      m_bDefaultCaption(TRUE),
      m_bVisualManagerStyle(FALSE) {}

// After OnDestroy the list is already empty; this loop frees buttons still held when the object
// goes without that message.
CRuzaEditListBase::~CRuzaEditListBase() {
    while (!m_lstButtons.IsEmpty()) delete m_lstButtons.RemoveHead();
}

void CRuzaEditListBase::PreSubclassWindow() {
    // A control that is subclassed, such as one from a dialog template, gets no WM_CREATE through
    // this object, so its list has to be made here.
    CStatic::PreSubclassWindow();
    // A window being created gets its list on WM_CREATE.
    if (AfxGetWndInit() != this) Init();
}

int CRuzaEditListBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CStatic::OnCreate(lpCreateStruct) == -1) return -1;
    Init();
    return 0;
}

void CRuzaEditListBase::Init() {
    if (GetSafeHwnd() == NULL) return;
    ModifyStyle(0, kEditListStyleBits);
    // OnCreateList also returns NULL when a list is already there, so a repeated Init does not lay
    // it out again.
    if (OnCreateList() != NULL) AdjustLayout();
}

CRuzaButton* CRuzaEditListBase::GetButton(int buttonIndex) const {
    POSITION pos = m_lstButtons.FindIndex(buttonIndex);
    return pos != NULL ? m_lstButtons.GetAt(pos) : NULL;
}

// Returns 0 for a button added without a command, which matches none of the commands OnClickButton
// handles.
UINT CRuzaEditListBase::GetButtonCommand(int buttonIndex) const {
    UINT command = 0;
    return m_mapButtonIDs.Lookup(buttonIndex, command) ? command : 0;
}

// Adds the buttons whose flag is set, in table order whatever the order of the flags. Calls add
// up: buttons from an earlier call stay, and m_uiStandardButtons collects the flags of both.
BOOL CRuzaEditListBase::SetStandardButtons(UINT flags) {
    if (GetSafeHwnd() == NULL) return FALSE;
    const CRuzaSystemData& data = GetGlobalData();
    // All three conditions must hold for the second image set. At 32 bits per pixel with high
    // contrast off, New uses image 17053; at 8 bits, or in high contrast, it uses 16929.
    const BOOL highColor = data.highColorImagesAllowed && data.bitsPerPixel >= 16 && !data.IsHighContrast();
    for (const StandardButton& b : kEditListButtons) {
        if ((flags & b.flag) == 0) continue;
        CString tooltip;
        {
            // The resource scope closes before AddButton runs, which opens its own around
            // SetImage.
            CRuzaLocalResource scope;
            if (!tooltip.LoadString(b.tooltipId)) tooltip = b.tooltip;
        }
        AddButton(highColor ? b.imageIdHighColor : b.imageId, tooltip, b.key, b.modifiers, b.command, b.name);
        m_uiStandardButtons |= b.flag;
    }
    return TRUE;
}

// Creates one button and appends it to the parallel lists, then lays the caption out again. A key
// or command of 0 means the button has none. On failure nothing has been added to the lists.
BOOL CRuzaEditListBase::AddButton(UINT imageId, LPCTSTR tooltip, WORD key, BYTE modifiers, UINT command,
                                  LPCTSTR name) {
    if (GetSafeHwnd() == NULL) return FALSE;
    auto* button = new CRuzaButton;
    // With two buttons present the next gets id 4. OnCommand does not depend on these ids, as it
    // compares window handles.
    const UINT id = kEditListFirstButtonId + (UINT)m_lstButtons.GetCount();
    if (!button->Create(name != NULL ? name : _T(""), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                        id)) {
        delete button;
        return FALSE;
    }
    button->m_nFlatStyle = CRuzaButton::BUTTONSTYLE_FLAT;
    button->m_bDrawFocus = FALSE;
    button->SetDrawText(FALSE, FALSE);
    button->m_bGrayDisabled = FALSE;
    // A button created after the mode was set would otherwise miss it, because OnSetControlVMMode
    // reaches just the buttons that exist at that moment.
    button->SendMessage(RUZA_ONSETCONTROLVMMODE, m_bVisualManagerStyle);
    button->EnableAutoScaleImages();
    {
        CRuzaLocalResource scope;
        button->SetImage(imageId);
    }
    if (tooltip != NULL && *tooltip != 0) {
        CString text = tooltip;
        if (key != 0) {
            ACCEL accel{};
            // The key is a virtual-key code, not a character, so FVIRTKEY has to be added for the
            // helper to name it correctly.
            accel.fVirt = (BYTE)(modifiers | FVIRTKEY);
            accel.key = key;
            CString keyName;
            CRuzaKeyHelper(&accel).Format(keyName);
            text += _T(" (") + keyName + _T(")");
        }
        button->SetTooltip(text);
    }
    button->SizeToContent();
    // The first button, fitted to its image, fixes the size for the whole row; AdjustLayout gives
    // later buttons the same width even if their images differ.
    if (m_lstButtons.IsEmpty()) {
        CRect rect;
        button->GetWindowRect(rect);
        m_sizeButton = rect.Size();
    }
    m_lstButtons.AddTail(button);
    // A button without a key still adds an entry, 0, so that positions here keep matching
    // m_lstButtons. Alt+Up is stored as 0x00100026: VK_UP in the low word, FALT in the high word.
    m_lstKeyAccell.AddTail(key == 0 ? 0 : MAKELONG(key, modifiers));
    // The button was just appended, so its index is the count less one. This must stay after
    // AddTail.
    if (command != 0) m_mapButtonIDs.SetAt((int)m_lstButtons.GetCount() - 1, command);
    AdjustLayout();
    return TRUE;
}

// Places the buttons and the list from the current client size, font and button size. It does
// nothing until the list window exists, so early size or font messages are harmless and Init calls
// it again once the list is made.
void CRuzaEditListBase::AdjustLayout() {
    CWnd* list = GetSafeHwnd() != NULL ? CWnd::FromHandle(GetListHwnd()) : NULL;
    if (list == NULL || list->GetSafeHwnd() == NULL) return;
    CRect client;
    GetClientRect(client);
    m_rectCaption = client;

    HFONT font = (HFONT)m_font.GetSafeHandle();
    // Until a font is set here, the parent's font is used; OnDrawCaption makes the same choice, so
    // the measured and drawn text agree.
    if (font == NULL && GetParent() != NULL) font = (HFONT)GetParent()->SendMessage(WM_GETFONT);
    // No redraw is asked for, since the MoveWindow at the end repaints the list.
    list->SendMessage(WM_SETFONT, (WPARAM)font, FALSE);
    int fontHeight = 0;
    {
        CClientDC dc(this);
        HGDIOBJ old = font != NULL ? ::SelectObject(dc.GetSafeHdc(), font) : NULL;
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        fontHeight = tm.tmHeight;
        if (old != NULL) ::SelectObject(dc.GetSafeHdc(), old);
    }
    // The caption is a third taller than the font, but never lower than a button. A font height of
    // 16 gives 16 * 4 / 3 = 21; with buttons 24 high the caption is 24.
    const int captionHeight = std::max(fontHeight * 4 / 3, (int)m_sizeButton.cy);
    m_rectCaption.bottom = m_rectCaption.top + captionHeight;

    // Buttons run from right to left, so the first one added is rightmost. With a client width of
    // 200 and buttons 20 wide, they start at x = 179, 159, 139 and so on, each 2 pixels lower than
    // the caption.
    int x = client.right - 1 - m_sizeButton.cx;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL;) {
        CRuzaButton* button = m_lstButtons.GetNext(pos);
        button->MoveWindow(x, client.top + 1, m_sizeButton.cx, captionHeight - 2, TRUE);
        x -= m_sizeButton.cx;
    }
    list->MoveWindow(client.left, client.top + captionHeight, client.Width(), client.Height() - captionHeight, TRUE);
    // Called after the list has its new size, so that a derived class can fit its columns.
    OnSizeList();
}

// Serves both OnPaint and OnPrintClient, so it restores the font, text colour and background mode
// of a DC that may belong to the caller.
void CRuzaEditListBase::OnDrawCaption(CDC* pDC) {
    const CRuzaSystemData& data = GetGlobalData();
    COLORREF clrText;
    if (m_bVisualManagerStyle) {
        pDC->Draw3dRect(m_rectCaption, data.colorBarShadow, data.colorBarHighlight);
        clrText = data.colorBarText;
    } else {
        pDC->Draw3dRect(m_rectCaption, data.colorButtonShadow, data.colorButtonHighlight);
        clrText = data.colorButtonText;
    }
    CRect textRect = m_rectCaption;
    textRect.DeflateRect(5, 0);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldText = pDC->SetTextColor(IsWindowEnabled() ? clrText : data.colorGrayText);
    HFONT font = (HFONT)m_font.GetSafeHandle();
    if (font == NULL && GetParent() != NULL) font = (HFONT)GetParent()->SendMessage(WM_GETFONT);
    HGDIOBJ oldFont = font != NULL ? ::SelectObject(pDC->GetSafeHdc(), font) : NULL;
    CString text;
    // While no caption was set through WM_SETTEXT, the text the window was created with is shown.
    if (m_bDefaultCaption)
        GetWindowText(text);
    else
        text = m_strCaption;
    pDC->DrawText(text, textRect, DT_SINGLELINE | DT_VCENTER);
    if (oldFont != NULL) ::SelectObject(pDC->GetSafeHdc(), oldFont);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
}

// Finds the button by its window handle, and its place in the list becomes the index for
// OnClickButton. Messages from menus and accelerators carry lParam 0 and go on to the base class.
BOOL CRuzaEditListBase::OnCommand(WPARAM wParam, LPARAM lParam) {
    int index = 0;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL; ++index) {
        CRuzaButton* button = m_lstButtons.GetNext(pos);
        if (lParam != 0 && button->GetSafeHwnd() == (HWND)lParam) {
            // The focus goes back to the list first, as a command such as New opens an editor in
            // it.
            if (HWND list = GetListHwnd()) ::SetFocus(list);
            OnClickButton(index);
            return TRUE;
        }
    }
    return CStatic::OnCommand(wParam, lParam);
}

// Runs a button's command on the selected item; shortcuts arrive here too. Without standard
// buttons it does nothing.
void CRuzaEditListBase::OnClickButton(int buttonIndex) {
    if (m_uiStandardButtons == 0) return;
    const int sel = GetSelItem();
    const UINT command = GetButtonCommand(buttonIndex);
    if (command == kCommandNew) {
        CreateNewItem();
    } else if (command == kCommandDelete) {
        // OnBeforeRemoveItem can veto the removal by returning FALSE.
        if (sel >= 0 && OnBeforeRemoveItem(sel)) RemoveItem(sel);
    } else if (command == kCommandUp || command == kCommandDown) {
        const BOOL up = command == kCommandUp;
        // A first item cannot go up, nor a last one down; with nothing selected there is nothing
        // to move.
        if (sel < 0 || (up && sel == 0) || (!up && sel == GetCount() - 1)) return;
        // A move is a removal and an insertion; holding back redraw hides the steps between.
        SendMessage(WM_SETREDRAW, FALSE);
        // Text and data are read before RemoveItem, after which the index belongs to another item.
        const CString text = GetItemText(sel);
        const DWORD_PTR data = GetItemData(sel);
        RemoveItem(sel);
        // The target counts positions after the removal. In A, B, C with B selected, Down leaves
        // A, C and inserts at 2, giving A, C, B; Up inserts at 0, giving B, A, C.
        const int target = up ? sel - 1 : sel + 1;
        AddItem(text, data, target);
        // AddItem in CRuzaEditListBox selects item 0, so the moved item has to be selected again
        // afterwards.
        SelectItem(target);
        SendMessage(WM_SETREDRAW, TRUE);
        if (HWND list = GetListHwnd()) ::InvalidateRect(list, NULL, TRUE);
        if (up)
            OnAfterMoveItemUp(target);
        else
            OnAfterMoveItemDown(target);
    }
}

// Gets the keys that matched no button. F2 or the space bar, without modifiers, edits the selected
// item.
void CRuzaEditListBase::OnKey(WORD virtualKey, BYTE modifiers) {
    if (modifiers != 0) return;
    const int sel = GetSelItem();
    if (sel < 0) return;
    if (virtualKey == VK_F2 || ::MapVirtualKey(virtualKey, MAPVK_VK_TO_CHAR) == _T(' ')) EditItem(sel);
}

// The item goes in with empty text first and is edited in place. The flag must be set before
// EditItem, since OnEndEditLabel uses it when the edit finishes.
void CRuzaEditListBase::CreateNewItem() {
    const int index = AddItem(_T(""));
    m_bNewItem = TRUE;
    EditItem(index);
}

void CRuzaEditListBase::OnEndEditLabel(LPCTSTR text) {
    // The selected item is taken to be the edited one, which holds because opening a label editor
    // selects its item.
    const int item = GetSelItem();
    const BOOL wasNew = m_bNewItem;
    // A new item's edit ends here whatever happens: a later rename is no add.
    m_bNewItem = FALSE;
    if (item < 0) return;
    if (text != NULL && *text != 0) {
        SetItemText(item, text);
        if (wasNew)
            OnAfterAddItem(item);
        else
            OnAfterRenameItem(item);
    } else if (wasNew) {
        // A new item left empty or cancelled is taken out again, while an existing item keeps its
        // old text.
        RemoveItem(item);
    }
}

// Returns the index of the button with this key, or -1. Modifiers must match exactly, so
// Ctrl+Insert does not find a button on plain Insert; if two buttons share a key, the first added
// wins.
int CRuzaEditListBase::FindButtonByKey(WORD virtualKey, BYTE modifiers) const {
    int index = 0;
    for (POSITION pos = m_lstKeyAccell.GetHeadPosition(); pos != NULL; ++index) {
        const DWORD entry = m_lstKeyAccell.GetNext(pos);
        if (entry != 0 && LOWORD(entry) == virtualKey && (BYTE)HIWORD(entry) == modifiers) return index;
    }
    return -1;
}

// Used while a label is edited. Unlike OnEnable it leaves m_bGrayDisabled alone, so the buttons
// keep their setting for the disabled look.
void CRuzaEditListBase::EnableButtons(BOOL enable) {
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL;) m_lstButtons.GetNext(pos)->EnableWindow(enable);
}

// ---------------------------------------------------------------- messages

void CRuzaEditListBase::OnDestroy() {
    // The buttons go with the window; a new window of this object starts
    // without them.
    while (!m_lstButtons.IsEmpty()) delete m_lstButtons.RemoveHead();
    m_lstKeyAccell.RemoveAll();
    m_mapButtonIDs.RemoveAll();
    m_uiStandardButtons = 0;
    // With no buttons, AdjustLayout still takes the caption's least height from this size, so an
    // old value would carry over to the next window.
    m_sizeButton = CSize(0, 0);
    m_bNewItem = FALSE;
    CStatic::OnDestroy();
}

void CRuzaEditListBase::OnPaint() {
    CPaintDC dc(this);
    OnDrawCaption(&dc);
}

LRESULT CRuzaEditListBase::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    if ((lParam & PRF_CLIENT) == 0) return Default();
    CDC* dc = CDC::FromHandle((HDC)wParam);
    OnDrawCaption(dc);
    return 0;
}

BOOL CRuzaEditListBase::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(client);
    // The list covers the area below the caption, so just the strip is filled.
    client.bottom = m_rectCaption.bottom;
    CBrush* brush = m_bVisualManagerStyle ? CRuzaVisualManager::GetInstance()->GetDialogBackgroundBrush(GetParent())
                                          : &GetGlobalData().brushButtonFace;
    pDC->FillRect(client, brush);
    return TRUE;
}

void CRuzaEditListBase::OnSize(UINT type, int cx, int cy) {
    CStatic::OnSize(type, cx, cy);
    AdjustLayout();
}

void CRuzaEditListBase::OnSetFocus(CWnd*) {
    if (HWND list = GetListHwnd()) ::SetFocus(list);
}

void CRuzaEditListBase::OnEnable(BOOL enable) {
    CStatic::OnEnable(enable);
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL;) {
        CRuzaButton* button = m_lstButtons.GetNext(pos);
        // Set before EnableWindow, so that the button has the right setting when it changes state.
        button->m_bGrayDisabled = !enable;
        button->EnableWindow(enable);
    }
    if (HWND list = GetListHwnd()) ::EnableWindow(list, enable);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

UINT CRuzaEditListBase::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

// Our own: a static answers as transparent; the edit list holds the list
// and the buttons, which take the mouse.
LRESULT CRuzaEditListBase::OnNcHitTest(CPoint) { return HTCLIENT; }

LRESULT CRuzaEditListBase::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // Default runs before the member font is replaced.
    const LRESULT result = Default();
    if (wParam != 0) {
        LOGFONT lf{};
        if (::GetObject((HFONT)wParam, sizeof lf, &lf) != 0) {
            // The control keeps its own copy made from the LOGFONT, so the caller may delete the
            // font it passed. The old font has to be released before the object can hold a new
            // one.
            m_font.DeleteObject();
            m_font.CreateFontIndirect(&lf);
        }
    }
    if (GetSafeHwnd() != NULL) {
        AdjustLayout();
        if (LOWORD(lParam) != 0) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return result;
}

// Gives the control's own copy, not the handle passed to WM_SETFONT, and NULL while no font was
// set.
LRESULT CRuzaEditListBase::OnGetFont(WPARAM, LPARAM) { return (LRESULT)m_font.GetSafeHandle(); }

// A text replaces the default caption; a null pointer returns to showing the window text.
LRESULT CRuzaEditListBase::OnSetText(WPARAM wParam, LPARAM lParam) {
    if (lParam != 0) {
        m_strCaption = (LPCTSTR)lParam;
        m_bDefaultCaption = FALSE;
    } else {
        m_bDefaultCaption = TRUE;
        m_strCaption.Empty();
    }
    const LRESULT result = Default();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return result;
}

LRESULT CRuzaEditListBase::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    m_bVisualManagerStyle = (BOOL)wParam;
    // FromHandlePermanent makes no temporary wrapper, and the downcast gives NULL for a list of
    // another class, which is then skipped.
    if (auto* list = DYNAMIC_DOWNCAST(CRuzaListCtrl, CWnd::FromHandlePermanent(GetListHwnd())))
        list->SetVisualManagerStyle((BOOL)wParam);
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL;) {
        CRuzaButton* button = m_lstButtons.GetNext(pos);
        button->SendMessage(RUZA_ONSETCONTROLVMMODE, wParam);
        button->RedrawWindow();
    }
    return 0;
}
