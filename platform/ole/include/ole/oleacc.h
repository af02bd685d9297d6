// Accessibility: the accessible-object interface, its roles, states and
// events, the objects that WM_GETOBJECT hands out and the standard object of
// any window.
//
// Everything runs in process. A window answers WM_GETOBJECT with
// LresultFromObject; AccessibleObjectFromWindow sends the message and turns
// the answer back into the object with ObjectFromLresult, or makes the
// window's standard object when the window answers 0. Events raised with
// NotifyWinEvent are recorded (there is no screen reader to hear them).
#pragma once

#include "core/com.h"
#include "core/variant.h"
#include "user/user.h"

#include <vector>

// {618736E0-3C3D-11CF-810C-00AA00389B71}
inline const IID IID_IAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Child identifiers are VARIANTs: VT_I4 0 (CHILDID_SELF) is the object
// itself, VT_I4 n > 0 its n-th simple child.
struct IAccessible : public IDispatch {
    STDMETHOD(get_accParent)(IDispatch** ppdispParent) = 0;
    STDMETHOD(get_accChildCount)(long* pcountChildren) = 0;
    STDMETHOD(get_accChild)(VARIANT varChild, IDispatch** ppdispChild) = 0;
    STDMETHOD(get_accName)(VARIANT varChild, BSTR* pszName) = 0;
    STDMETHOD(get_accValue)(VARIANT varChild, BSTR* pszValue) = 0;
    STDMETHOD(get_accDescription)(VARIANT varChild, BSTR* pszDescription) = 0;
    STDMETHOD(get_accRole)(VARIANT varChild, VARIANT* pvarRole) = 0;
    STDMETHOD(get_accState)(VARIANT varChild, VARIANT* pvarState) = 0;
    STDMETHOD(get_accHelp)(VARIANT varChild, BSTR* pszHelp) = 0;
    STDMETHOD(get_accHelpTopic)(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) = 0;
    STDMETHOD(get_accKeyboardShortcut)(VARIANT varChild, BSTR* pszKeyboardShortcut) = 0;
    STDMETHOD(get_accFocus)(VARIANT* pvarChild) = 0;
    STDMETHOD(get_accSelection)(VARIANT* pvarChildren) = 0;
    STDMETHOD(get_accDefaultAction)(VARIANT varChild, BSTR* pszDefaultAction) = 0;
    STDMETHOD(accSelect)(long flagsSelect, VARIANT varChild) = 0;
    STDMETHOD(accLocation)(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) = 0;
    STDMETHOD(accNavigate)(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) = 0;
    STDMETHOD(accHitTest)(long xLeft, long yTop, VARIANT* pvarChild) = 0;
    STDMETHOD(accDoDefaultAction)(VARIANT varChild) = 0;
    STDMETHOD(put_accName)(VARIANT varChild, BSTR szName) = 0;
    STDMETHOD(put_accValue)(VARIANT varChild, BSTR szValue) = 0;
};
typedef IAccessible* LPACCESSIBLE;

#define CHILDID_SELF 0

// ---------------------------------------------------------------- roles
#define ROLE_SYSTEM_TITLEBAR 0x1
#define ROLE_SYSTEM_MENUBAR 0x2
#define ROLE_SYSTEM_SCROLLBAR 0x3
#define ROLE_SYSTEM_GRIP 0x4
#define ROLE_SYSTEM_SOUND 0x5
#define ROLE_SYSTEM_CURSOR 0x6
#define ROLE_SYSTEM_CARET 0x7
#define ROLE_SYSTEM_ALERT 0x8
#define ROLE_SYSTEM_WINDOW 0x9
#define ROLE_SYSTEM_CLIENT 0xA
#define ROLE_SYSTEM_MENUPOPUP 0xB
#define ROLE_SYSTEM_MENUITEM 0xC
#define ROLE_SYSTEM_TOOLTIP 0xD
#define ROLE_SYSTEM_APPLICATION 0xE
#define ROLE_SYSTEM_DOCUMENT 0xF
#define ROLE_SYSTEM_PANE 0x10
#define ROLE_SYSTEM_CHART 0x11
#define ROLE_SYSTEM_DIALOG 0x12
#define ROLE_SYSTEM_BORDER 0x13
#define ROLE_SYSTEM_GROUPING 0x14
#define ROLE_SYSTEM_SEPARATOR 0x15
#define ROLE_SYSTEM_TOOLBAR 0x16
#define ROLE_SYSTEM_STATUSBAR 0x17
#define ROLE_SYSTEM_TABLE 0x18
#define ROLE_SYSTEM_COLUMNHEADER 0x19
#define ROLE_SYSTEM_ROWHEADER 0x1A
#define ROLE_SYSTEM_COLUMN 0x1B
#define ROLE_SYSTEM_ROW 0x1C
#define ROLE_SYSTEM_CELL 0x1D
#define ROLE_SYSTEM_LINK 0x1E
#define ROLE_SYSTEM_HELPBALLOON 0x1F
#define ROLE_SYSTEM_CHARACTER 0x20
#define ROLE_SYSTEM_LIST 0x21
#define ROLE_SYSTEM_LISTITEM 0x22
#define ROLE_SYSTEM_OUTLINE 0x23
#define ROLE_SYSTEM_OUTLINEITEM 0x24
#define ROLE_SYSTEM_PAGETAB 0x25
#define ROLE_SYSTEM_PROPERTYPAGE 0x26
#define ROLE_SYSTEM_INDICATOR 0x27
#define ROLE_SYSTEM_GRAPHIC 0x28
#define ROLE_SYSTEM_STATICTEXT 0x29
#define ROLE_SYSTEM_TEXT 0x2A
#define ROLE_SYSTEM_PUSHBUTTON 0x2B
#define ROLE_SYSTEM_CHECKBUTTON 0x2C
#define ROLE_SYSTEM_RADIOBUTTON 0x2D
#define ROLE_SYSTEM_COMBOBOX 0x2E
#define ROLE_SYSTEM_DROPLIST 0x2F
#define ROLE_SYSTEM_PROGRESSBAR 0x30
#define ROLE_SYSTEM_DIAL 0x31
#define ROLE_SYSTEM_HOTKEYFIELD 0x32
#define ROLE_SYSTEM_SLIDER 0x33
#define ROLE_SYSTEM_SPINBUTTON 0x34
#define ROLE_SYSTEM_DIAGRAM 0x35
#define ROLE_SYSTEM_ANIMATION 0x36
#define ROLE_SYSTEM_EQUATION 0x37
#define ROLE_SYSTEM_BUTTONDROPDOWN 0x38
#define ROLE_SYSTEM_BUTTONMENU 0x39
#define ROLE_SYSTEM_BUTTONDROPDOWNGRID 0x3A
#define ROLE_SYSTEM_WHITESPACE 0x3B
#define ROLE_SYSTEM_PAGETABLIST 0x3C
#define ROLE_SYSTEM_CLOCK 0x3D
#define ROLE_SYSTEM_SPLITBUTTON 0x3E
#define ROLE_SYSTEM_IPADDRESS 0x3F
#define ROLE_SYSTEM_OUTLINEBUTTON 0x40

// ---------------------------------------------------------------- states
#define STATE_SYSTEM_NORMAL 0x00000000
#define STATE_SYSTEM_UNAVAILABLE 0x00000001
#define STATE_SYSTEM_SELECTED 0x00000002
#define STATE_SYSTEM_FOCUSED 0x00000004
#define STATE_SYSTEM_PRESSED 0x00000008
#define STATE_SYSTEM_CHECKED 0x00000010
#define STATE_SYSTEM_MIXED 0x00000020
#define STATE_SYSTEM_INDETERMINATE STATE_SYSTEM_MIXED
#define STATE_SYSTEM_READONLY 0x00000040
#define STATE_SYSTEM_HOTTRACKED 0x00000080
#define STATE_SYSTEM_DEFAULT 0x00000100
#define STATE_SYSTEM_EXPANDED 0x00000200
#define STATE_SYSTEM_COLLAPSED 0x00000400
#define STATE_SYSTEM_BUSY 0x00000800
#define STATE_SYSTEM_FLOATING 0x00001000
#define STATE_SYSTEM_MARQUEED 0x00002000
#define STATE_SYSTEM_ANIMATED 0x00004000
#define STATE_SYSTEM_INVISIBLE 0x00008000
#define STATE_SYSTEM_OFFSCREEN 0x00010000
#define STATE_SYSTEM_SIZEABLE 0x00020000
#define STATE_SYSTEM_MOVEABLE 0x00040000
#define STATE_SYSTEM_SELFVOICING 0x00080000
#define STATE_SYSTEM_FOCUSABLE 0x00100000
#define STATE_SYSTEM_SELECTABLE 0x00200000
#define STATE_SYSTEM_LINKED 0x00400000
#define STATE_SYSTEM_TRAVERSED 0x00800000
#define STATE_SYSTEM_MULTISELECTABLE 0x01000000
#define STATE_SYSTEM_EXTSELECTABLE 0x02000000
#define STATE_SYSTEM_ALERT_LOW 0x04000000
#define STATE_SYSTEM_ALERT_MEDIUM 0x08000000
#define STATE_SYSTEM_ALERT_HIGH 0x10000000
#define STATE_SYSTEM_PROTECTED 0x20000000
#define STATE_SYSTEM_HASPOPUP 0x40000000
#define STATE_SYSTEM_VALID 0x7FFFFFFF

// ---------------------------------------------------------------- navigation and selection
#define NAVDIR_MIN 0
#define NAVDIR_UP 1
#define NAVDIR_DOWN 2
#define NAVDIR_LEFT 3
#define NAVDIR_RIGHT 4
#define NAVDIR_NEXT 5
#define NAVDIR_PREVIOUS 6
#define NAVDIR_FIRSTCHILD 7
#define NAVDIR_LASTCHILD 8
#define NAVDIR_MAX 9

#define SELFLAG_NONE 0
#define SELFLAG_TAKEFOCUS 0x1
#define SELFLAG_TAKESELECTION 0x2
#define SELFLAG_EXTENDSELECTION 0x4
#define SELFLAG_ADDSELECTION 0x8
#define SELFLAG_REMOVESELECTION 0x10
#define SELFLAG_VALID 0x1F

// ---------------------------------------------------------------- events
#define EVENT_MIN 0x00000001
#define EVENT_MAX 0x7FFFFFFF
#define EVENT_SYSTEM_SOUND 0x0001
#define EVENT_SYSTEM_ALERT 0x0002
#define EVENT_SYSTEM_FOREGROUND 0x0003
#define EVENT_SYSTEM_MENUSTART 0x0004
#define EVENT_SYSTEM_MENUEND 0x0005
#define EVENT_SYSTEM_MENUPOPUPSTART 0x0006
#define EVENT_SYSTEM_MENUPOPUPEND 0x0007
#define EVENT_SYSTEM_CAPTURESTART 0x0008
#define EVENT_SYSTEM_CAPTUREEND 0x0009
#define EVENT_SYSTEM_DRAGDROPSTART 0x000E
#define EVENT_SYSTEM_DRAGDROPEND 0x000F
#define EVENT_OBJECT_CREATE 0x8000
#define EVENT_OBJECT_DESTROY 0x8001
#define EVENT_OBJECT_SHOW 0x8002
#define EVENT_OBJECT_HIDE 0x8003
#define EVENT_OBJECT_REORDER 0x8004
#define EVENT_OBJECT_FOCUS 0x8005
#define EVENT_OBJECT_SELECTION 0x8006
#define EVENT_OBJECT_SELECTIONADD 0x8007
#define EVENT_OBJECT_SELECTIONREMOVE 0x8008
#define EVENT_OBJECT_SELECTIONWITHIN 0x8009
#define EVENT_OBJECT_STATECHANGE 0x800A
#define EVENT_OBJECT_LOCATIONCHANGE 0x800B
#define EVENT_OBJECT_NAMECHANGE 0x800C
#define EVENT_OBJECT_DESCRIPTIONCHANGE 0x800D
#define EVENT_OBJECT_VALUECHANGE 0x800E
#define EVENT_OBJECT_PARENTCHANGE 0x800F
#define EVENT_OBJECT_HELPCHANGE 0x8010
#define EVENT_OBJECT_DEFACTIONCHANGE 0x8011
#define EVENT_OBJECT_ACCELERATORCHANGE 0x8012

// An object whose clients have been cut off (CoDisconnectObject), or whose
// window is gone.
#ifndef RPC_E_DISCONNECTED
#define RPC_E_DISCONNECTED ((HRESULT)0x80010108)
#endif
#ifndef CO_E_OBJNOTCONNECTED
#define CO_E_OBJNOTCONNECTED ((HRESULT)0x800401FD)
#endif

// ---------------------------------------------------------------- objects of windows
// The accessible object of a window: WM_GETOBJECT(0, dwObjectID) is sent to
// it; a positive answer is claimed with ObjectFromLresult, 0 gives the
// standard object, a negative answer is the error returned. E_INVALIDARG
// for a null ppvObject or a window that does not exist (*ppvObject is
// cleared first).
HRESULT AccessibleObjectFromWindow(HWND hwnd, DWORD dwObjectID, REFIID riid, void** ppvObject);

// Hands punk's riid interface out as a WM_GETOBJECT answer: a positive token
// that holds a reference until ObjectFromLresult claims it (with the same
// wParam) or CoDisconnectObject cuts the object off. At most 256 tokens wait
// unclaimed; a new one then releases the oldest. A negative answer is the
// error: E_INVALIDARG for a null punk, E_NOINTERFACE when punk lacks riid.
LRESULT LresultFromObject(REFIID riid, WPARAM wParam, LPUNKNOWN punk);
// Claims a token once. E_INVALIDARG for a null ppvObject, an unknown or
// already claimed token, or a wParam other than the one it was made with.
HRESULT ObjectFromLresult(LRESULT lResult, REFIID riid, WPARAM wParam, void** ppvObject);

// The standard object of a window for OBJID_CLIENT or OBJID_WINDOW (other
// ids: E_INVALIDARG). The client object is named by the window's text
// (mnemonic markers removed), its role follows the window class, its
// location is the client area on the screen, its parent is the window object
// and its children are the child windows (as window objects) in Z-order. The
// window object has the role ROLE_SYSTEM_WINDOW, the window rectangle, the
// parent window's client object as parent and the client object as its only
// child. Both answer navigation and hit tests over those windows; focus,
// selection and default actions are not theirs (DISP_E_MEMBERNOTFOUND).
// Once the window is gone every call answers RPC_E_DISCONNECTED.
HRESULT CreateStdAccessibleObject(HWND hwnd, LONG idObject, REFIID riid, void** ppvObject);

// Cuts the object's outside clients off: every token of LresultFromObject
// still waiting for it is released. E_INVALIDARG for a null pUnk.
HRESULT CoDisconnectObject(LPUNKNOWN pUnk, DWORD dwReserved);

// Raises an accessibility event. Also exported by "user32.dll" for callers
// that bind it at run time. Events are only recorded.
void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild);

// ---------------------------------------------------------------- test entry points
struct TAVWINEVENT {
    DWORD event;
    HWND hwnd;
    LONG idObject;
    LONG idChild;
};
// The last events raised (at most 1,024, oldest first).
std::vector<TAVWINEVENT> TavGetWinEvents();
void TavClearWinEvents();
// Tokens of LresultFromObject not claimed yet.
int TavPendingAccessibleResults();
