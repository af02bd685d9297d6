// The item of every toolbar, menu bar and popup menu: its command, style
// bits, text, image choice and rectangle, and how it draws itself.
#pragma once

#include "core/archive.h"
#include "core/collections.h"
#include "core/object.h"
#include "core/cstring.h"
#include "core/geometry.h"

class CDC;
class CWnd;
class CRuzaToolBarImages;

class CRuzaToolbarButton : public CObject {
    DECLARE_SERIAL(CRuzaToolbarButton)
public:
    CRuzaToolbarButton();
    explicit CRuzaToolbarButton(UINT id, int image = -1, LPCTSTR text = NULL, BOOL userImage = FALSE,
                                BOOL locked = FALSE);
    ~CRuzaToolbarButton() override = default;

    // Draws the background, the image (from images, when given), the text
    // and the border of the button in rect.
    virtual void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE,
                        BOOL customizeMode = FALSE, BOOL highlight = FALSE, BOOL drawBorder = TRUE,
                        BOOL grayDisabled = FALSE);
    // The button's size on a bar whose buttons are defaultSize; measures
    // the text size of a button with its text under the image.
    virtual CSize OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz);
    // A hot or pushed button gets a border.
    virtual BOOL HaveHotBorder() const { return TRUE; }
    // The global fonts changed; a button that measures text does it again.
    virtual void OnGlobalFontsChanged() {}
    // FALSE for standard commands and commands in the locked list.
    virtual BOOL IsEditable() const;
    // TRUE while the button's popup is open (menu buttons).
    virtual BOOL IsDroppedDown() const { return FALSE; }
    // A button with a control of its own keeps its text colour on glass.
    virtual BOOL HasOwnTextColor() const { return FALSE; }
    virtual void DrawButtonText(CDC* pDC, const CString& text, CRect rect, UINT format, COLORREF clrText,
                                int state);
    // The text, in capitals on a menu bar whose look asks for them.
    virtual CString GetDisplayText() const;
    virtual BOOL IsExtraSize() const { return m_bExtraSize; }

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
    const CString& GetText() const { return m_strText; }
    const CRect& GetRect() const { return m_rect; }
    BOOL IsLockedButton() const { return m_bLocked; }
    BOOL IsHorizontal() const { return m_bHorz; }
    CWnd* GetParentWnd() const { return m_pWndParent; }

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

    // Set while a bar is customized by dragging with Alt held.
    static BOOL m_bAltCustomizing;
    // Commands the application keeps from being edited while customizing.
    static CList<UINT, UINT> m_lstProtectedCommands;

private:
    void DrawImage(CDC* pDC, CRuzaToolBarImages* images, CPoint at, CSize imageSize, BOOL shadow, BOOL disabled,
                   BOOL inactive);
    void DrawVerticalText(CDC* pDC, const CRect& inner, int textY, UINT format, COLORREF clrText, int state);
};
