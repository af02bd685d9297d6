// The toolbar object: its fields, the class-wide strips and sizes,
// creation, loading from toolbar resources and the button list.
#include "ui/toolbars/RuzaToolBar.h"

#include "resources/resources.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaDropDownFrame.h"
#include "ui/toolbars/RuzaDropDownToolbarButton.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <memory>
#include <vector>

IMPLEMENT_SERIAL(CRuzaToolBar, CRuzaBaseToolBar, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr UINT kTbSeparator = 0x0001;  // TBBS_SEPARATOR
constexpr double kLargeIconFactor = 2.0;
constexpr DWORD kBarStyleBits = 0x0040FFFF;  // the CBRS_ bits and the gripper
constexpr DWORD kGripper = 0x00400000;       // CBRS_GRIPPER
constexpr UINT kMainToolbarId = 0xE800;      // AFX_IDW_TOOLBAR

// The header of a toolbar resource: version, image width and height, the
// number of command ids that follow (2 bytes each).
constexpr DWORD kToolbarHeaderSize = 8;

// Rounds to the nearest pixel for sizes that are not negative: 21 at a factor of 1.5 is 31.5 and
// becomes 32.
CSize TbScaled(CSize size, double factor) {
    return CSize((int)(size.cx * factor + 0.5), (int)(size.cy * factor + 0.5));
}

// Reads a little-endian word byte by byte, so the offset needs no alignment. The caller must have
// checked that offset + 1 is still inside the data.
WORD TbWordAt(const BYTE* data, DWORD offset) { return (WORD)(data[offset] | (data[offset + 1] << 8)); }

// The image resources of a bar's strips, the others left unset.
CRuzaToolBarImageIds ToolBarImageIdsOf(UINT normalId, UINT coldId, UINT menuId, UINT disabledId, UINT menuDisabledId) {
    CRuzaToolBarImageIds ids;
    ids.m_uiResID = normalId;
    ids.m_uiColdResID = coldId;
    ids.m_uiMenuResID = menuId;
    ids.m_uiDisabledResID = disabledId;
    ids.m_uiMenuDisabledResID = menuDisabledId;
    return ids;
}
}  // namespace

BOOL CRuzaToolBar::m_bLargeIcons = FALSE;
BOOL CRuzaToolBar::m_bCustomizeMode = FALSE;
BOOL CRuzaToolBar::m_bHotTrackingHook = FALSE;
BOOL CRuzaToolBar::m_bUserImagesSet = FALSE;
// Points to a bar without owning it. Both OnDestroy and the destructor clear it when it names the
// bar that goes away, so it does not outlive that bar.
CRuzaToolBar* CRuzaToolBar::m_pSelToolbar = NULL;
// The value -1 means that no colour is set; GetHotTextColor then answers with the system's button
// text colour.
COLORREF CRuzaToolBar::m_clrTextHot = (COLORREF)-1;
BOOL CRuzaToolBar::m_bShowTooltips = TRUE;
BOOL CRuzaToolBar::m_bShowShortcutKeys = TRUE;
BOOL CRuzaToolBar::m_bGrayColdImages = FALSE;
int CRuzaToolBar::m_nGrayImagePercentage = 0;
BOOL CRuzaToolBar::m_bDontScaleImages = FALSE;

CRuzaToolBar::CRuzaToolBar()
    : m_bLocked(FALSE),
      m_bLargeIconsAreEnbaled(TRUE),
      m_Impl(this),
      m_bPermanent(FALSE),
      m_bTextLabels(FALSE),
      m_bLabelsTaller(FALSE),
      m_nMaxBtnHeight(0),
      m_sizeButtonLocked(23, 22),
      m_sizeImageLocked(16, 15),
      m_sizeCurButtonLocked(23, 22),
      m_sizeCurImageLocked(16, 15),
      m_bDontScaleLocked(FALSE),
      m_iButtonCapture(-1),
      m_iHighlighted(-1),
      m_iSelected(-1),
      m_iHot(-1),
      m_bResourceWasChanged(FALSE),
      m_bLeaveFocus(TRUE),
      m_bFloating(FALSE),
      m_bNoDropTarget(FALSE),
      m_pToolTip(NULL),
      m_nTooltipsCount(0),
      m_iDragIndex(-1),
      m_rectDrag(0, 0, 0, 0),
      m_pDragButton(NULL),
      m_ptStartDrag(-1, -1),
      m_bIsDragCopy(FALSE),
      m_bStretchButton(FALSE),
      m_rectTrack(0, 0, 0, 0),
      m_iImagesOffset(0),
      m_uiOriginalResID(0),
      m_bTracked(FALSE),
      m_ptLastMouse(-1, -1),
      m_bMenuMode(FALSE),
      m_pWndLastCapture(NULL),
      m_hwndLastFocus(NULL),
      m_bDisableControlsIfNoHandler(TRUE),
      m_bRouteCommandsViaFrame(TRUE),
      m_bDisableCustomize(FALSE),
      m_sizeLast(0, 0),
      m_bDrawBorders(TRUE),
      m_bGrayDisabledButtons(TRUE),
      m_bIgnoreSetText(FALSE),
      m_nMaxLen(0),
      m_pCustomizeBtn(NULL),
      m_bQuickCustomize(FALSE),
      m_bHasBrother(FALSE),
      m_bElderBrother(FALSE),
      m_pBrotherToolBar(NULL),
      m_iAccHotItem(-10),
      m_bRoundShape(FALSE),
      m_bInUpdateShadow(FALSE) {
    m_cyTopBorder = 1;
    m_cyBottomBorder = 1;
}

CRuzaToolBar::~CRuzaToolBar() {
    // A drop-down frame showing this bar's buttons closes first, and the
    // drop-down buttons offering its commands forget it.
    CRuzaDropDownFrame::CloseFramesShowing(this);
    CRuzaDropDownToolbarButton::ForgetDropDownBar(this);
    // A bar deleted with its window alive: the window goes now, while the
    // object is still a toolbar, so that its OnDestroy frees the tooltip and
    // takes the bar off the class-wide list.
    if (GetSafeHwnd() != NULL)
        DestroyWindow();
    while (!m_OrigButtons.IsEmpty())
        delete m_OrigButtons.RemoveHead();
    while (!m_OrigResetButtons.IsEmpty())
        delete m_OrigResetButtons.RemoveHead();
    // The bar owns the objects in m_Buttons as well as the two lists of originals emptied above,
    // so all three are deleted here.
    RemoveAllButtons();
    if (m_pSelToolbar == this)
        m_pSelToolbar = NULL;
}

// ---------------------------------------------------------------- creation

BOOL CRuzaToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    return CreateEx(parent, 0x0800 /* TBSTYLE_FLAT */, style, CRect(1, 1, 1, 1), id);
}

// One style argument carries both the bar style and the window style, and is split here. The
// gripper is added in any case, and the left and top borders are raised to at least 1: a left
// border of 0 becomes 1, while 3 stays 3.
BOOL CRuzaToolBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, CRect borders, UINT id) {
    style |= kGripper;
    borders.left = std::max(1, (int)borders.left);
    borders.top = std::max(1, (int)borders.top);
    SetBordersRect(borders);

    DWORD barStyle = style & kBarStyleBits;
    SetBarStyle(barStyle);
    SetBarAlignment(barStyle);
    if (id == kMainToolbarId)
        SetBarStyle(GetBarStyle() | CBRS_HIDE_INPLACE);

    // The upper half of the style goes to the window without bit 0x00400000, which is the gripper
    // in a bar style but WS_DLGFRAME in a window style. The lower half holds bar bits and is
    // replaced by the control's own bits.
    const DWORD windowStyle = ((style & 0xFFBF0000) | 0x4C | controlStyle) & ~(DWORD)0x0002;
    const CString& className = GetGlobalData().RegisterWindowClass(_T("RuzaToolBar"));
    return CRuzaControlBar::Create(className, windowStyle, CRect(0, 0, 0, 0), parent, id, 0, NULL);
}

int CRuzaToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaBaseToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRuzaSystemData& data = GetGlobalData();
    // The cursors live in the global data and are loaded by the first bar that needs them. The
    // horizontal one stands for the pair, so the two have to be set together.
    if (data.cursorSplitHorz == NULL) {
        data.cursorSplitHorz = ::LoadCursor(::AfxGetResourceHandle(), MAKEINTRESOURCE(30980));
        data.cursorSplitVert = ::LoadCursor(::AfxGetResourceHandle(), MAKEINTRESOURCE(30981));
    }
    if (data.cursorSizeAll == NULL)
        data.cursorSizeAll = ::LoadCursor(NULL, IDC_SIZEALL);

    // The reading direction comes from the top-level frame, or from the owner frame if there is
    // none above it. It is set for the image class as a whole, not for this bar alone.
    if (CWnd* frame = GetOwnerFrameWnd(this)) {
        CWnd* top = frame->GetTopLevelFrame();
        if (top == NULL)
            top = frame;
        CRuzaToolBarImages::SetRightToLeft((top->GetExStyle() & WS_EX_LAYOUTRTL) != 0);
    }
    if (!m_bNoDropTarget)
        m_DropTarget.Register(this);  // refused without OLE on the thread
    m_penDrag.CreatePen(PS_SOLID, 1, data.colorBarText);
    CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, 2);

    m_bRoundShape = CRuzaVisualManager::GetInstance()->IsToolbarRoundShape(this);
    if (m_bRoundShape)
        UpdateWindowRegion();
    else
        SetWindowRgn(NULL, FALSE);
    // Joined as the last step, so a creation that fails in the base class leaves no entry.
    // SetLargeIcons reaches the bars through this list, and OnDestroy takes the bar off it again.
    m_lstToolbars.AddTail(this);
    return 0;
}

// Undoes OnCreate. The count, the registered tools and the stored tooltip handle all describe the
// tooltip deleted here, so they are cleared with it; otherwise they would refer to a window that
// no longer exists.
void CRuzaToolBar::OnDestroy() {
    CRuzaDropDownFrame::CloseFramesShowing(this);
    m_penDrag.DeleteObject();
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    m_nTooltipsCount = 0;
    m_registeredTools.clear();
    m_hwndRegisteredToolTip = NULL;
    CRuzaBaseToolBar::OnDestroy();
    if (m_pSelToolbar == this)
        m_pSelToolbar = NULL;
    if (POSITION pos = m_lstToolbars.Find(this))
        m_lstToolbars.RemoveAt(pos);
}

// ---------------------------------------------------------------- loading

BOOL CRuzaToolBar::LoadBitmap(UINT normalId, UINT coldId, UINT menuId, BOOL locked, UINT disabledId,
                              UINT menuDisabledId) {
    CRuzaToolBarImageIds ids = ToolBarImageIdsOf(normalId, coldId, menuId, disabledId, menuDisabledId);
    return LoadBitmapEx(ids, locked);
}

BOOL CRuzaToolBar::LoadToolBar(UINT resourceId, UINT coldId, UINT menuId, BOOL locked, UINT disabledId,
                               UINT menuDisabledId, UINT normalId) {
    CRuzaToolBarImageIds ids = ToolBarImageIdsOf(normalId, coldId, menuId, disabledId, menuDisabledId);
    return LoadToolBarEx(resourceId, ids, locked);
}

// A locked bar loads into the locked strips, other bars into the strips that all toolbars share.
// An id of 0 skips a strip, except for the normal one, which has to load. The first failure
// returns FALSE, and strips loaded before it stay loaded.
BOOL CRuzaToolBar::LoadBitmapEx(CRuzaToolBarImageIds& ids, BOOL locked) {
    m_bLocked = locked;
    const HINSTANCE module = ::AfxGetResourceHandle();
    // Makes the cold strip from a copy of the normal one, greyed by the class-wide percentage. It
    // is used when no cold resource is named and grey cold images are switched on; if the copy
    // fails, nothing is greyed.
    auto greyCold = [](CRuzaToolBarImages& normal, CRuzaToolBarImages& cold) {
        if (normal.CopyTo(cold))
            cold.GrayOut(m_nGrayImagePercentage);
    };
    if (m_bLocked) {
        if (!m_ImagesLocked.Load(ids.m_uiResID, module, TRUE))
            return FALSE;
        const struct {
            UINT id;
            CRuzaToolBarImages* strip;
        } own[] = {{ids.m_uiColdResID, &m_ColdImagesLocked},         {ids.m_uiDisabledResID, &m_DisabledImagesLocked},
                   {ids.m_uiLargeResID, &m_LargeImagesLocked},       {ids.m_uiLargeColdResID, &m_LargeColdImagesLocked},
                   {ids.m_uiLargeDisabledResID, &m_LargeDisabledImagesLocked},
                   {ids.m_uiMenuResID, &m_MenuImagesLocked},         {ids.m_uiMenuDisabledResID, &m_MenuImagesLockedDisabled}};
        for (const auto& entry : own) {
            if (entry.id != 0 && !entry.strip->Load(entry.id, module, TRUE))
                return FALSE;
        }
        if (ids.m_uiColdResID == 0 && m_bGrayColdImages)
            greyCold(m_ImagesLocked, m_ColdImagesLocked);
        return TRUE;
    }

    CRuzaToolBarImages& normal = GetImages();
    if (!normal.Load(ids.m_uiResID, module, TRUE))
        return FALSE;
    // The shared strip may already hold images of other resources, so the index of this resource's
    // first image is needed. LoadToolBarEx and SetButtons count their images up from it, which is
    // why the strip has to be loaded first.
    m_iImagesOffset = normal.GetResourceOffset(ids.m_uiResID);
    if (ids.m_uiColdResID != 0) {
        if (!GetColdImages().Load(ids.m_uiColdResID, module, TRUE))
            return FALSE;
    } else if (m_bGrayColdImages) {
        greyCold(normal, GetColdImages());
    }
    const struct {
        UINT id;
        CRuzaToolBarImages* strip;
    } shared[] = {{ids.m_uiMenuResID, &GetMenuImages()},          {ids.m_uiDisabledResID, &GetDisabledImages()},
                  {ids.m_uiMenuDisabledResID, &GetDisabledMenuImages()}, {ids.m_uiLargeResID, &GetLargeImages()},
                  {ids.m_uiLargeColdResID, &GetLargeColdImages()},  {ids.m_uiLargeDisabledResID, &GetLargeDisabledImages()}};
    for (const auto& entry : shared) {
        if (entry.id != 0 && !entry.strip->Load(entry.id, module, TRUE))
            return FALSE;
    }
    return TRUE;
}

// Reads the command ids and the image size from a toolbar resource, sets the sizes, loads the
// strips and then builds the buttons. The header checks come before any change to the bar; a
// failure after them can leave new sizes or strips behind.
BOOL CRuzaToolBar::LoadToolBarEx(UINT resourceId, CRuzaToolBarImageIds& ids, BOOL locked) {
    const HINSTANCE module = ::AfxGetResourceHandle();
    HRSRC found = ::FindResource(module, MAKEINTRESOURCE(resourceId), RT_TOOLBAR);
    if (found == NULL)
        return FALSE;
    HGLOBAL loaded = ::LoadResource(module, found);
    const BYTE* data = loaded != NULL ? static_cast<const BYTE*>(::LockResource(loaded)) : NULL;
    if (data == NULL) {
        if (loaded != NULL)
            ::FreeResource(loaded);
        return FALSE;
    }
    // The resource is released on every path out.
    struct ResourceRelease {
        HGLOBAL handle;
        ~ResourceRelease() { ::FreeResource(handle); }
    } release{loaded};

    // Our own rule: a resource shorter than its count says, or whose images
    // have no size, is refused before anything changes.
    const DWORD size = ::SizeofResource(module, found);
    if (size < kToolbarHeaderSize)
        return FALSE;
    const CSize image(TbWordAt(data, 2), TbWordAt(data, 4));
    const int count = TbWordAt(data, 6);
    // Each id takes two bytes after the 8-byte header, so a resource that announces 3 ids needs at
    // least 14 bytes. Without this test the loop below would read past its end.
    if (image.cx == 0 || image.cy == 0 || size < kToolbarHeaderSize + 2 * (DWORD)count)
        return FALSE;
    std::vector<UINT> commands((size_t)count);
    for (int i = 0; i < count; ++i)
        commands[(size_t)i] = TbWordAt(data, kToolbarHeaderSize + 2 * (DWORD)i);

    // A button is the image plus 6 pixels each way: a 16x15 image gives 22x21, and an image scale
    // of 1.5 turns that into 33x32. The image size itself is passed on unscaled.
    CSize button(image.cx + 6, image.cy + 6);
    const BOOL noScale = locked ? m_bDontScaleLocked : m_bDontScaleImages;
    const CRuzaSystemData& global = GetGlobalData();
    if (!noScale && global.GetImageScale() != 1.0)
        button = TbScaled(button, global.GetImageScale());

    // The strips count their images by the image size, so the sizes come
    // first; they stay when a bitmap then fails to load.
    if (locked)
        SetLockedSizes(button, image, m_bDontScaleLocked);
    else if (GetImages().GetScale() == 1.0)
        SetSizes(button, image);

    // Without a bitmap id the strip is taken from a bitmap with the toolbar's own id. This is
    // written into the caller's structure, which therefore may be changed on return.
    if (ids.m_uiResID == 0)
        ids.m_uiResID = resourceId;
    // The strips are loaded while no toolbar resource is recorded for this bar. A bar that already
    // has one keeps its images and gets a new button list.
    if (m_uiOriginalResID == 0 && !LoadBitmapEx(ids, locked))
        return FALSE;
    if (!locked) {
        // Images are numbered in the order of the commands, and a separator (id 0) has none. With
        // an offset of 10, the ids 100, 0, 101 map 100 to image 10 and 101 to image 11. A command
        // known from an earlier bar gets the new number.
        int next = m_iImagesOffset;
        for (UINT id : commands) {
            if (id != 0)
                m_DefaultImages.SetAt(id, next++);
        }
    }
    // Set before SetButtons, because that call sends the id to the frame in its reset message. It
    // is taken back to 0 if the buttons can't be set.
    m_uiOriginalResID = resourceId;
    const BOOL done = SetButtons(commands.data(), count, TRUE);
    if (!done)
        m_uiOriginalResID = 0;
    return done;
}

// ---------------------------------------------------------------- sizes

void CRuzaToolBar::SetSizes(CSize button, CSize image) {
    m_sizeButton = m_sizeCurButton = button;
    m_sizeImage = m_sizeCurImage = image;
    // The large strips are twice the basic size, so a 16x15 image has a 32x30 counterpart. They
    // get their size even while large icons are off, so that the strips are ready for the switch.
    const CSize large = TbScaled(image, kLargeIconFactor);
    GetImages().SetImageSize(image);
    GetColdImages().SetImageSize(image);
    GetDisabledImages().SetImageSize(image);
    GetLargeImages().SetImageSize(large);
    GetLargeColdImages().SetImageSize(large);
    GetLargeDisabledImages().SetImageSize(large);
    // The basic sizes stay in m_sizeButton and m_sizeImage; only the current ones grow.
    // SetLargeIcons relies on that when it switches back.
    if (m_bLargeIcons) {
        m_sizeCurButton = TbScaled(button, kLargeIconFactor);
        m_sizeCurImage = large;
    }
    CRuzaToolBarImages& user = GetUserImages();
    // User images are touched only while their scale is still 1.0, so a strip scaled earlier is
    // not enlarged a second time. The lighter and shadow images are derived before the resize,
    // from the unscaled pictures.
    if (m_bUserImagesSet && user.GetScale() == 1.0) {
        const double factor = GetGlobalData().GetImageScale();
        if (factor == 1.0) {
            user.SetImageSize(m_sizeImage);
        } else {
            user.CreateDerivedImages(CRuzaToolBarImages::derivedLighter);
            user.CreateDerivedImages(CRuzaToolBarImages::derivedShadow);
            user.SmoothResize(factor);
        }
    }
}

// The counterpart of SetSizes for a locked bar. It changes this bar's own size fields and the
// locked strips, and leaves the sizes used by unlocked bars alone. The flag is stored because
// LoadToolBarEx consults it at the next locked load.
void CRuzaToolBar::SetLockedSizes(CSize button, CSize image, BOOL noScale) {
    m_bDontScaleLocked = noScale;
    m_sizeButtonLocked = m_sizeCurButtonLocked = button;
    m_sizeImageLocked = m_sizeCurImageLocked = image;
    const CSize large = TbScaled(image, kLargeIconFactor);
    for (CRuzaToolBarImages* strip : {&m_ImagesLocked, &m_ColdImagesLocked, &m_DisabledImagesLocked,
                                      &m_MenuImagesLocked, &m_MenuImagesLockedDisabled})
        strip->SetImageSize(image);
    for (CRuzaToolBarImages* strip : {&m_LargeImagesLocked, &m_LargeColdImagesLocked, &m_LargeDisabledImagesLocked})
        strip->SetImageSize(large);
    if (m_bLargeIcons) {
        m_sizeCurButtonLocked = TbScaled(button, kLargeIconFactor);
        m_sizeCurImageLocked = large;
    }
}

// Two choices are combined: a locked bar uses its own sizes, and a bar that takes part in large
// icons uses the current size, which is doubled while they are on. The visual manager's extra
// border comes on top where it applies, so the result can exceed the stored size.
CSize CRuzaToolBar::GetButtonSize() const {
    CSize size = m_bLocked ? (m_bLargeIconsAreEnbaled ? m_sizeCurButtonLocked : m_sizeButtonLocked)
                           : (m_bLargeIconsAreEnbaled ? m_sizeCurButton : m_sizeButton);
    if (IsButtonExtraSizeAvailable())
        size += CRuzaVisualManager::GetInstance()->GetButtonExtraBorder();
    return size;
}

CSize CRuzaToolBar::GetImageSize() const {
    return m_bLocked ? (m_bLargeIconsAreEnbaled ? m_sizeCurImageLocked : m_sizeImageLocked)
                     : (m_bLargeIconsAreEnbaled ? m_sizeCurImage : m_sizeImage);
}

// A width of -1 means that no menu image size was set, and the basic toolbar size is used. The
// factor is applied to either one: 16x15 at a scale of 1.5 gives 24x23.
CSize CRuzaToolBar::GetMenuImageSize() {
    const CSize size = m_sizeMenuImage.cx != -1 ? m_sizeMenuImage : m_sizeImage;
    const double factor = GetGlobalData().GetImageScale();
    return factor != 1.0 ? TbScaled(size, factor) : size;
}

CSize CRuzaToolBar::GetMenuButtonSize() { return m_sizeMenuButton.cx != -1 ? m_sizeMenuButton : m_sizeButton; }

int CRuzaToolBar::GetRowHeight() const {
    // With labels taller than the buttons, the measured maximum is the row height, and neither the
    // button size nor the text height is asked.
    if (m_bLabelsTaller)
        return m_nMaxBtnHeight;
    int height;
    if (m_bMenuMode) {
        height = GetMenuButtonSize().cy;
        if (height <= 0)
            height = m_sizeButton.cy;
    } else {
        height = GetButtonSize().cy;
    }
    const CRuzaSystemData& data = GetGlobalData();
    // A row is at least as high as its text: buttons of 22 with a text height of 25 give 25. A
    // vertical bar is measured against the vertical font.
    return std::max(height, IsHorizontal() ? data.textHeight : data.textHeightVertical);
}

int CRuzaToolBar::GetColumnWidth() const {
    if (!m_bMenuMode)
        return GetButtonSize().cx;
    const int width = GetMenuButtonSize().cx;
    // As in GetRowHeight, a menu button size that is not positive gives way to the basic toolbar
    // size.
    return width > 0 ? width : m_sizeButton.cx;
}

CSize CRuzaToolBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
    return CalcLayout((horz ? LM_HORZ : 0) | (stretch ? LM_STRETCH : 0), -1);
}

// Switches all toolbars at once. The new sizes are computed from the basic ones and not from the
// current ones, so calling it twice with the same value does not double them again.
void CRuzaToolBar::SetLargeIcons(BOOL large) {
    m_bLargeIcons = large;
    const double factor = large ? kLargeIconFactor : 1.0;
    m_sizeCurButton = TbScaled(m_sizeButton, factor);
    m_sizeCurImage = TbScaled(m_sizeImage, factor);
    for (POSITION pos = m_lstToolbars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaToolBar*>(m_lstToolbars.GetNext(pos));
        if (bar->GetSafeHwnd() == NULL)
            continue;
        // Unlocked bars share the sizes changed above, so each needs a new layout. A locked bar
        // has its own sizes and is laid out again only if these really change.
        BOOL changed = !bar->m_bLocked;
        if (bar->m_bLocked) {
            const CSize button = TbScaled(bar->m_sizeButtonLocked, factor);
            const CSize image = TbScaled(bar->m_sizeImageLocked, factor);
            if (button != bar->m_sizeCurButtonLocked || image != bar->m_sizeCurImageLocked) {
                bar->m_sizeCurButtonLocked = button;
                bar->m_sizeCurImageLocked = image;
                changed = TRUE;
            }
        }
        if (!changed)
            continue;
        bar->AdjustLayout();
        bar->OnSizesChanged();
        CWnd* parent = bar->GetParent();
        // A locked bar can sit inside another control bar, whose layout depends on the child's
        // size, so the parent is laid out after it.
        if (bar->m_bLocked && parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseControlBar)))
            static_cast<CRuzaBaseControlBar*>(parent)->AdjustLayout();
    }
}

// Ignored in menu mode: neither the flag nor the layout changes there.
void CRuzaToolBar::EnableTextLabels(BOOL enable) {
    if (m_bMenuMode)
        return;
    m_bTextLabels = enable;
    AdjustLayout();
}

COLORREF CRuzaToolBar::GetHotTextColor() {
    return m_clrTextHot != (COLORREF)-1 ? m_clrTextHot : GetGlobalData().colorButtonText;
}

// With routing through the frame, an owner that is not a frame window is passed over for the frame
// that owns the bar. With routing off the owner receives the commands itself, whatever its class.
// Without an owner the frame is used in both cases, and it may be NULL.
CWnd* CRuzaToolBar::GetCommandTarget() const {
    CWnd* owner = GetOwner();
    if (owner == NULL || (m_bRouteCommandsViaFrame && !owner->IsKindOf(RUNTIME_CLASS(CFrameWnd))))
        return GetOwnerFrameWnd(const_cast<CRuzaToolBar*>(this));
    return owner;
}

// ---------------------------------------------------------------- the button list

BOOL CRuzaToolBar::SetButtons(const UINT* ids, int count, BOOL remapImages) {
    // The customize button belongs to the list that is emptied below, so a copy is made first. The
    // smart pointer frees the copy if it isn't handed to the bar.
    std::unique_ptr<CRuzaToolbarButton> customize;
    if (m_pCustomizeBtn != NULL) {
        CObject* copy = m_pCustomizeBtn->GetRuntimeClass()->CreateObject();
        customize.reset(static_cast<CRuzaToolbarButton*>(copy));
        if (customize != NULL)
            customize->CopyFrom(*m_pCustomizeBtn);
    }
    RemoveAllButtons();
    while (!m_OrigButtons.IsEmpty())
        delete m_OrigButtons.RemoveHead();

    if (ids == NULL) {
        for (int i = 0; i < count; ++i)
            InsertSeparator(-1);
        return TRUE;
    }
    int image = m_iImagesOffset;
    for (int i = 0; i < count; ++i) {
        const UINT id = ids[i];
        // The original list records each id as it was given, including separators and commands
        // that the bar then refuses.
        m_OrigButtons.AddTail(new CRuzaToolbarButton(id, -1, NULL, FALSE, TRUE));
        if (id == 0) {
            InsertSeparator(-1);
            continue;
        }
        // With remapping the images are handed out in order. The counter moves on even when a
        // command is refused, because its picture is still in the strip and the commands after it
        // would otherwise show the wrong one. A locked bar adds nothing to the shared map, since
        // its images are in other strips.
        if (remapImages) {
            if (InsertButton(CRuzaToolbarButton(id, image, NULL, FALSE, m_bLocked), -1) >= 0 && !m_bLocked)
                m_DefaultImages.SetAt(id, image);
            ++image;
        } else {
            // Without remapping the image comes from the shared map, and a command that has no
            // entry there gets no button.
            int known = -1;
            if (m_DefaultImages.Lookup(id, known))
                InsertButton(CRuzaToolbarButton(id, known, NULL, FALSE, m_bLocked), -1);
        }
    }
    // m_pCustomizeBtn is still NULL at this point, so InsertButtonObject puts the copy at the very
    // end. Setting the pointer only afterwards makes later insertions stop in front of it.
    if (customize != NULL) {
        CRuzaToolbarButton* button = customize.release();
        if (InsertButtonObject(button, -1) >= 0)
            m_pCustomizeBtn = DYNAMIC_DOWNCAST(CCustomizeButton, button);
        else
            delete button;
    }
    if (GetSafeHwnd() != NULL) {
        OnAfterSetButtons();
        // The handler of the message runs foreign code and may destroy this bar. The guard detects
        // that, and the function then returns without touching a member.
        const CRuzaWindowGuard guard(this);
        CWnd* target = GetDockSiteFrameWnd();
        if (target == NULL)
            target = GetParent();
        if (target != NULL)
            target->SendMessage(VERUDAVODU_RESETTOOLBAR, (WPARAM)m_uiOriginalResID);
        if (!guard.IsAlive())
            return TRUE;
        // The reset copies are taken after the message, so buttons that its handler replaced or
        // added are part of the state a reset goes back to.
        while (!m_OrigResetButtons.IsEmpty())
            delete m_OrigResetButtons.RemoveHead();
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
            auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
            auto* copy = static_cast<CRuzaToolbarButton*>(button->GetRuntimeClass()->CreateObject());
            if (copy == NULL)
                continue;
            copy->CopyFrom(*button);
            m_OrigResetButtons.AddTail(copy);
        }
    }
    return TRUE;
}

// On success the bar takes over the button and returns its index. On -1 the button still belongs
// to the caller, who has to delete it, as InsertButton and InsertSeparator do. Refused are NULL, a
// command that isn't permitted and an index outside -1 to count.
int CRuzaToolBar::InsertButtonObject(CRuzaToolbarButton* button, int index) {
    const int count = GetCount();
    if (button == NULL || !IsCommandPermitted(button->m_nID) || index < -1 || index > count)
        return -1;
    CRuzaDropDownFrame::CloseFramesShowing(this);
    if (index == -1 || index == count) {
        // The customize button keeps the last place. With A, B and the customize button (count 3),
        // an append puts the new button at index 2 and the customize button moves to 3.
        if (m_pCustomizeBtn != NULL && count > 0) {
            m_Buttons.InsertBefore(m_Buttons.GetTailPosition(), button);
            index = count - 1;
        } else {
            m_Buttons.AddTail(button);
            index = count;
        }
    } else {
        m_Buttons.InsertBefore(m_Buttons.FindIndex(index), button);
    }
    button->OnChangeParentWnd(this);
    return index;
}

// Stores a copy of the same run-time class, so the argument may be a temporary and a derived
// button keeps its type. The class must support dynamic creation; otherwise the result is -1.
int CRuzaToolBar::InsertButton(const CRuzaToolbarButton& button, int index) {
    auto* copy = static_cast<CRuzaToolbarButton*>(button.GetRuntimeClass()->CreateObject());
    if (copy == NULL)
        return -1;
    copy->CopyFrom(button);
    const int inserted = InsertButtonObject(copy, index);
    if (inserted < 0)
        delete copy;
    return inserted;
}

int CRuzaToolBar::InsertSeparator(int index) {
    if (GetCount() == 0 || index == 0)
        return -1;  // a bar never starts with a separator
    auto* separator = new CRuzaToolbarButton;
    separator->m_nStyle = kTbSeparator;
    const int inserted = InsertButtonObject(separator, index);
    if (inserted < 0)
        delete separator;
    return inserted;
}

// Expects that the button has left m_Buttons but still exists: the indexes are adjusted to the
// shorter list, while the pointer is needed for the comparisons. After removing index 2, a stored
// 2 becomes -1, a 5 becomes 4 and a 1 stays.
void CRuzaToolBar::ForgetButtonAt(int index, CRuzaToolbarButton* removed) {
    CRuzaDropDownFrame::CloseFramesShowing(this);
    // Every index naming the removed button is cleared, and those after it
    // move down; the pressed button's capture goes with it. The hot change
    // is reported last, once every index is consistent.
    auto follow = [index](int& value) {
        if (value == index)
            value = -1;
        else if (value > index)
            --value;
    };
    const int hotBefore = m_iHighlighted;
    const int pressedBefore = m_iButtonCapture;
    follow(m_iSelected);
    follow(m_iButtonCapture);
    follow(m_iHighlighted);
    follow(m_iHot);
    follow(m_iDragIndex);
    // Negative values, such as the -10 set by the constructor, are not button indexes and are left
    // as they are.
    if (m_iAccHotItem >= 0)
        follow(m_iAccHotItem);
    if (m_pDragButton == removed) {
        m_pDragButton = NULL;
        m_bStretchButton = FALSE;
    }
    if (m_pReleasedButton == removed)
        m_pReleasedButton = NULL;
    // The capture is given back only if this window really holds it, because another window may
    // have taken it in the meantime.
    if (pressedBefore == index && GetSafeHwnd() != NULL && ::GetCapture() == m_hWnd)
        ReleaseCaptureToPrevious();
    for (POSITION pos = m_AccelKeys.GetStartPosition(); pos != NULL;) {
        UINT key;
        CRuzaToolbarButton* mapped;
        // The position has already moved past the entry when its key is removed, so the walk can
        // go on. One button may be mapped to several keys, hence no early end.
        m_AccelKeys.GetNextAssoc(pos, key, mapped);
        if (mapped == removed)
            m_AccelKeys.RemoveKey(key);
    }
    if (m_iHighlighted != hotBefore)
        OnChangeHot(m_iHighlighted);
}

// Removes and deletes one button, then tidies the separators around the gap. FALSE means a bad
// index or the customize button, which can't be removed this way while it is last.
BOOL CRuzaToolBar::RemoveButton(int index) {
    const int count = GetCount();
    if (index < 0 || index >= count || (index == count - 1 && m_pCustomizeBtn != NULL))
        return FALSE;
    // A drop-down frame showing the buttons closes before one goes.
    CRuzaDropDownFrame::CloseFramesShowing(this);
    POSITION pos = m_Buttons.FindIndex(index);
    auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetAt(pos));
    m_Buttons.RemoveAt(pos);
    button->OnCancelMode();
    ForgetButtonAt(index, button);
    delete button;

    // Trailing separators go, with the same bookkeeping; the first button
    // of the bar stays.
    for (;;) {
        // Removing B from A, separator, B would leave a separator at the end, so it goes too and A
        // remains. With a customize button the check starts one place earlier.
        int last = GetCount() - 1;
        if (m_pCustomizeBtn != NULL)
            --last;
        if (last <= 0)
            break;
        CRuzaToolbarButton* tail = GetButton(last);
        if (tail == NULL || (tail->m_nStyle & kTbSeparator) == 0)
            break;
        m_Buttons.RemoveAt(m_Buttons.FindIndex(last));
        tail->OnCancelMode();
        ForgetButtonAt(last, tail);
        delete tail;
    }
    // Two separators that now meet are merged: from A, separator, B, separator, C, removing index
    // 2 leaves the second separator at index 2, and the inner call removes it.
    if (index > 0 && index < GetCount()) {
        CRuzaToolbarButton* before = GetButton(index - 1);
        CRuzaToolbarButton* at = GetButton(index);
        if ((before->m_nStyle & kTbSeparator) != 0 && (at->m_nStyle & kTbSeparator) != 0)
            RemoveButton(index);
    }
    RebuildMnemonicMap();
    return TRUE;
}

void CRuzaToolBar::RemoveAllButtons() {
    CRuzaDropDownFrame::CloseFramesShowing(this);
    // All indexes and pointers into the list are reset before the first button is deleted, so that
    // code run from OnCancelMode finds no reference to a deleted button there.
    m_iButtonCapture = -1;
    m_iHighlighted = -1;
    m_iSelected = -1;
    m_iHot = -1;
    m_pDragButton = NULL;
    m_bStretchButton = FALSE;
    m_pReleasedButton = NULL;
    m_AccelKeys.RemoveAll();
    while (!m_Buttons.IsEmpty()) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.RemoveHead());
        if (button != NULL) {
            button->OnCancelMode();
            delete button;
        }
    }
    m_pCustomizeBtn = NULL;
}

// Returns NULL for an index out of range, and the accessors below turn that into a neutral answer
// such as 0 or an empty rectangle. Each call walks the list, so the loops over all buttons use
// positions instead.
CRuzaToolbarButton* CRuzaToolBar::GetButton(int index) const {
    if (index < 0 || index >= GetCount())
        return NULL;
    return static_cast<CRuzaToolbarButton*>(m_Buttons.GetAt(m_Buttons.FindIndex(index)));
}

// The start index lets a caller go on after a hit: if a command sits at 1 and 4, a start of 2
// finds 4. The result counts from the head of the list, not from the start.
int CRuzaToolBar::CommandToIndex(UINT id, int start) const {
    int index = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; ++index) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (index >= start && button != NULL && button->m_nID == id)
            return index;
    }
    return -1;
}

int CRuzaToolBar::ButtonToIndex(const CRuzaToolbarButton* button) const {
    int index = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; ++index) {
        if (m_Buttons.GetNext(pos) == button)
            return index;
    }
    return -1;
}

UINT CRuzaToolBar::GetItemID(int index) const {
    const CRuzaToolbarButton* button = GetButton(index);
    return button != NULL ? button->m_nID : 0;
}

UINT CRuzaToolBar::GetButtonStyle(int index) const {
    const CRuzaToolbarButton* button = GetButton(index);
    return button != NULL ? button->m_nStyle : 0;
}

void CRuzaToolBar::SetButtonStyle(int index, UINT style) {
    CRuzaToolbarButton* button = GetButton(index);
    if (button == NULL || button->m_nStyle == style)
        return;
    const UINT old = button->m_nStyle;
    // A disabled button can't stay pressed, so that bit is dropped before the style is set.
    if ((style & CRuzaToolbarButton::kStyleDisabled) != 0)
        style &= ~CRuzaToolbarButton::kStylePressed;
    button->SetStyle(style);
    // A button that was pressed and still is gets no redraw; any other change repaints it.
    if ((old & style & CRuzaToolbarButton::kStylePressed) == 0)
        InvalidateButton(index);
}

void CRuzaToolBar::GetItemRect(int index, LPRECT rect) const {
    const CRuzaToolbarButton* button = GetButton(index);
    *rect = button != NULL ? (RECT)button->m_rect : RECT{0, 0, 0, 0};
}

void CRuzaToolBar::GetInvalidateItemRect(int index, LPRECT rect) const {
    const CRuzaToolbarButton* button = GetButton(index);
    *rect = button != NULL ? (RECT)button->GetInvalidateRect() : RECT{0, 0, 0, 0};
}

// NULL counts as empty text. Only the string changes here: the button is neither measured nor
// redrawn, so a caller that shows labels has to see to the layout.
BOOL CRuzaToolBar::SetButtonText(int index, LPCTSTR text) {
    CRuzaToolbarButton* button = GetButton(index);
    if (button == NULL)
        return FALSE;
    button->m_strText = text != NULL ? text : _T("");
    return TRUE;
}

CString CRuzaToolBar::GetButtonText(int index) const {
    const CRuzaToolbarButton* button = GetButton(index);
    return button != NULL ? button->m_strText : CString();
}

// A locked bar is left out, because its images don't come from the shared strips that the default
// numbers refer to.
void CRuzaToolBar::ResetAllImages() {
    if (m_bLocked)
        return;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;)
        static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos))->ResetImageToDefault();
    if (IsFloating())
        AdjustLayout();
}

void CRuzaToolBar::OnGlobalFontsChanged() {
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;)
        static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos))->OnGlobalFontsChanged();
}

BOOL CRuzaToolBar::IsStandardCommand(UINT uiCmd) {
    const CRuzaUserToolsManager* tools = GetUserToolsManager();
    return (uiCmd >= 0xE110 && uiCmd <= 0xE11F) ||  // recently used files
           (uiCmd >= 0xF000 && uiCmd < 0xF1F0) ||   // system commands
           (int)uiCmd >= 0xFF00 ||                  // compared as signed: (UINT)-1 is not one
           (uiCmd >= 0xE210 && uiCmd <= 0xE21F) ||  // OLE verbs
           (tools != NULL && uiCmd == tools->GetToolsEntryCmd());
}

// Replaces the whole list with a copy of the given one. Buttons already on a bar are not removed
// by this; InsertButtonObject asks for permission when a button is added.
void CRuzaToolBar::SetNonPermittedCommands(const CList<UINT, UINT>& lstCommands) {
    m_lstUnpermittedCommands.RemoveAll();
    m_lstUnpermittedCommands.AddTail(&lstCommands);
}

void CRuzaToolBar::ResetAllImageScales() {
    for (CRuzaToolBarImages* strip :
         {&GetImages(), &GetColdImages(), &GetMenuImages(), &GetDisabledImages(), &GetDisabledMenuImages(),
          &GetLargeImages(), &GetLargeColdImages(), &GetLargeDisabledImages(), &m_ImagesLocked, &m_ColdImagesLocked,
          &m_DisabledImagesLocked, &m_LargeImagesLocked, &m_LargeColdImagesLocked, &m_LargeDisabledImagesLocked,
          &m_MenuImagesLocked, &m_MenuImagesLockedDisabled})
        strip->ResetScale();
}

// ---------------------------------------------------------------- the shared strips

namespace {
// The strips every toolbar shares, one of each kind, made on first use.
enum SharedStrip { kStripNormal, kStripCold, kStripUser, kStripMenu, kStripDisabled, kStripDisabledMenu,
                   kStripLarge, kStripLargeCold, kStripLargeDisabled };

// The kind is a template argument so that each value gets a static object of its own. As an
// ordinary function argument it would give all nine getters below the same strip.
template <SharedStrip Kind>
CRuzaToolBarImages& SharedToolBarStrip() {
    static CRuzaToolBarImages images;
    return images;
}
}  // namespace

CRuzaToolBarImages& CRuzaToolBar::GetImages() { return SharedToolBarStrip<kStripNormal>(); }
CRuzaToolBarImages& CRuzaToolBar::GetColdImages() { return SharedToolBarStrip<kStripCold>(); }
CRuzaToolBarImages& CRuzaToolBar::GetUserImages() { return SharedToolBarStrip<kStripUser>(); }
CRuzaToolBarImages& CRuzaToolBar::GetMenuImages() { return SharedToolBarStrip<kStripMenu>(); }
CRuzaToolBarImages& CRuzaToolBar::GetDisabledImages() { return SharedToolBarStrip<kStripDisabled>(); }
CRuzaToolBarImages& CRuzaToolBar::GetDisabledMenuImages() { return SharedToolBarStrip<kStripDisabledMenu>(); }
CRuzaToolBarImages& CRuzaToolBar::GetLargeImages() { return SharedToolBarStrip<kStripLarge>(); }
CRuzaToolBarImages& CRuzaToolBar::GetLargeColdImages() { return SharedToolBarStrip<kStripLargeCold>(); }
CRuzaToolBarImages& CRuzaToolBar::GetLargeDisabledImages() { return SharedToolBarStrip<kStripLargeDisabled>(); }

// Returns FALSE for a command without an entry and leaves iImage as it was, so a caller should set
// it beforehand, as SetButtons does with -1.
BOOL CRuzaToolBar::GetDefaultImage(UINT uiCmd, int& iImage) { return m_DefaultImages.Lookup(uiCmd, iImage); }

void CRuzaToolBar::SetDefaultImage(UINT uiCmd, int iImage) { m_DefaultImages.SetAt(uiCmd, iImage); }
