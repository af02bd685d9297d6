// The item of every toolbar, menu bar and popup menu: its command, style
// bits, text, image choice and rectangle.
#pragma once

#include "core/archive.h"
#include "core/object.h"
#include "core/cstring.h"
#include "core/geometry.h"

class CWnd;

class CRuzaToolbarButton : public CObject {
    DECLARE_SERIAL(CRuzaToolbarButton)
public:
    CRuzaToolbarButton();
    explicit CRuzaToolbarButton(UINT id, int image = -1, LPCTSTR text = NULL, BOOL userImage = FALSE,
                                BOOL locked = FALSE);
    ~CRuzaToolbarButton() override = default;

    // FALSE for standard commands and commands in the locked list.
    virtual BOOL IsEditable() const;
    // TRUE while the button's popup is open (menu buttons).
    virtual BOOL IsDroppedDown() const { return FALSE; }
    // The global fonts changed; a button that measures text does it again.
    virtual void OnGlobalFontsChanged() {}

    // Style and state bits (the bar's TBBS_ values).
    static constexpr UINT kStyleChecked = 0x00010000;
    static constexpr UINT kStylePressed = 0x00020000;
    static constexpr UINT kStyleDisabled = 0x00040000;
    static constexpr UINT kStyleIndeterminate = 0x00100000;
    // Set on a checked menu image drawn from the grey strip while the look
    // marks checked menu images.
    static constexpr UINT kStyleMarked = 0x00800000;

    UINT m_nID;
    UINT m_nStyle;
    BOOL m_bUserButton;  // the current image is the user image
    int m_iImage;        // negative: none
    int m_iUserImage;    // negative: none
    CString m_strText;
    BOOL m_bText;   // show the text (drawn only when not empty)
    BOOL m_bImage;  // show the image
    CRect m_rect;   // in the parent bar's client coordinates
    CWnd* m_pWndParent;
    BOOL m_bHorz;  // on a horizontal bar
    BOOL m_bLocked;
};
