// The window base of the layer's own controls (grid, tab windows, control
// bars and others): a settable font, the two drawing-mode flags that dialogs
// push into their children, right-to-left change detection, and accessible
// answers for children described through one accessibility record.
#pragma once

#include "afx/afx.h"
#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaGestureBase.h"

// Answer to WM_TABLET_QUERYSYSTEMGESTURESTATUS (press-and-hold off).
#define WM_TABLET_QUERYSYSTEMGESTURESTATUS 0x02CC

class CRuzaWnd : public CWnd, public CRuzaGestureBase {
    DECLARE_DYNCREATE(CRuzaWnd)
public:
    CRuzaWnd();
    ~CRuzaWnd() override;

    // Fills the accessibility record for a child; the base fills nothing.
    virtual BOOL UpdateAccChildData(long childId);
    // Whether WM_GETOBJECT is answered through this window's IAccessible.
    virtual BOOL UsesOwnAccessibility();
    // Raises the accessibility focus event for a child; nothing here.
    virtual void NotifyAccFocus(int index);
    // The window's right-to-left layout changed; nothing here.
    virtual void OnRTLChanged(BOOL isRTL);

    // Accessible answers: the window itself is CHILDID_SELF, child n > 0 is
    // described by the record that UpdateAccChildData(n) fills.
    HRESULT get_accParent(IDispatch** ppdispParent) override;
    HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT get_accValue(VARIANT varChild, BSTR* pszValue) override;
    HRESULT get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT get_accHelp(VARIANT varChild, BSTR* pszHelp) override;
    HRESULT get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
    HRESULT get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT accSelect(long flagsSelect, VARIANT varChild) override;
    HRESULT accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    // The child whose record's location holds the screen point, else the
    // window itself when the point is inside it.
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;

    // Takes the visual-manager mode of a parent dialog, property page or
    // dialog bar; any other parent leaves it as it is.
    void InheritVMModeFromParent(CWnd* parent);

    // The window told about this window's events: its owner, else its
    // parent; NULL for an object without a window.
    CWnd* GetOwnerWindow() const;
    // Sends a message to the owner window and answers whether this window
    // survived it (see CRuzaWindowGuard); the owner's answer goes to pResult,
    // 0 when the window did not survive. With no owner window to send to it
    // answers TRUE, but FALSE for an object without a window that asked
    // for an answer.
    BOOL NotifyOwner(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult = NULL);

    BOOL IsVisualManagerMode() const { return visualManagerMode; }
    BOOL IsAeroMode() const { return aeroMode; }

protected:
    // UpdateAccChildData(childId), then the record.
    const CRuzaAccessibilityData& ChildData(long childId);

    CRuzaAccessibilityData m_AccData;
    BOOL visualManagerMode = FALSE;  // the control draws through the visual manager
    BOOL aeroMode = FALSE;           // the control draws on a glass background
    HFONT m_hFont = nullptr;         // from WM_SETFONT; not owned

    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    // Answered only while the layer's accessibility support is on.
    afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGesture(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTabletQuerySystemGestureStatus(WPARAM, LPARAM);
    afx_msg LRESULT OnSetFont(WPARAM, LPARAM);
    afx_msg HFONT OnGetFont();
    // Set by the parent dialog; each stores the flag and returns 0.
    afx_msg LRESULT OnSetControlVMMode(WPARAM, LPARAM);
    afx_msg LRESULT OnSetControlAero(WPARAM, LPARAM);
};
