/*
 * Keeps the state of one toolbar button, moves it through archives and drag data, and measures and
 * paints it. The setters for the image hold the button's index in step with a table shared per
 * command, so the id, style, lock and image set have to be in place before an image is assigned.
 * The same stored form serves documents and drags: a class record followed by the fields for a
 * drag, the fields alone otherwise. Sizing leaves the wrapped text size in the button and painting
 * reads it back, so measuring comes first for text under an image. Painting runs from background
 * through placement, image and text to the border, with colours and effects chosen by the visual
 * manager.
 */
#include "ui/toolbars/RuzaToolbarButton.h"

#include <algorithm>
#include <utility>

#include "afx/afx.h"
#include "afx/app.h"
#include "afx/docview.h"
#include "afx/oledataobject.h"
#include "afx/oledatasource.h"
#include "core/file.h"
#include "ole/oleacc.h"
#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaArchiveGate.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaFrameSite.h"
#include "ui/foundation/RuzaVisualManager.h"

// The macro makes the class creatable by name, which CreateFromFile depends on. VERSIONABLE_SCHEMA
// lets a load hand over the stored schema number instead of failing as soon as it differs from 1.
IMPLEMENT_SERIAL(CRuzaToolbarButton, CObject, VERSIONABLE_SCHEMA | 1)

BOOL CRuzaToolbarButton::m_bAltCustomizing = FALSE;
// Zero means not registered yet. One value is shared by all buttons and filled in by the first
// call of GetClipboardFormat.
CLIPFORMAT CRuzaToolbarButton::m_cFormat = 0;

namespace {

// Margins of the image and the text inside the button.
constexpr int kButtonTextMargin = 3;
// Extra room PlaceButtonContent reserves when the text stands alone, without an image.
constexpr int kButtonTextOnlyExtra = 3;
constexpr int kButtonTextUnderImageGap = 6;
constexpr int kButtonLargeIconTextGap = 6;
constexpr int kButtonTextLeftNoImage = 4;
// Sizing: a separator without a stored width, the room the text adds.
constexpr int kButtonSeparatorWidth = 8;
// Added to the text's length by OnCalculateSize: text 40 pixels long takes 46 beside an image and
// 49 without one.
constexpr int kButtonTextGapWithImage = 6;
constexpr int kButtonTextGapWithoutImage = 9;
// Added after the wider of image and text is chosen, so it widens the button even when the image
// decides the width.
constexpr int kButtonTextUnderImageWidening = 12;

// A checked button counts as pushed just like a pressed one, so both get the same fill, border and
// text state.
BOOL ButtonPushed(UINT style) {
    return (style & (CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStylePressed)) != 0;
}

// The text without single '&' marks; "&&" pairs become `pair`. One pass,
// from the left, as the pairs are found.
CString ButtonStripMnemonics(const CString& text, LPCTSTR pair) {
    // Text without marks comes back as it is. Otherwise "&Save && Exit" becomes "Save & Exit" with
    // the pair "&", which suits measuring, and "Save && Exit" with the pair "&&", which suits
    // DrawText because it prints a doubled mark as one character.
    if (text.Find(_T('&')) < 0)
        return text;
    CString plain;
    const int length = text.GetLength();
    plain.Preallocate(length + 1);
    // Going left to right settles runs of marks: in "&&&Open" the first two form a pair and the
    // third is dropped, giving "&Open" for the pair "&". A single mark at the very end is dropped
    // too.
    for (int i = 0; i < length; ++i) {
        const TCHAR c = text[i];
        if (c != _T('&')) {
            plain += c;
        } else if (i + 1 < length && text[i + 1] == _T('&')) {
            plain += pair;
            // Steps over the second mark of the pair, which would otherwise be taken as the start
            // of another mark.
            ++i;
        }
    }
    return plain;
}

}  // namespace

CRuzaToolbarButton::CRuzaToolbarButton() {
    Initialize();
}

CRuzaToolbarButton::CRuzaToolbarButton(UINT id, int image, LPCTSTR text, BOOL userImage, BOOL locked) {
    Initialize();
    // The lock, the id and the image set are assigned before SetImage because it reads them to
    // pick the field and to decide whether the command manager is involved. Initialize has cleared
    // the style, so the image is not mistaken for a separator's width.
    m_bLocked = locked;
    m_nID = id;
    m_bUserButton = userImage;
    SetImage(image);
    m_strText = text != NULL ? text : _T("");
    if (m_nID != 0 && !m_bLocked)
        RegisterImage();
}

void CRuzaToolbarButton::Initialize() {
    m_bUserButton = FALSE;
    m_nID = 0;
    m_nStyle = 0;
    m_bText = FALSE;
    m_bImage = TRUE;
    m_bWrap = FALSE;
    m_bTextFits = TRUE;
    m_bTextBelow = FALSE;
    m_bDragFromCollection = FALSE;
    m_dwdItemData = 0;
    m_rect.SetRectEmpty();
    // An index of -1 stands for no image. HasImage tests the index as well as m_bImage, so a fresh
    // button reports no image although the flag is set.
    m_iImage = -1;
    m_iUserImage = -1;
    m_bLocked = FALSE;
    m_bIsHidden = FALSE;
    m_sizeText = CSize(0, 0);
    m_bDisableFill = FALSE;
    m_bExtraSize = FALSE;
    m_bHorz = TRUE;
    m_bVisible = TRUE;
    m_pWndParent = NULL;
    m_bOnGlass = FALSE;
    m_bReserved = FALSE;
}

BOOL CRuzaToolbarButton::FadesInactiveImage() const {
    // A negative m_nPaintFade leaves the choice to the visual manager; zero turns fading off for
    // this button and a positive value turns it on.
    return m_nPaintFade >= 0 ? (BOOL)m_nPaintFade : CRuzaVisualManager::GetInstance()->IsFadeInactiveImage();
}

void CRuzaToolbarButton::RegisterImage() {
    // The reference picks the field of the active image set, so the same code either fetches a
    // missing index for the command or publishes the one the button has.
    int& current = m_bUserButton ? m_iUserImage : m_iImage;
    CRuzaCommandManager* commands = CRuzaCommandManager::GetInstance();
    if (current == -1)
        current = commands->GetCmdImage(m_nID, m_bUserButton);
    else
        commands->SetCmdImage(m_nID, current, m_bUserButton);
}

void CRuzaToolbarButton::SetImage(int iImage) {
    // For a separator the value is a width, so it must not reach the command manager or change the
    // image and text flags.
    if ((m_nStyle & TBBS_SEPARATOR) != 0) {
        m_iImage = iImage;  // a separator's width
        return;
    }
    (m_bUserButton ? m_iUserImage : m_iImage) = iImage;
    // A locked button keeps its image to itself: it neither publishes the index nor looks one up.
    // Command id 0 is left out as well.
    if (!m_bLocked && m_nID != 0) {
        CRuzaCommandManager* commands = CRuzaCommandManager::GetInstance();
        if (iImage != -1) {
            commands->SetCmdImage(m_nID, iImage, m_bUserButton);
        } else {
            // With -1 both sets are looked up and the button moves to the one that has an image.
            // If the lookups give -1 and 4, m_bUserButton becomes TRUE. If both give -1, the
            // second test undoes what the first one did and the flag ends FALSE.
            m_iImage = commands->GetCmdImage(m_nID, FALSE);
            m_iUserImage = commands->GetCmdImage(m_nID, TRUE);
            if (m_iImage == -1 && !m_bUserButton)
                m_bUserButton = TRUE;
            if (m_iUserImage == -1 && m_bUserButton)
                m_bUserButton = FALSE;
        }
    }
    // Without an image the button falls back to text. A later valid index does not switch the
    // flags back, so code that wants other values assigns them after this call, as CopyFrom does.
    if (GetImage() < 0) {
        m_bImage = FALSE;
        m_bText = TRUE;
    }
}

// The order matters. SetImage needs the id, lock, image set and style of the source, and it may
// overwrite m_bText and m_bImage, so those two are copied after it. Parent window, rectangle and
// m_bTextBelow stay as they were in this button.
void CRuzaToolbarButton::CopyFrom(const CRuzaToolbarButton& src) {
    m_nID = src.m_nID;
    m_bLocked = src.m_bLocked;
    m_bUserButton = src.m_bUserButton;
    m_nStyle = src.m_nStyle;
    SetImage(src.GetImage());
    m_strText = src.m_strText;
    m_bText = src.m_bText;
    m_bImage = src.m_bImage;
    m_bWrap = src.m_bWrap;
    m_strTextCustom = src.m_strTextCustom;
    m_bVisible = src.m_bVisible;
    m_dwdItemData = src.m_dwdItemData;
    // The mark describes where a particular button came from, so the copy starts without it even
    // if the source has it.
    m_bDragFromCollection = FALSE;
}

// ---------------------------------------------------------------- archive and drag data

BOOL CRuzaToolbarButton::ArchiveHasVisibleFlag() {
    // Storing and loading ask the same question, which keeps the field sequence identical in both
    // directions.
    return RuzaArchiveFieldPresent(kRuzaDataVersionButtonVisible);
}

void CRuzaToolbarButton::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // The order and the LONG width of each value are the storage format; the read below has to
        // match them one for one. Wrap, lock and custom text are not part of it.
        ar << (LONG)m_nID << (LONG)m_nStyle << (LONG)GetImage() << m_strText << (LONG)m_bUserButton
           << (LONG)m_bDragFromCollection << (LONG)m_bText << (LONG)m_bImage;
        if (ArchiveHasVisibleFlag())
            ar << (LONG)m_bVisible;
        return;
    }
    // Everything is read before anything changes: a short archive throws
    // and leaves the button as it was.
    LONG id = 0, style = 0, image = -1, userImage = 0, fromList = 0, showText = 0, showImage = 0;
    CString text;
    ar >> id >> style >> image >> text >> userImage >> fromList >> showText >> showImage;
    // Starts from the present value so that data without the field leaves the visibility
    // unchanged.
    LONG visible = m_bVisible;
    if (ArchiveHasVisibleFlag())
        ar >> visible;
    m_nID = (UINT)id;
    m_nStyle = (UINT)style;
    m_strText = std::move(text);
    m_bUserButton = userImage != 0;
    m_bDragFromCollection = fromList != 0;
    m_bText = showText != 0;
    m_bImage = showImage != 0;
    m_bVisible = visible != 0;
    // Comes last because it depends on the id, style and image set just assigned. For an unlocked
    // button with an id it also publishes the loaded index to the command manager, and with no
    // image found it replaces the loaded flags by text only.
    SetImage(image);
}

CLIPFORMAT CRuzaToolbarButton::GetClipboardFormat() {
    if (m_cFormat == 0) {
        // The module's instance handle in the name keeps other modules'
        // buttons out.
        m_strClipboardFormatName.Format(_T("VERUdavoduButton%lx"), (unsigned long)(ULONG_PTR)AfxGetInstanceHandle());
        // RegisterClipboardFormat returns 0 on failure. The field then stays 0 and the next call
        // tries again.
        m_cFormat = (CLIPFORMAT)::RegisterClipboardFormat(m_strClipboardFormatName);
    }
    return m_cFormat;
}

BOOL CRuzaToolbarButton::PrepareDrag(COleDataSource& srcItem) {
    // Kept as asked: a button that cannot be stored is not dragged, and
    // that counts as success.
    if (!CanBeStored())
        return TRUE;
    try {
        CSharedFile file(GMEM_MOVEABLE, 4096);
        CArchive ar(&file, CArchive::store, 4096);
        // The class record goes in front of the fields so that CreateFromFile knows which kind of
        // button to make. Serialize alone does not write it.
        ar.WriteClass(GetRuntimeClass());
        Serialize(ar);
        // Closing flushes the archive's buffer into the file. It has to happen before Detach, or
        // the last bytes would be absent from the memory handed to the data source.
        ar.Close();
        // Detach gives up the memory block, so the file's destructor does not free what the data
        // source now holds.
        srcItem.CacheGlobalData(GetClipboardFormat(), file.Detach());
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

CRuzaToolbarButton* CRuzaToolbarButton::CreateFromFile(CFile& file) {
    // Declared outside the try block so that the handler can delete a button whose Serialize
    // threw. The caller owns the button returned; NULL means that the data could not be read.
    CRuzaToolbarButton* button = NULL;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        // Only kinds of toolbar button that can be made by name: any other
        // class the data names is refused before an object exists.
        UINT schema = (UINT)-1;
        CRuntimeClass* cls = ar.ReadClass(RUNTIME_CLASS(CRuzaToolbarButton), &schema);
        if (cls == NULL || cls->m_pfnCreateObject == NULL)
            AfxThrowArchiveException(CArchiveException::badClass, NULL);
        CObject* object = cls->CreateObject();
        if (object == NULL || !object->IsKindOf(RUNTIME_CLASS(CRuzaToolbarButton))) {
            // The object is not yet held in `button`, so the handler would not free it. It has to
            // be deleted here before the throw; deleting NULL does nothing.
            delete object;
            AfxThrowArchiveException(CArchiveException::badClass, NULL);
        }
        button = static_cast<CRuzaToolbarButton*>(object);
        // Passes on the schema number read with the class, so that code called from Serialize can
        // ask the archive for it.
        ar.SetObjectSchema(schema);
        button->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        delete button;
        return NULL;
    }
    return button;
}

CRuzaToolbarButton* CRuzaToolbarButton::CreateFromOleData(COleDataObject* pDataObject) {
    if (pDataObject == NULL)
        return NULL;
    CFile* file = pDataObject->GetFileData(GetClipboardFormat());
    if (file == NULL)
        return NULL;
    // CreateFromFile turns the exceptions of the archive classes into NULL, so the file object,
    // which belongs to this method, is still deleted when the data is bad.
    CRuzaToolbarButton* button = CreateFromFile(*file);
    delete file;
    return button;
}

// ---------------------------------------------------------------- parent, images and texts

void CRuzaToolbarButton::OnChangeParentWnd(CWnd* pWndParent) {
    // Cleared first, so a button moved from a toolbar with room for extra size to another kind of
    // parent does not keep it. The glass flag is changed only for a toolbar parent.
    m_bExtraSize = FALSE;
    m_pWndParent = pWndParent;
    if (pWndParent == NULL || !pWndParent->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)))
        return;
    auto* toolbar = static_cast<CRuzaToolBar*>(pWndParent);
    SetOnGlass(toolbar->IsAeroMode());
    if (toolbar->IsButtonExtraSizeAvailable())
        m_bExtraSize = TRUE;
}

void CRuzaToolbarButton::SetOnGlass(BOOL bOnGlass) {
    m_bOnGlass = bOnGlass;
    // A button with its own control window forwards the state, since that window paints itself.
    if (HWND hwnd = GetHwnd())
        ::SendMessage(hwnd, RUZA_ONSETCONTROLAERO, (WPARAM)bOnGlass, 0);
}

namespace {
// The part of the command's string resource after the first line feed.
BOOL ButtonCommandShortName(UINT uiCmd, CString& name) {
    CString prompt;
    if (!prompt.LoadString(uiCmd))
        return FALSE;
    // A resource such as "Open a file\nOpen" yields "Open". Without a line feed, or without the
    // resource, the result is FALSE and `name` is left alone.
    const int lineFeed = prompt.Find(_T('\n'));
    if (lineFeed < 0)
        return FALSE;
    name = prompt.Mid(lineFeed + 1);
    return TRUE;
}
}  // namespace

// Just the text is handled here, and only when the button has none of its own; the menu button
// then gets the command's short name. The result is TRUE whether or not anything was set.
BOOL CRuzaToolbarButton::ExportToMenuButton(CRuzaToolbarMenuButton& menuButton) const {
    CString name;
    if (m_strText.IsEmpty() && m_nID != 0 && ButtonCommandShortName(m_nID, name))
        menuButton.m_strText = name;
    return TRUE;
}

void CRuzaToolbarButton::ResetImageToDefault() {
    // Buttons with a user image keep it. The signed comparison leaves out id 0 and also ids such
    // as (UINT)-1.
    if (m_bUserButton || (int)m_nID <= 0)
        return;
    if (CRuzaUserToolsManager* tools = GetUserToolsManager()) {
        // A user tool paints its own icon, so the default images do not apply to it.
        if (tools->FindTool(m_nID) != NULL)
            return;
    }
    int image = -1;
    if (CRuzaToolBar::GetDefaultImage(m_nID, image)) {
        SetImage(image);
        return;
    }
    // A button already without an image needs no switch to text, and its present flags are kept.
    if (!m_bImage)
        return;
    m_bImage = FALSE;
    m_bText = TRUE;
    CString name;
    if (m_strText.IsEmpty() && ButtonCommandShortName(m_nID, name))
        m_strText = name;
}

// ---------------------------------------------------------------- the control window

void CRuzaToolbarButton::EnableWindow(BOOL bEnable) {
    if (HWND hwnd = GetHwnd())
        ::EnableWindow(hwnd, bEnable);
}

BOOL CRuzaToolbarButton::IsWindowVisible() {
    HWND hwnd = GetHwnd();
    // Looks at the control's own style bit, so the answer can be TRUE while a parent window is
    // hidden; ::IsWindowVisible would check the parents too.
    return hwnd != NULL && (::GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

BOOL CRuzaToolbarButton::IsOwnerOf(HWND hwnd) {
    HWND own = GetHwnd();
    // Descendants at any depth count, which covers controls built from nested windows, such as the
    // edit field inside a combo box.
    return own != NULL && hwnd != NULL && (own == hwnd || ::IsChild(own, hwnd));
}

BOOL CRuzaToolbarButton::HasFocus() const {
    // GetHwnd is not a const method, hence the cast.
    HWND own = const_cast<CRuzaToolbarButton*>(this)->GetHwnd();
    HWND focus = ::GetFocus();
    return own != NULL && focus != NULL && (own == focus || ::IsChild(own, focus));
}

// ---------------------------------------------------------------- groups

namespace {
BOOL ButtonEndsGroup(const CRuzaToolbarButton* neighbour) {
    // A neighbour with a control window of its own breaks a group just as a separator does.
    return (neighbour->m_nStyle & TBBS_SEPARATOR) != 0 ||
           const_cast<CRuzaToolbarButton*>(neighbour)->GetHwnd() != NULL;
}
}  // namespace

// Walks forward, remembering the last visible button. In the row A, separator, hidden B, C, the
// button C is first in its group because B is skipped and the separator precedes it. A button that
// is not in the toolbar gives FALSE.
BOOL CRuzaToolbarButton::IsFirstInGroup() const {
    if (m_pWndParent == NULL || !m_pWndParent->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)))
        return FALSE;
    auto* toolbar = static_cast<CRuzaToolBar*>(m_pWndParent);
    if (toolbar->GetCustomizeButton() == this)
        return FALSE;
    const CRuzaToolbarButton* previous = NULL;  // nearest visible predecessor
    for (int i = 0; i < toolbar->GetCount(); ++i) {
        const CRuzaToolbarButton* button = toolbar->GetButton(i);
        // The wrap flag sits on the button before the line break, so here it is read from the
        // predecessor, while IsLastInGroup reads it from the button itself.
        if (button == this)
            return previous == NULL || previous->m_bWrap || ButtonEndsGroup(previous);
        if (button->m_bVisible)
            previous = button;
    }
    return FALSE;
}

BOOL CRuzaToolbarButton::IsLastInGroup() const {
    if (m_pWndParent == NULL || !m_pWndParent->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)))
        return FALSE;
    auto* toolbar = static_cast<CRuzaToolBar*>(m_pWndParent);
    const CRuzaToolbarButton* customize = toolbar->GetCustomizeButton();
    if (customize == this)
        return FALSE;
    const CRuzaToolbarButton* next = NULL;  // nearest visible successor
    for (int i = toolbar->GetCount() - 1; i >= 0; --i) {
        const CRuzaToolbarButton* button = toolbar->GetButton(i);
        // Skipped so that the button in front of the customize button still counts as the last of
        // its group.
        if (button == customize)
            continue;
        if (button == this)
            return next == NULL || m_bWrap || ButtonEndsGroup(next);
        if (button->m_bVisible)
            next = button;
    }
    return FALSE;
}

// ---------------------------------------------------------------- tooltips, keys and accessibility

namespace {
// The layer's active frame, else the window's top-level frame, else the
// application's main window when it is a frame.
CFrameWnd* ButtonOwnerFrame(const CWnd* wnd) {
    // Once this frame is set it decides the result: if it is not a CFrameWnd the cast gives NULL
    // and the other two sources are not tried.
    if (CRuzaPopupMenu::m_pGlobalTopLevelFrame != NULL)
        return DYNAMIC_DOWNCAST(CFrameWnd, CRuzaPopupMenu::m_pGlobalTopLevelFrame);
    if (wnd != NULL)
        return wnd->GetTopLevelFrame();
    return DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
}
}  // namespace

INT_PTR CRuzaToolbarButton::OnToolHitTest(const CWnd* pWnd, TOOLINFO* pTI) {
    CFrameWnd* frame = ButtonOwnerFrame(pWnd);
    if (frame == NULL)
        return FALSE;
    // The frame's site fills in the tooltip data; with no frame or no site the result is 0.
    if (CRuzaFrameSite* site = CRuzaFrameSite::Of(frame))
        return site->SiteMenuButtonToolHitTest(this, pTI);
    return FALSE;
}

BOOL CRuzaToolbarButton::GetAcceleratorText(CString& strText) {
    CFrameWnd* frame = ButtonOwnerFrame(m_pWndParent);
    if (frame == NULL)
        return FALSE;
    // The owner frame is asked first, then its active frame, which in an MDI application is the
    // child window with key assignments of its own.
    if (CRuzaAcceleratorManager::FindDefaultAccelerator(m_nID, strText, frame, TRUE))
        return TRUE;
    CFrameWnd* active = frame->GetActiveFrame();
    return active != NULL && CRuzaAcceleratorManager::FindDefaultAccelerator(m_nID, strText, active, FALSE);
}

BOOL CRuzaToolbarButton::SetAccessibleData(CWnd* pParent, CRuzaAccessibilityData& data) {
    data.Clear();
    data.m_strAccName = m_strText;
    // Both 0 and (UINT)-1 stand for no command, so no string is loaded for them.
    // AfxExtractSubString takes just the second line: "A\nB\nC" gives "B", where
    // ButtonCommandShortName would give "B\nC".
    if (data.m_strAccName.IsEmpty() && m_nID != 0 && m_nID != (UINT)-1) {
        CString prompt;
        if (prompt.LoadString(m_nID)) {
            CString name;
            if (AfxExtractSubString(name, prompt, 1, _T('\n')))
                data.m_strAccName = name;
        }
    }
    data.m_strAccName.Remove(_T('&'));
    data.m_strAccDefAction = _T("Press");
    CFrameWnd* frame = pParent != NULL ? pParent->GetParentFrame() : NULL;
    if (frame != NULL && frame->GetSafeHwnd() != NULL && m_nID != 0)
        frame->GetMessageString(m_nID, data.m_strDescription);
    GetAcceleratorText(data.m_strAccKeys);
    data.m_nAccHit = 1;
    data.m_nAccRole = ROLE_SYSTEM_PUSHBUTTON;
    data.m_dwAccState = STATE_SYSTEM_FOCUSABLE;
    if ((m_nStyle & kStyleChecked) != 0)
        data.m_dwAccState |= STATE_SYSTEM_CHECKED;
    if ((m_nStyle & kStyleDisabled) != 0)
        data.m_dwAccState |= STATE_SYSTEM_UNAVAILABLE;
    data.m_dwAccState |= (m_nStyle & kStylePressed) != 0 ? STATE_SYSTEM_FOCUSED : STATE_SYSTEM_HOTTRACKED;
    // m_rect is in the parent's client coordinates and is converted to screen coordinates when the
    // parent has a window.
    data.m_rectAccLocation = m_rect;
    if (pParent != NULL && pParent->GetSafeHwnd() != NULL)
        pParent->ClientToScreen(&data.m_rectAccLocation);
    return TRUE;
}

// Separators, hidden buttons and buttons with an empty rectangle, which have not been given a
// place, offer nothing to accessibility clients.
int CRuzaToolbarButton::GetAccessibleChildCount() const {
    return m_bVisible && (m_nStyle & TBBS_SEPARATOR) == 0 && !m_rect.IsRectEmpty() ? 1 : 0;
}

BOOL CRuzaToolbarButton::IsEditable() const {
    // Standard commands and those on the protected list are fixed; Find returns NULL for an id
    // that is not listed.
    return !CRuzaToolBar::IsStandardCommand(m_nID) && m_lstProtectedCommands.Find(m_nID) == NULL;
}

BOOL CRuzaToolbarButton::HasImage() const {
    return m_bImage && (m_bUserButton ? m_iUserImage : m_iImage) >= 0;
}

CString CRuzaToolbarButton::GetDisplayText() const {
    // Works on a copy, so m_strText keeps its case. Measuring and drawing both go through this
    // method on the bar, which keeps the reserved width right for capitals.
    CString text = m_strText;
    if (m_pWndParent != NULL && m_pWndParent->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar)) &&
        CRuzaVisualManager::GetInstance()->IsTopLevelCaptionUpperCase())
        text.MakeUpper();
    return text;
}

// ---------------------------------------------------------------- sizing and drawing

CSize CRuzaToolbarButton::OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) {
    if (!m_bVisible)
        return CSize(0, 0);
    CSize size = defaultSize;
    if ((m_nStyle & TBBS_SEPARATOR) != 0) {
        // Along a horizontal bar the separator's image index is its width: 12 gives 12 pixels,
        // while 0 or -1 gives the default of 8. On a vertical bar the stored value is ignored.
        if (horz)
            size.cx = m_iImage > 0 ? m_iImage : kButtonSeparatorWidth;
        else
            size.cy = kButtonSeparatorWidth;
        return size;
    }
    const BOOL hasImage = HasImage();
    // With no image the length along the bar starts at the extra border or at zero instead of the
    // default; the other dimension is kept so the button still lines up with the rest of the bar.
    if (!hasImage) {
        const CSize extra = m_bExtraSize ? CRuzaVisualManager::GetInstance()->GetButtonExtraBorder() : CSize(0, 0);
        (horz ? size.cx : size.cy) = horz ? extra.cx : extra.cy;
    }
    // Cleared before the branches so that a size from an earlier layout does not survive into
    // drawing.
    m_sizeText = CSize(0, 0);
    if (m_strText.IsEmpty())
        return size;
    if (m_bTextBelow && horz) {
        // The text may wrap within three default widths. With a default of 23x22 and text measured
        // at 40x13, m_sizeText becomes 46x13 and the button max(23, 46) + 12 = 58 wide and 22 + 13
        // + 1 = 36 high.
        CRect measured(0, 0, 3 * defaultSize.cx, defaultSize.cy);
        pDC->DrawText(GetDisplayText(), measured, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
        m_sizeText = CSize(measured.Width() + kButtonTextUnderImageGap, measured.Height());
        size.cx = std::max((int)size.cx, (int)measured.Width() + kButtonTextUnderImageGap) + kButtonTextUnderImageWidening;
        size.cy += measured.Height() + 1;
        return size;
    }
    if (m_bText) {
        // Marks are removed because they take no room on screen. The text's length is added along
        // the bar, so on a vertical bar it adds to the height, matching the turned text. With a
        // default width of 23 and 40 pixels of text this gives 23 + 40 + 6 = 69.
        const CSize extent = pDC->GetTextExtent(ButtonStripMnemonics(GetDisplayText(), _T("&")));
        const int add = extent.cx + (hasImage ? kButtonTextGapWithImage : kButtonTextGapWithoutImage);
        (horz ? size.cx : size.cy) += add;
    }
    return size;
}

void CRuzaToolbarButton::FillInterior(CDC* pDC, const CRect& rect, BOOL highlight, BOOL menuMode) {
    if (m_bDisableFill)
        return;
    int state = kButtonStateNormal;
    // In customize mode an unlocked button keeps its normal background.
    if (!CRuzaToolBar::IsCustomizeMode() || m_bAltCustomizing || m_bLocked) {
        // Highlight wins over pushed, so a checked button that is highlighted is filled as hot.
        if (highlight)
            state = kButtonStateHot;
        else if (ButtonPushed(m_nStyle))
            state = kButtonStatePushed;
    }
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    if (menuMode)
        look->OnFillMenuImageRect(pDC, this, rect, state);
    else
        look->OnFillButtonInterior(pDC, this, rect, state);
}

void CRuzaToolbarButton::DrawImage(CDC* pDC, CRuzaToolBarImages* images, CPoint at, CSize imageSize, BOOL shadow,
                                   BOOL disabled, BOOL inactive) {
    const int index = m_bUserButton ? m_iUserImage : m_iImage;
    if (shadow) {
        // The shadow is painted first and the image over it. For the point (10, 10) the shadow
        // lands at (11, 11) and the image at (9, 9), which makes the image look raised. The
        // disabled and inactive effects are not used in this branch.
        images->Draw(pDC, at.x + 1, at.y + 1, index, FALSE, FALSE, FALSE, TRUE);
        images->Draw(pDC, at.x - 1, at.y - 1, index);
        return;
    }
    images->Draw(pDC, at.x, at.y, index, FALSE, disabled, FALSE, FALSE, inactive);
}

namespace {

// Where a button's image and text go inside its inner rectangle.
struct ButtonPlacement {
    BOOL textUnder;   // centred under the image
    BOOL textBeside;  // beside the image, or alone
    CPoint imageAt;
    // Text positions are offsets inside the inner rectangle, whereas imageAt is already in device
    // context coordinates.
    int textX;
    int textY;
};

CSize ButtonImageSize(CRuzaToolBarImages* images) {
    if (images == NULL)
        return CSize(0, 0);
    const CSize size = images->GetDestinationSize();
    // An empty destination size means that no scaled size was set up, so the images' own size is
    // used.
    return size == CSize(0, 0) ? images->GetImageSize() : size;
}

ButtonPlacement PlaceButtonContent(CDC* pDC, const CRuzaToolbarButton& button, const CRect& inner, CSize imageSize,
                                   BOOL horz, BOOL customizeMode) {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const CString plainText = ButtonStripMnemonics(button.GetDisplayText(), _T("&"));
    CSize textExtent(0, 0);
    ::GetTextExtentPoint32(pDC->GetSafeHdc(), plainText, plainText.GetLength(), &textExtent);

    ButtonPlacement place{};
    const BOOL hasImage = button.HasImage();
    place.textUnder = button.m_bTextBelow && horz;
    place.textBeside = button.m_bText && !button.m_strText.IsEmpty() && !place.textUnder;
    // The length taken by the text is subtracted from the area in which the image is centred. For
    // a 69x22 button with a 16x16 image and 40 pixels of text the area is 29x22, so dx is 6, then
    // 3 after the margin, and dy is 3.
    const int textOffset = place.textBeside ? textExtent.cx + (hasImage ? 0 : kButtonTextOnlyExtra) : 0;

    CSize area;
    if (place.textUnder) {
        // The area is the image's height plus 6, so the image starts 3 pixels from the top
        // whatever the button's height, leaving the rest for the text.
        area = CSize(inner.Width(), imageSize.cy + kButtonTextUnderImageGap);
    } else {
        area = CSize(horz ? inner.Width() - textOffset : inner.Width(),
                     horz ? inner.Height() : inner.Height() - textOffset);
    }
    int dx = (area.cx - imageSize.cx) / 2;
    int dy = (area.cy - imageSize.cy) / 2;
    place.textX = kButtonTextMargin;
    place.textY = kButtonTextMargin;
    if (place.textBeside) {
        TEXTMETRIC metrics = {};
        pDC->GetTextMetrics(&metrics);
        if (horz) {
            dx -= kButtonTextMargin;
            // Centres a single line: in a height of 22 with a font height of 13 the text starts at
            // 4.
            place.textY = (area.cy - metrics.tmHeight - 1) / 2;
        } else {
            dy -= kButtonTextMargin;
            place.textX = (area.cx - metrics.tmHeight + 1) / 2;
        }
    }
    // A pushed button shifts its content by one pixel, as if pressed in, unless it is being
    // customized or the look raises images with a shadow instead.
    if (ButtonPushed(button.m_nStyle) && !customizeMode && !look->IsShadowHighlightedImage() &&
        look->IsOffsetPressedButton()) {
        ++dx;
        ++dy;
        ++place.textY;
        place.textX += horz ? 1 : -1;
    }
    place.imageAt = CPoint(inner.left + dx, inner.top + dy);
    return place;
}

}  // namespace

void CRuzaToolbarButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz,
                                BOOL customizeMode, BOOL highlight, BOOL drawBorder, BOOL grayDisabled) {
    // Stored because DrawPlacedText takes the direction from this field rather than from a
    // parameter.
    m_bHorz = horz;
    FillInterior(pDC, rect, highlight);

    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    CRuzaSystemData& data = GetGlobalData();
    const CSize imageSize = ButtonImageSize(images);
    CRect inner = rect;
    // Half of the extra border goes to each side, so an extra of 6x4 moves the edges in by 3 and
    // 2. Fill and border still use the full rectangle.
    if (m_bExtraSize) {
        const CSize extra = look->GetButtonExtraBorder();
        inner.DeflateRect(extra.cx / 2, extra.cy / 2);
    }
    const BOOL hasImage = HasImage();
    ButtonPlacement place = PlaceButtonContent(pDC, *this, inner, imageSize, horz, customizeMode);

    const UINT blocking = kStylePressed | kStyleChecked | kStyleDisabled;
    // The raised effect needs an enabled, unpushed button with no menu open, and is left out in
    // high contrast.
    const BOOL shadow = highlight && !customizeMode && !IsDroppedDown() && look->IsShadowHighlightedImage() &&
                        !data.IsHighContrast() && (m_nStyle & blocking) == 0;
    const BOOL inactive = !highlight && FadesInactiveImage();
    // Only a disabled button outside customization, not pressed, is grayed.
    const BOOL grayed = grayDisabled && (m_nStyle & (kStylePressed | kStyleDisabled)) == kStyleDisabled &&
                        !customizeMode;
    if (hasImage && images != NULL) {
        // A user tool brings its own icon, so shadow, graying and fading do not apply to it.
        if (CRuzaUserTool* tool = FindUserTool())
            tool->DrawToolIcon(pDC, CRect(place.imageAt, imageSize));
        else
            DrawImage(pDC, images, place.imageAt, imageSize, shadow, grayed, inactive);
    }
    if (place.textUnder || place.textBeside)
        DrawPlacedText(pDC, inner, imageSize, place.textUnder, place.textX, place.textY, highlight);

    if (customizeMode || !HaveHotBorder() || !drawBorder)
        return;
    // A pushed button gets its border even when disabled, while the hot border needs an enabled
    // button that is not indeterminate.
    if (ButtonPushed(m_nStyle)) {
        look->OnDrawButtonBorder(pDC, this, rect, kButtonStatePushed);
    } else if (highlight && (m_nStyle & (kStyleDisabled | kStyleChecked | kStyleIndeterminate)) == 0) {
        look->OnDrawButtonBorder(pDC, this, rect, kButtonStateHot);
    }
}

void CRuzaToolbarButton::DrawPlacedText(CDC* pDC, const CRect& inner, CSize imageSize, BOOL textUnder, int textX,
                                        int textY, BOOL highlight) {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const BOOL hasImage = HasImage();
    const int state = highlight ? kButtonStateHot : ButtonPushed(m_nStyle) ? kButtonStatePushed : kButtonStateNormal;
    const COLORREF clrText = look->GetToolbarButtonTextColor(this, state);
    const COLORREF clrPrevious = pDC->SetTextColor(clrText);
    if (textUnder) {
        // Moves the text below the image: 3 for the starting offset, 16 for the image and 3 more
        // put it at 22. The width comes from m_sizeText, so for an inner width of 58 and a text
        // size of 46 the rectangle runs from (58 - 46) / 2 + 3 = 9 to 52.
        textY += imageSize.cy + kButtonTextMargin;
        CRect textRect((inner.left + inner.right - m_sizeText.cx) / 2 + textX, inner.top + textY,
                       (inner.left + inner.right + m_sizeText.cx) / 2, inner.bottom);
        if (m_bExtraSize)
            textRect.OffsetRect(0, look->GetButtonExtraBorder().cy / 2);
        DrawButtonText(pDC, GetDisplayText(), textRect, DT_CENTER | DT_WORDBREAK, clrText, state);
    } else {
        if (hasImage) {
            const int gap = CRuzaToolBar::IsLargeIcons() ? kButtonLargeIconTextGap : 0;
            if (m_bHorz)
                textX += imageSize.cx + gap;
            else
                textY += imageSize.cy + gap;
        }
        if (m_bHorz) {
            CRect textRect = inner;
            // With a 16 pixel image and small icons textX is 3 + 16 = 19, so the text starts at
            // 22, three pixels after an image that ends at 19. Without an image a fixed margin is
            // used.
            textRect.left = hasImage ? inner.left + textX + kButtonTextMargin : inner.left + kButtonTextLeftNoImage;
            textRect.top += textY;
            CString text = GetDisplayText();
            // When key cues are hidden the single marks go, but pairs stay doubled because
            // DrawText would otherwise read a lone ampersand as a new mark. Customize mode keeps
            // the marks in view.
            if (!GetGlobalData().showKeyboardCues && !CRuzaToolBar::IsCustomizeMode())
                text = ButtonStripMnemonics(text, _T("&&"));
            DrawButtonText(pDC, text, textRect, DT_SINGLELINE, clrText, state);
        } else {
            DrawVerticalText(pDC, inner, textY, DT_SINGLELINE | DT_NOCLIP, clrText, state);
        }
    }
    pDC->SetTextColor(clrPrevious);
}

void CRuzaToolbarButton::DrawVerticalText(CDC* pDC, const CRect& inner, int textY, UINT format,
                                          COLORREF clrText, int state) {
    const CString display = GetDisplayText();
    // The first single mark, before the marks go.
    CString protectedText = display;
    // Pairs are replaced first so that the search finds a real mark: in "A&&B&C" it must stop at
    // the one before C.
    protectedText.Replace(_T("&&"), g_strRuzaMnemonicPlaceholder);
    const int mark = protectedText.Find(_T('&'));
    const CString text = ButtonStripMnemonics(display, _T("&&"));

    TEXTMETRIC metrics = {};
    pDC->GetTextMetrics(&metrics);
    CSize extent(0, 0);
    const CString plain = ButtonStripMnemonics(display, _T("&"));
    ::GetTextExtentPoint32(pDC->GetSafeHdc(), plain, plain.GetLength(), &extent);

    CRect textRect = inner;
    textRect.top += textY;
    // The column is as wide as the font is high, because the text runs downwards. It is centred
    // across the button, and along it as well when there is room; longer text starts at the top.
    const int centre = textRect.CenterPoint().x;
    textRect.left = centre - metrics.tmHeight / 2;
    textRect.right = textRect.left + metrics.tmHeight;
    textRect.top += std::max(0, (textRect.Height() - extent.cx) / 2);
    // The vertical font draws from the right edge.
    std::swap(textRect.left, textRect.right);

    CRuzaSystemData& data = GetGlobalData();
    pDC->DrawText(text, textRect, format);
    if (mark < 0 || !data.showKeyboardCues || CRuzaToolBar::IsCustomizeMode())
        return;
    // The underline is drawn by hand: the vertical font has none.
    const CString before = ButtonStripMnemonics(protectedText.Left(mark), _T("&"));
    // Left(mark + 2) takes in the mark and its letter. For "S&ave" the two strings are "S" and
    // "Sa", so the underline spans the difference of their widths, measured down from the top of
    // the text.
    const CString through = ButtonStripMnemonics(protectedText.Left(mark + 2), _T("&"));
    CRect measure(0, 0, 0, 0);
    pDC->DrawText(before, measure, DT_SINGLELINE | DT_CALCRECT);
    const int start = measure.Width();
    measure.SetRectEmpty();
    pDC->DrawText(through, measure, DT_SINGLELINE | DT_CALCRECT);
    const int end = measure.Width();
    const int x = inner.CenterPoint().x - metrics.tmHeight / 2;
    CPen pen(PS_SOLID, 1, pDC->GetTextColor());
    // The new pen is needed for coloured text; black text uses the pen already in the device
    // context.
    CPen* previous = pDC->GetTextColor() != 0 ? pDC->SelectObject(&pen) : NULL;
    pDC->MoveTo(x, textRect.top + end);
    pDC->LineTo(x, textRect.top + start);
    // The pen has to leave the device context before its destructor runs at the end of the method,
    // since GDI does not delete an object that is still selected.
    if (previous != NULL)
        pDC->SelectObject(previous);
}

void CRuzaToolbarButton::DrawButtonText(CDC* pDC, const CString& text, CRect rect, UINT format,
                                        COLORREF clrText, int state) {
    // Away from glass the colour set on the device context by DrawPlacedText applies and clrText
    // is not used. On glass the colour is passed along explicitly.
    if (!CRuzaToolBarImages::IsDrawOnGlass()) {
        pDC->DrawText(text, rect, format);
        return;
    }
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    if (!HasOwnTextColor()) {
        const BOOL disabled = (m_nStyle & kStyleDisabled) != 0;
        CWnd* frame = m_pWndParent != NULL ? m_pWndParent->GetParentFrame() : NULL;
        const BOOL zoomed = frame != NULL && frame->GetSafeHwnd() != NULL && frame->IsZoomed();
        // White is used for a maximized frame on systems before Windows 7 when the look asks for
        // it; otherwise the text is black. Disabled text takes the lighter or the darker gray to
        // match.
        if (zoomed && !GetGlobalData().isWindows7OrLater && look->IsToolbarButtonTextWhite(this, state))
            clrText = disabled ? RGB(0xC0, 0xC0, 0xC0) : RGB(0xFF, 0xFF, 0xFF);
        else
            clrText = disabled ? RGB(0x80, 0x80, 0x80) : RGB(0, 0, 0);
    }
    look->OnDrawTextOnGlass(pDC, text, rect, format, 10, clrText);
}

// ---------------------------------------------------------------- customization lists

CRuzaUserTool* CRuzaToolbarButton::FindUserTool() const {
    const CRuzaUserToolsManager* tools = GetUserToolsManager();
    // A button with a user image is not treated as a tool, so its chosen image wins over the
    // tool's icon.
    return tools != NULL && !m_bUserButton ? tools->FindTool(m_nID) : NULL;
}

int CRuzaToolbarButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) {
    // The list shows image and text whatever the button shows on its bar.
    const BOOL showText = m_bText;
    // Cleared for the time of the drawing, since the visual manager is given this button, and
    // restored before the single return. An early return added in between would leave the button
    // without its text on the bar.
    m_bText = FALSE;

    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    CRuzaToolBarImages* images = NULL;
    if (m_bUserButton) {
        images = &CRuzaToolBar::GetUserImages();
    } else {
        CRuzaToolBarImages& menu = CRuzaToolBar::GetMenuImages();
        // The menu strip is used when it has as many images as the toolbar strip, because the same
        // index must name the same picture in both.
        images = menu.GetCount() == CRuzaToolBar::GetImages().GetCount() ? &menu : &CRuzaToolBar::GetImages();
    }
    const CSize menuImage = CRuzaToolBar::GetMenuImageSize();
    constexpr int kCellMargin = 3;
    constexpr int kTextGap = 10;
    const CRect cell(rect.left, rect.top, rect.left + menuImage.cx + 2 * kCellMargin, rect.bottom);
    const BOOL hasImage = GetImage() >= 0 && images->GetCount() > 0;

    // Fill: a selected image cell is drawn hot on its own.
    CRect item = rect;
    // The image cell is painted hot by itself, and the item's fill then starts at its right edge
    // so as not to cover it.
    if (bSelected && !look->IsHighlightWholeMenuItem() && hasImage) {
        look->OnFillButtonInterior(pDC, this, cell, kButtonStateHot);
        look->OnDrawButtonBorder(pDC, this, cell, kButtonStateHot);
        item.left = cell.right;
    }
    const COLORREF clrText = look->OnFillCommandsListItem(pDC, item, bSelected);

    // Image.
    CRuzaUserTool* tool = FindUserTool();
    if (hasImage && tool != NULL) {
        tool->DrawToolIcon(pDC, CRect(CPoint(rect.left + kCellMargin, rect.top + kCellMargin), menuImage));
    } else if (hasImage) {
        // The image fills the menu image size when the shared strips are
        // scaled with the screen, or when a user image has another size;
        // the shared strips kept at their own size on a scaled screen are
        // centred in it instead.
        const CSize stripImage = images->GetImageSize();
        const BOOL scaled = GetGlobalData().GetImageScale() != 1.0;
        const BOOL toMenuSize =
            m_bUserButton ? stripImage != menuImage : scaled && !CRuzaToolBar::m_bDontScaleImages;
        const CSize drawn = toMenuSize ? menuImage : CSize(0, 0);
        CPoint at(rect.left + kCellMargin, rect.top + kCellMargin);
        if (!toMenuSize && scaled && CRuzaToolBar::m_bDontScaleImages) {
            // A 16 pixel image in a 24 pixel space moves by 4. The lower bound of zero keeps a
            // larger image from starting left of or above the cell's margin.
            at.x += std::max(0, (int)(menuImage.cx - stripImage.cx) / 2);
            at.y += std::max(0, (int)(menuImage.cy - stripImage.cy) / 2);
        }
        CRuzaImageDrawScope scope;
        scope.bGrey = look->IsGrayscaleImages();
        // EndDraw belongs to a BeginDraw that succeeded. If it fails the image is left out and the
        // text is still drawn.
        if (images->BeginDraw(scope, drawn.cx, drawn.cy, !bSelected && FadesInactiveImage())) {
            const BOOL shadow = bSelected && look->IsShadowHighlightedImage() && !GetGlobalData().IsHighContrast();
            DrawImage(pDC, images, at, toMenuSize ? menuImage : stripImage, shadow, FALSE,
                      !bSelected && FadesInactiveImage());
            images->EndDraw(scope);
        }
    }

    // Text.
    int width = cell.Width();
    if (!m_strText.IsEmpty()) {
        CRect textRect = rect;
        textRect.left = rect.left + menuImage.cx + kTextGap;
        const COLORREF clrPrevious = pDC->SetTextColor(clrText);
        const int previousMode = pDC->SetBkMode(TRANSPARENT);
        const CString text = GetDisplayText();
        pDC->DrawText(text, textRect, DT_SINGLELINE | DT_VCENTER);
        pDC->SetBkMode(previousMode);
        pDC->SetTextColor(clrPrevious);
        width += std::min((int)pDC->GetTextExtent(text).cx, (int)textRect.Width());
    }
    m_bText = showText;
    return width;
}

void CRuzaToolbarButton::MeasureLabelBelow(CDC* pDC, int width, int height) {
    if (!m_bTextBelow || m_strText.IsEmpty() || pDC == NULL) return;
    CRect label(0, 0, width, height);
    // Stores the plain measured size, without the gap that OnCalculateSize adds to the width. It
    // replaces the earlier value, and DrawLabelBelow uses its height.
    pDC->DrawText(m_strText, label, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    m_sizeText = label.Size();
}

void CRuzaToolbarButton::DrawLabelBelow(CDC* pDC, int top, BOOL highlight) {
    if (m_strText.IsEmpty()) return;
    const int state = highlight ? 2 : (m_nStyle & (kStyleChecked | kStylePressed)) != 0 ? 1 : 0;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const COLORREF saved = pDC->SetTextColor(look->GetToolbarButtonTextColor(this, state));
    CRect label = m_rect;
    // Centres the label between `top` and the button's bottom: with 20, 60 and a label height of
    // 13 it starts at (20 + 60 - 13) / 2 = 33. The height must have been measured beforehand, or
    // the label sits too low.
    label.top = (top + m_rect.bottom - m_sizeText.cy) / 2;
    pDC->DrawText(m_strText, label, DT_CENTER | DT_WORDBREAK);
    pDC->SetTextColor(saved);
}
