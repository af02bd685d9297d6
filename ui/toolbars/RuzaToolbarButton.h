// The item of every toolbar, menu bar and popup menu: its command, style
// bits, text, image choice and rectangle, and how it draws itself.
#pragma once

#include "core/archive.h"
#include "core/collections.h"
#include "core/object.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "ole/oledata.h"

class CDC;
class CWnd;
class CMenu;
class CToolTipCtrl;
class COleDataObject;
class COleDataSource;
class CRuzaAccessibilityData;
class CRuzaToolBar;
class CRuzaToolBarImages;
class CRuzaToolbarMenuButton;
class CRuzaUserTool;
struct tagTOOLINFOW;

class CRuzaToolbarButton : public CObject {
    DECLARE_SERIAL(CRuzaToolbarButton)
public:
    CRuzaToolbarButton();
    // A locked button neither registers its image with the command
    // manager nor looks it up there.
    explicit CRuzaToolbarButton(UINT id, int image = -1, LPCTSTR text = NULL, BOOL userImage = FALSE,
                                BOOL locked = FALSE);
    ~CRuzaToolbarButton() override = default;

    // The virtual operations keep the order of their slots.

    // Command, style, current image, text and flags; the visible flag only
    // under a workspace of data version 0x60410 or later. Loading ends
    // with SetImage of the stored image. A short archive throws.
    void Serialize(CArchive& ar) override;
    // Puts the button (its class and its fields) on the data source under
    // the clipboard format. TRUE without putting anything for a button that
    // cannot be stored; FALSE when the archive or the data source fails.
    virtual BOOL PrepareDrag(COleDataSource& srcItem);
    virtual BOOL CanBeDropped(CRuzaToolBar* pToolbar) { return TRUE; }
    // Command, lock, image (through SetImage), style, text and display
    // flags, customize label, visibility and item data; never the place,
    // the parent or the from-commands-list flag.
    virtual void CopyFrom(const CRuzaToolbarButton& src);
    // Draws the background, the image (from images, when given), the text
    // and the border of the button in rect.
    virtual void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE,
                        BOOL customizeMode = FALSE, BOOL highlight = FALSE, BOOL drawBorder = TRUE,
                        BOOL grayDisabled = FALSE);
    // The button's size on a bar whose buttons are defaultSize; measures
    // the text size of a button with its text under the image.
    virtual CSize OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz);
    // FALSE: the owner sends the command.
    virtual BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE) { return FALSE; }
    virtual BOOL OnClickUp() { return FALSE; }
    virtual void OnCancelClick() {}
    // The button enters a window: it takes a toolbar's glass state and
    // extra border.
    virtual void OnChangeParentWnd(CWnd* pWndParent);
    // Gives a menu button without text the command's short name.
    virtual BOOL ExportToMenuButton(CRuzaToolbarMenuButton& menuButton) const;
    virtual void OnMove() {}
    virtual void OnSize(int iSize) {}
    // The button's own control window; NULL for none.
    virtual HWND GetHwnd() { return NULL; }
    virtual BOOL CanBeStretched() const { return FALSE; }
    virtual BOOL NotifyCommand(int iNotifyCode) { return FALSE; }
    virtual void OnAddToCustomizePage() {}
    virtual HBRUSH OnCtlColor(CDC* pDC, UINT nCtlColor) { return NULL; }
    virtual void OnDblClk(CWnd* pWnd) {}
    virtual BOOL CanBeStored() const { return TRUE; }
    // A hot or pushed button gets a border.
    virtual BOOL HaveHotBorder() const { return TRUE; }
    virtual void OnCancelMode() {}
    // The global fonts changed; a button that measures text does it again.
    virtual void OnGlobalFontsChanged() {}
    // FALSE for standard commands and commands in the locked list.
    virtual BOOL IsEditable() const;
    virtual BOOL OnContextHelp(CWnd* pWnd) { return FALSE; }
    virtual BOOL OnCustomizeMenu(CMenu* pMenu) { return FALSE; }
    // One line of a customization list: the image cell, then the text;
    // answers the width used.
    virtual int OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected);
    // TRUE while the button's popup is open (menu buttons).
    virtual BOOL IsDroppedDown() const { return FALSE; }
    virtual BOOL OnBeforeDrag() const { return TRUE; }
    virtual BOOL OnBeforeDrop(CRuzaToolBar* pTarget) { return TRUE; }
    // The frame's button-tooltip hook decides (layer frames); FALSE else.
    virtual INT_PTR OnToolHitTest(const CWnd* pWnd, tagTOOLINFOW* pTI);
    virtual void OnQuickCustomizeDrop() {}
    virtual void OnShow(BOOL bShow) {}
    virtual const CRect GetInvalidateRect() const { return m_rect; }
    virtual void SetStyle(UINT nStyle) { m_nStyle = nStyle; }
    // Back to the image the toolbar resources gave the command; a button
    // without one shows its text.
    virtual void ResetImageToDefault();
    virtual BOOL CompareWith(const CRuzaToolbarButton& other) const { return m_nID == other.m_nID; }
    // The control window's, when the button has one.
    virtual void EnableWindow(BOOL bEnable = TRUE);
    virtual BOOL IsWindowVisible();
    virtual BOOL IsOwnerOf(HWND hwnd);
    virtual BOOL HasFocus() const;
    virtual BOOL GetCustomToolTipText(CString& strToolTip) { return FALSE; }
    virtual BOOL OnUpdateToolTip(CWnd* pWndParent, int iButtonIndex, CToolTipCtrl& wndToolTip, CString& str) {
        return FALSE;
    }
    // The button starts or ends a group of its toolbar: a visible
    // neighbour is missing, wrapped, a separator or has a control window.
    virtual BOOL IsFirstInGroup() const;
    virtual BOOL IsLastInGroup() const;
    // A button with a control of its own keeps its text colour on glass.
    virtual BOOL HasOwnTextColor() const { return FALSE; }
    // The command's key in the active frame's (else the top-level frame's)
    // accelerators, then in that frame's active frame.
    virtual BOOL GetAcceleratorText(CString& strText);
    // Name, description, keys, action, role, state and screen place.
    virtual BOOL SetAccessibleData(CWnd* pParent, CRuzaAccessibilityData& data);
    // 1 for a visible button that is not a separator and has a place.
    virtual int GetAccessibleChildCount() const;
    virtual void DrawButtonText(CDC* pDC, const CString& text, CRect rect, UINT format, COLORREF clrText,
                                int state);
    // The text, in capitals on a menu bar whose look asks for them.
    virtual CString GetDisplayText() const;
    // A separator's width, else the current image (user or default by the
    // user-image flag), registered with or looked up in the command
    // manager; a button left without an image shows its text.
    virtual void SetImage(int iImage);
    virtual void SetRadio() {}
    virtual BOOL IsExtraSize() const { return m_bExtraSize; }
    // Stores the flag and tells the control window.
    virtual void SetOnGlass(BOOL bOnGlass);

    // Every field to its default; the two texts are kept.
    void Initialize();
    // The current image: the user image when the user-image flag is set.
    int GetImage() const { return m_bUserButton ? m_iUserImage : m_iImage; }
    // The registered clipboard format of dragged buttons.
    static CLIPFORMAT GetClipboardFormat();
    // The dragged button, in its own kind; NULL when the data is missing,
    // unreadable or names a class that is no toolbar button. The caller
    // owns the result.
    static CRuzaToolbarButton* CreateFromOleData(COleDataObject* pDataObject);
    // The same from a file holding a class reference and the fields.
    static CRuzaToolbarButton* CreateFromFile(CFile& file);

    // Fills the background by the look, in the button's state.
    void FillInterior(CDC* pDC, const CRect& rect, BOOL highlight, BOOL menuMode = FALSE);
    // The button shows an image: the show-image flag and a current image.
    BOOL HasImage() const;

    // Style and state bits (the bar's TBBS_ values).
    static constexpr UINT kStyleChecked = 0x00010000;
    static constexpr UINT kStylePressed = 0x00020000;
    static constexpr UINT kStyleDisabled = 0x00040000;
    static constexpr UINT kStyleIndeterminate = 0x00100000;
    // Set on a checked menu image drawn from the grey strip while the look
    // marks checked menu images.
    static constexpr UINT kStyleMarked = 0x00800000;

    // The looks' queries of the fields below.
    UINT GetStyle() const { return m_nStyle; }
    UINT GetCommandID() const { return m_nID; }
    const CString& GetText() const { return m_strText; }
    const CRect& GetRect() const { return m_rect; }
    BOOL IsLockedButton() const { return m_bLocked; }
    BOOL IsHorizontal() const { return m_bHorz; }
    CWnd* GetParentWnd() const { return m_pWndParent; }

    // Whether the image of a button that is not highlighted is drawn
    // faded: the look's switch, unless the bar painting the button gave an
    // answer of its own for the paint.
    BOOL FadesInactiveImage() const;
    // A bar's answer for one paint of a button, taken back when it ends.
    class PaintFade {
    public:
        PaintFade(CRuzaToolbarButton& button, BOOL fade) : m_button(button), m_nSaved(button.m_nPaintFade) {
            button.m_nPaintFade = fade ? 1 : 0;
        }
        ~PaintFade() { m_button.m_nPaintFade = m_nSaved; }
        PaintFade(const PaintFade&) = delete;
        PaintFade& operator=(const PaintFade&) = delete;

    private:
        CRuzaToolbarButton& m_button;
        int m_nSaved;
    };

    BOOL m_bUserButton;  // the current image is the user image
    UINT m_nID;
    UINT m_nStyle;
    CString m_strText;
    BOOL m_bText;   // show the text (drawn only when not empty)
    BOOL m_bImage;  // show the image
    BOOL m_bWrap;   // a row of the bar ends after the button
    BOOL m_bTextFits;
    BOOL m_bTextBelow;  // the text goes centred under the image on horizontal bars
    CString m_strTextCustom;
    BOOL m_bDragFromCollection;
    DWORD_PTR m_dwdItemData;
    CRect m_rect;     // in the parent bar's client coordinates
    int m_iImage;     // negative: none
    int m_iUserImage; // negative: none
    BOOL m_bLocked;
    BOOL m_bIsHidden;  // clipped: it does not fit on the bar
    CSize m_sizeText;  // measured for text under the image
    BOOL m_bDisableFill;
    BOOL m_bExtraSize;  // the bar uses the look's extra button border
    BOOL m_bHorz;       // on a horizontal bar
    BOOL m_bVisible;
    CWnd* m_pWndParent;
    BOOL m_bOnGlass;
    BOOL m_bReserved;  // cleared by Initialize; no behaviour

    // Set while a bar is customized by dragging with Alt held.
    static BOOL m_bAltCustomizing;
    // Commands the application keeps from being edited while customizing.
    static CList<UINT, UINT> m_lstProtectedCommands;

protected:
    // The user tool of the command, for a button without a user image.
    CRuzaUserTool* FindUserTool() const;
    // The label of a button that shows its text under a window of its own
    // (combo, edit): measured into m_sizeText at the button's width, drawn
    // centred in the space between top and the button's bottom.
    void MeasureLabelBelow(CDC* pDC, int width, int height);
    void DrawLabelBelow(CDC* pDC, int top, BOOL highlight);

private:
    // The archive gate of the visible flag, for writing and reading alike.
    static BOOL ArchiveHasVisibleFlag();
    // Offers the current image to the command manager, or takes it from
    // there when the button has none.
    void RegisterImage();

    int m_nPaintFade = -1;  // -1: the look decides; else the painting bar's answer

    static CLIPFORMAT m_cFormat;  // 0 until first asked for
    static CString m_strClipboardFormatName;

    void DrawImage(CDC* pDC, CRuzaToolBarImages* images, CPoint at, CSize imageSize, BOOL shadow, BOOL disabled,
                   BOOL inactive);
    void DrawVerticalText(CDC* pDC, const CRect& inner, int textY, UINT format, COLORREF clrText, int state);
    // The text beside or under the image, at the offsets OnDraw placed it.
    void DrawPlacedText(CDC* pDC, const CRect& inner, CSize imageSize, BOOL textUnder, int textX, int textY,
                        BOOL highlight);
};
