// Message maps: tables that bind window messages, commands and control
// notifications to handler methods.
//
// Every entry carries a small thunk that casts the target to the class whose
// map holds the entry, unpacks the message's parameters and calls the
// handler. Handlers named by ON_COMMAND and the like are given as member
// pointers (&CMyView::OnFileOpen).
#pragma once

#include "core/core.h"
#include "user/user.h"
#include "afx/defs.h"

// Builds one static table per class that turns raw messages into typed method calls. A lookup
// starts at the table the virtual GetMessageMap answers, compares message, code and id with its
// entries up to the all-zero one, and can climb to the base class through pfnGetBaseMap. The
// matching entry's thunk receives the target and an AFX_MSGCALL, from which it takes the handler's
// arguments and into which it stores the result. The thunk's own BOOL is separate from that
// result: it says whether the message was handled or the search may go on.
class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;

// Framework messages.
#define WM_QUERYAFXWNDPROC 0x0360
#define WM_SIZEPARENT 0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E
#define WM_SOCKET_NOTIFY 0x0373
#define WM_SOCKET_DEAD 0x0374
#define WM_POPMESSAGESTRING 0x0375
#define WM_HELPPROMPTADDR 0x0376
#define WM_FORWARDMSG 0x037F

// Reflected messages: a parent hands a child's notification back to it.
#define WM_REFLECT_BASE 0xBC00
// A second number range, apart from WM_REFLECT_BASE: WM_USER + 0x1c00 is 0x2000, so OCM_COMMAND is
// 0x2111, while ON_CONTROL_REFLECT listens for 0xBC00 + 0x0111 = 0xBD11. An OCM_ message therefore
// does not match the reflect macros; it can be bound with ON_MESSAGE.
#define OCM__BASE (WM_USER + 0x1c00)
#define OCM_COMMAND (OCM__BASE + WM_COMMAND)
#define OCM_CTLCOLORBTN (OCM__BASE + WM_CTLCOLORBTN)
#define OCM_CTLCOLOREDIT (OCM__BASE + WM_CTLCOLOREDIT)
#define OCM_CTLCOLORDLG (OCM__BASE + WM_CTLCOLORDLG)
#define OCM_CTLCOLORLISTBOX (OCM__BASE + WM_CTLCOLORLISTBOX)
#define OCM_CTLCOLORMSGBOX (OCM__BASE + WM_CTLCOLORMSGBOX)
#define OCM_CTLCOLORSCROLLBAR (OCM__BASE + WM_CTLCOLORSCROLLBAR)
#define OCM_CTLCOLORSTATIC (OCM__BASE + WM_CTLCOLORSTATIC)
#define OCM_DRAWITEM (OCM__BASE + WM_DRAWITEM)
#define OCM_MEASUREITEM (OCM__BASE + WM_MEASUREITEM)
#define OCM_DELETEITEM (OCM__BASE + WM_DELETEITEM)
#define OCM_VKEYTOITEM (OCM__BASE + WM_VKEYTOITEM)
#define OCM_CHARTOITEM (OCM__BASE + WM_CHARTOITEM)
#define OCM_COMPAREITEM (OCM__BASE + WM_COMPAREITEM)
#define OCM_HSCROLL (OCM__BASE + WM_HSCROLL)
#define OCM_VSCROLL (OCM__BASE + WM_VSCROLL)
#define OCM_PARENTNOTIFY (OCM__BASE + WM_PARENTNOTIFY)
#define OCM_NOTIFY (OCM__BASE + WM_NOTIFY)

// Command notification codes of OnCmdMsg.
#define CN_COMMAND 0
// As a UINT this is 0xFFFFFFFF. ON_CONTROL and ON_NOTIFY cut their codes to 16 bits, so a
// control's code, at most 0xFFFF, cannot be mistaken for this or the negative codes below.
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-2))
#define CN_OLECOMMAND ((UINT)(-3))
#define CN_OLE_UNREGISTER ((UINT)(-4))

// Registered-message entries carry this in nMessage; nSig points at the
// variable that holds the message number.
#define TAV_REGISTERED_ENTRY 0xC000

// What a thunk receives.
struct AFX_MSGCALL {
    UINT nMsg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Starts at 0 and stays so when a thunk does not set it, which is the answer given for
    // handlers returning void such as OnPaint.
    LRESULT lResult = 0;
    UINT nID = 0;      // command or control id
    // The colour thunks read the control type (the CTLCOLOR_ value) from here, so the code that
    // builds a WM_CTLCOLOR call has to set it.
    UINT nCode = 0;    // notification code
    // Its real type depends on the entry: a CCmdUI for update entries, an AFX_NOTIFY for WM_NOTIFY
    // entries. The thunks cast it unchecked.
    void* pExtra = nullptr;
};

// Answers whether the message was handled (the _EX forms may say no).
typedef BOOL (*AFX_PMSGTHUNK)(CCmdTarget* pTarget, AFX_MSGCALL& call);

// The macros fill this by position, so the order of the fields must not change without changing
// every macro.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    // A notification code or one of the CN_ values; 0 for plain window messages.
    UINT nCode;
    UINT nID;
    // End of the id range, itself included; entries for a single id repeat nID here.
    UINT nLastID;
    UINT_PTR nSig;  // registered entries: address of the message variable
    // Never null in an entry made by the macros; the closing entry has null here.
    AFX_PMSGTHUNK pfn;
};

struct AFX_MSGMAP {
    // A function instead of a pointer to the map: each map is a static local that is set up on its
    // first request, so maps in different source files do not depend on the order in which those
    // files are initialized.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // No count is stored; a walk has to stop at the all-zero entry that END_MESSAGE_MAP adds.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Which handler OnCmdMsg found, when asked without running it.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    // Its thunk may be run only with the pTarget found beside it, because the thunk casts the
    // target to the map's class without a check.
    const AFX_MSGMAP_ENTRY* pEntry;
};

// Passed as pExtra of WM_NOTIFY commands.
struct AFX_NOTIFY {
    // Handlers write their answer through this pointer; the WM_NOTIFY thunks leave lResult alone.
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

#define afx_msg

// Leaves the access level at protected, so members declared after it need their own access
// specifier. The override requires a base class with a virtual GetMessageMap, and the static
// method is what a derived class's map links to.
#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function and an array that END_MESSAGE_MAP closes, so just entry macros belong between
// the two; they bring their own commas. The thunks cast to ThisClass, which is defined here, and
// since they sit inside a member function they may name the class's private and protected
// handlers.
#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() { \
        using ThisClass [[maybe_unused]] = theClass; \
        using TheBaseClass = baseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// For class templates with one type parameter; type_name can be used inside baseClass. As with
// other template members, the map must be visible where the template is instantiated.
#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass) \
    template <typename type_name> \
    const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const { return GetThisMessageMap(); } \
    template <typename type_name> \
    const AFX_MSGMAP* PASCAL theClass<type_name>::GetThisMessageMap() { \
        using ThisClass [[maybe_unused]] = theClass<type_name>; \
        using TheBaseClass = baseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// The all-zero entry ends the table. Naming TheBaseClass::GetThisMessageMap makes the base passed
// to BEGIN_MESSAGE_MAP the next map searched, so naming a more distant ancestor there would skip
// the handlers in between.
#define END_MESSAGE_MAP() \
        {0, 0, 0, 0, 0, nullptr}}; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap; \
    }

// A thunk: `_p` is the target as the map's class, `_c` the call.
#define TAV_THUNK(...) \
    [](CCmdTarget* _t, AFX_MSGCALL& _c) -> BOOL { \
        ThisClass* _p = static_cast<ThisClass*>(_t); \
        (void)_p; (void)_c; \
        __VA_ARGS__ \
    }
// Calls through a member pointer, so a virtual handler still reaches its override and a handler
// that cannot take these arguments fails to compile. It works only inside TAV_THUNK, which defines
// _p.
#define TAV_CALL(member, ...) ((_p->*(member))(__VA_ARGS__))

// ---------------------------------------------------------------- commands
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), 0, TAV_THUNK(TAV_CALL(memberFxn); return TRUE;)},
// The handler gets the id and its BOOL becomes the thunk's answer: FALSE reports the command as
// not handled, so that routing can go on.
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), 0, TAV_THUNK(return TAV_CALL(memberFxn, _c.nID);)},
// Both ends belong to the range. With 100 to 109, command 103 calls memberFxn(103), which is how
// one handler tells the commands apart.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), 0, TAV_THUNK(TAV_CALL(memberFxn, _c.nID); return TRUE;)},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), 0, TAV_THUNK(return TAV_CALL(memberFxn, _c.nID);)},
// The update handler runs; routing goes on when it calls ContinueRouting.
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), 0, \
     TAV_THUNK(return AfxRunUpdateHandler((CCmdUI*)_c.pExtra, [&](CCmdUI* u) { TAV_CALL(memberFxn, u); });)},
// The handler is given just the CCmdUI, not the id, so it has to learn from that object which
// command of the range is being updated.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), 0, \
     TAV_THUNK(return AfxRunUpdateHandler((CCmdUI*)_c.pExtra, [&](CCmdUI* u) { TAV_CALL(memberFxn, u); });)},

// Control notifications through WM_COMMAND: void memberFxn().
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), 0, TAV_THUNK(TAV_CALL(memberFxn); return TRUE;)},
// BN_CLICKED is 0, the same as CN_COMMAND, so a range of button clicks yields the same entry as
// ON_COMMAND_RANGE.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(idLast), 0, \
     TAV_THUNK(TAV_CALL(memberFxn, _c.nID); return TRUE;)},

// WM_NOTIFY: void memberFxn(NMHDR*, LRESULT*).
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), 0, \
     TAV_THUNK(AFX_NOTIFY* n = (AFX_NOTIFY*)_c.pExtra; TAV_CALL(memberFxn, n->pNMHDR, n->pResult); return TRUE;)},
// Notification codes are negative, and the WORD cast keeps their low 16 bits: LVN_ITEMCHANGED,
// -101, is stored as 0xFF9B. The code looked up must be cut the same way or it will not match.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(idLast), 0, \
     TAV_THUNK(AFX_NOTIFY* n = (AFX_NOTIFY*)_c.pExtra; TAV_CALL(memberFxn, _c.nID, n->pNMHDR, n->pResult); return TRUE;)},
// Unlike ON_NOTIFY, the handler also receives the id, and its BOOL decides whether the
// notification counts as handled.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), 0, \
     TAV_THUNK(AFX_NOTIFY* n = (AFX_NOTIFY*)_c.pExtra; return TAV_CALL(memberFxn, _c.nID, n->pNMHDR, n->pResult);)},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(idLast), 0, \
     TAV_THUNK(AFX_NOTIFY* n = (AFX_NOTIFY*)_c.pExtra; return TAV_CALL(memberFxn, _c.nID, n->pNMHDR, n->pResult);)},

// Reflected notifications, handled by the control itself.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE, (UINT)(WORD)(wNotifyCode), 0, 0, 0, TAV_THUNK(TAV_CALL(memberFxn); return TRUE;)},
// The ids are 0 because the control is the target of its own notification. A handler that returns
// FALSE leaves the notification unhandled, which gives the parent its chance.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE, (UINT)(WORD)(wNotifyCode), 0, 0, 0, TAV_THUNK(return TAV_CALL(memberFxn);)},
// WM_NOTIFY is 0x004E, so these entries match message 0xBC4E. The handler's answer goes through
// pResult.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    {WM_NOTIFY + WM_REFLECT_BASE, (UINT)(WORD)(wNotifyCode), 0, 0, 0, \
     TAV_THUNK(AFX_NOTIFY* n = (AFX_NOTIFY*)_c.pExtra; TAV_CALL(memberFxn, n->pNMHDR, n->pResult); return TRUE;)},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
    {WM_NOTIFY + WM_REFLECT_BASE, (UINT)(WORD)(wNotifyCode), 0, 0, 0, \
     TAV_THUNK(AFX_NOTIFY* n = (AFX_NOTIFY*)_c.pExtra; return TAV_CALL(memberFxn, n->pNMHDR, n->pResult);)},
// Update of a control by itself, asked by UpdateDialogControls.
#define ON_UPDATE_COMMAND_UI_REFLECT(memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE, 0xFFFF, 0, 0, 0, \
     TAV_THUNK(return AfxRunUpdateHandler((CCmdUI*)_c.pExtra, [&](CCmdUI* u) { TAV_CALL(memberFxn, u); });)},
// Reflected window messages (the reflected colour, owner-draw and scroll
// messages reach the control with WM_REFLECT_BASE added).
#define ON_WM_CTLCOLOR_REFLECT() \
    {WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0, 0, \
     TAV_THUNK(_c.lResult = (LRESULT)_p->CtlColor(CDC::FromHandle((HDC)_c.wParam), (UINT)_c.nCode); return TRUE;)},
// Calls DrawItem by name, so the class needs a method of that name and takes no handler argument
// in the macro. The result is set to TRUE because DrawItem returns nothing.
#define ON_WM_DRAWITEM_REFLECT() \
    {WM_DRAWITEM + WM_REFLECT_BASE, 0, 0, 0, 0, TAV_THUNK(_p->DrawItem((tagDRAWITEMSTRUCT*)_c.lParam); _c.lResult = TRUE; return TRUE;)},
#define ON_WM_MEASUREITEM_REFLECT() \
    {WM_MEASUREITEM + WM_REFLECT_BASE, 0, 0, 0, 0, \
     TAV_THUNK(_p->MeasureItem((tagMEASUREITEMSTRUCT*)_c.lParam); _c.lResult = TRUE; return TRUE;)},
#define ON_WM_DELETEITEM_REFLECT() \
    {WM_DELETEITEM + WM_REFLECT_BASE, 0, 0, 0, 0, \
     TAV_THUNK(_p->DeleteItem((tagDELETEITEMSTRUCT*)_c.lParam); _c.lResult = TRUE; return TRUE;)},
// The order that CompareItem answers (-1, 0 or 1) is itself the message result, so it is not
// replaced by TRUE as in the entries above.
#define ON_WM_COMPAREITEM_REFLECT() \
    {WM_COMPAREITEM + WM_REFLECT_BASE, 0, 0, 0, 0, \
     TAV_THUNK(_c.lResult = _p->CompareItem((tagCOMPAREITEMSTRUCT*)_c.lParam); return TRUE;)},
// The position is signed: a high word of 0xFFFE arrives as -2. No scroll bar is passed, since the
// target is the control that scrolled.
#define ON_WM_HSCROLL_REFLECT() \
    {WM_HSCROLL + WM_REFLECT_BASE, 0, 0, 0, 0, \
     TAV_THUNK(_p->HScroll(LOWORD(_c.wParam), (short)HIWORD(_c.wParam)); return TRUE;)},
#define ON_WM_VSCROLL_REFLECT() \
    {WM_VSCROLL + WM_REFLECT_BASE, 0, 0, 0, 0, \
     TAV_THUNK(_p->VScroll(LOWORD(_c.wParam), (short)HIWORD(_c.wParam)); return TRUE;)},
// lParam is passed whole because its meaning changes with the event in the low word: a child
// window handle or a mouse position.
#define ON_WM_PARENTNOTIFY_REFLECT() \
    {WM_PARENTNOTIFY + WM_REFLECT_BASE, 0, 0, 0, 0, \
     TAV_THUNK(_p->ParentNotify(LOWORD(_c.wParam), _c.lParam); return TRUE;)},

// ---------------------------------------------------------------- user messages
// LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
    {(UINT)(message), 0, 0, 0, 0, TAV_THUNK(_c.lResult = TAV_CALL(memberFxn, _c.wParam, _c.lParam); return TRUE;)},
// The number comes from RegisterWindowMessage at run time, so the address is stored and a copy
// made too early cannot go stale. The variable must outlive the map, which calls for static
// storage.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    {TAV_REGISTERED_ENTRY, 0, 0, 0, (UINT_PTR)(const UINT*)(&(nMessageVariable)), \
     TAV_THUNK(_c.lResult = TAV_CALL(memberFxn, _c.wParam, _c.lParam); return TRUE;)},
// Matches like ON_MESSAGE, but drops whatever the handler returns, as a message posted to a thread
// has no sender waiting for an answer.
#define ON_THREAD_MESSAGE(message, memberFxn) \
    {(UINT)(message), 0, 0, 0, 0, TAV_THUNK(TAV_CALL(memberFxn, _c.wParam, _c.lParam); return TRUE;)},
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) \
    {TAV_REGISTERED_ENTRY, 0, 0, 0, (UINT_PTR)(const UINT*)(&(nMessageVariable)), \
     TAV_THUNK(TAV_CALL(memberFxn, _c.wParam, _c.lParam); return TRUE;)},

// ---------------------------------------------------------------- window messages
#define TAV_WM(msg, ...) {(UINT)(msg), 0, 0, 0, 0, TAV_THUNK(__VA_ARGS__ return TRUE;)},
// The GET_ macros extend the sign, which LOWORD would not: 0xFFF6 becomes -10 instead of 65526.
// Negative coordinates occur while the mouse is captured and on monitors left of or above the
// primary one.
#define TAV_PT(lp) CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))

// The window message macros call a fixed method name on ThisClass, so the class's own method is
// used, or an inherited one if it declares none. For OnCreate, an answer of -1 abandons the
// window's creation and 0 lets it continue.
#define ON_WM_CREATE() TAV_WM(WM_CREATE, _c.lResult = (LRESULT)_p->OnCreate((LPCREATESTRUCT)_c.lParam);)
#define ON_WM_DESTROY() TAV_WM(WM_DESTROY, _p->OnDestroy();)
#define ON_WM_NCDESTROY() TAV_WM(WM_NCDESTROY, _p->OnNcDestroy();)
// FALSE stops the creation of the window.
#define ON_WM_NCCREATE() TAV_WM(WM_NCCREATE, _c.lResult = _p->OnNcCreate((LPCREATESTRUCT)_c.lParam);)
#define ON_WM_CLOSE() TAV_WM(WM_CLOSE, _p->OnClose();)
#define ON_WM_PAINT() TAV_WM(WM_PAINT, _p->OnPaint();)
#define ON_WM_NCPAINT() TAV_WM(WM_NCPAINT, _p->OnNcPaint();)
// A nonzero answer says the background has been erased; with 0 it stays marked for erasing at the
// next paint.
#define ON_WM_ERASEBKGND() TAV_WM(WM_ERASEBKGND, _c.lResult = _p->OnEraseBkgnd(CDC::FromHandle((HDC)_c.wParam));)
#define ON_WM_SIZE() TAV_WM(WM_SIZE, _p->OnSize((UINT)_c.wParam, (short)LOWORD(_c.lParam), (short)HIWORD(_c.lParam));)
// The handler adjusts the drag rectangle, in screen coordinates, through the pointer; the TRUE
// result reports that the message was processed.
#define ON_WM_SIZING() TAV_WM(WM_SIZING, _p->OnSizing((UINT)_c.wParam, (LPRECT)_c.lParam); _c.lResult = TRUE;)
// Both values are signed, as a window can lie left of or above the origin: 0xFFF8 arrives as -8.
#define ON_WM_MOVE() TAV_WM(WM_MOVE, _p->OnMove((short)LOWORD(_c.lParam), (short)HIWORD(_c.lParam));)
#define ON_WM_MOVING() TAV_WM(WM_MOVING, _p->OnMoving((UINT)_c.wParam, (LPRECT)_c.lParam); _c.lResult = TRUE;)
#define ON_WM_SHOWWINDOW() TAV_WM(WM_SHOWWINDOW, _p->OnShowWindow((BOOL)_c.wParam, (UINT)_c.lParam);)
#define ON_WM_ENABLE() TAV_WM(WM_ENABLE, _p->OnEnable((BOOL)_c.wParam);)
// The low word of wParam is the activation state and the high word the minimized flag, so they are
// split and reach the handler on either side of the other window.
#define ON_WM_ACTIVATE() \
    TAV_WM(WM_ACTIVATE, _p->OnActivate(LOWORD(_c.wParam), CWnd::FromHandle((HWND)_c.lParam), (BOOL)HIWORD(_c.wParam));)
#define ON_WM_ACTIVATEAPP() TAV_WM(WM_ACTIVATEAPP, _p->OnActivateApp((BOOL)_c.wParam, (DWORD)_c.lParam);)
#define ON_WM_NCACTIVATE() TAV_WM(WM_NCACTIVATE, _c.lResult = _p->OnNcActivate((BOOL)_c.wParam);)
#define ON_WM_MOUSEACTIVATE() \
    TAV_WM(WM_MOUSEACTIVATE, _c.lResult = _p->OnMouseActivate(CWnd::FromHandle((HWND)_c.wParam), \
                                                               LOWORD(_c.lParam), HIWORD(_c.lParam));)
#define ON_WM_SETFOCUS() TAV_WM(WM_SETFOCUS, _p->OnSetFocus(CWnd::FromHandle((HWND)_c.wParam));)
#define ON_WM_KILLFOCUS() TAV_WM(WM_KILLFOCUS, _p->OnKillFocus(CWnd::FromHandle((HWND)_c.wParam));)
#define ON_WM_GETMINMAXINFO() TAV_WM(WM_GETMINMAXINFO, _p->OnGetMinMaxInfo((MINMAXINFO*)_c.lParam);)
// Arrives before the change takes effect, so what the handler writes into the structure alters the
// outcome; in WM_WINDOWPOSCHANGED it is too late for that.
#define ON_WM_WINDOWPOSCHANGING() TAV_WM(WM_WINDOWPOSCHANGING, _p->OnWindowPosChanging((WINDOWPOS*)_c.lParam);)
#define ON_WM_WINDOWPOSCHANGED() TAV_WM(WM_WINDOWPOSCHANGED, _p->OnWindowPosChanged((WINDOWPOS*)_c.lParam);)
#define ON_WM_STYLECHANGING() TAV_WM(WM_STYLECHANGING, _p->OnStyleChanging((int)_c.wParam, (LPSTYLESTRUCT)_c.lParam);)
#define ON_WM_STYLECHANGED() TAV_WM(WM_STYLECHANGED, _p->OnStyleChanged((int)_c.wParam, (LPSTYLESTRUCT)_c.lParam);)
// When wParam is FALSE, lParam points at a single RECT despite the cast, so the handler may then
// touch nothing but rgrc[0]. The handler returns nothing, and the result stays 0.
#define ON_WM_NCCALCSIZE() \
    TAV_WM(WM_NCCALCSIZE, _p->OnNcCalcSize((BOOL)_c.wParam, (NCCALCSIZE_PARAMS*)_c.lParam);)
// The point is in screen coordinates, unlike that of the client mouse messages; convert it before
// comparing it with client rectangles.
#define ON_WM_NCHITTEST() TAV_WM(WM_NCHITTEST, _c.lResult = (LRESULT)_p->OnNcHitTest(TAV_PT(_c.lParam));)
// TRUE ends the processing, so the cursor the handler has set remains.
#define ON_WM_SETCURSOR() \
    TAV_WM(WM_SETCURSOR, _c.lResult = _p->OnSetCursor(CWnd::FromHandle((HWND)_c.wParam), LOWORD(_c.lParam), \
                                                       HIWORD(_c.lParam));)
#define ON_WM_TIMER() TAV_WM(WM_TIMER, _p->OnTimer((UINT_PTR)_c.wParam);)
#define ON_WM_CANCELMODE() TAV_WM(WM_CANCELMODE, _p->OnCancelMode();)
#define ON_WM_CAPTURECHANGED() TAV_WM(WM_CAPTURECHANGED, _p->OnCaptureChanged(CWnd::FromHandle((HWND)_c.lParam));)
// The point is in screen coordinates. A menu asked for from the keyboard has lParam -1, which the
// sign extension turns into (-1, -1); the handler must then choose a place itself.
#define ON_WM_CONTEXTMENU() TAV_WM(WM_CONTEXTMENU, _p->OnContextMenu(CWnd::FromHandle((HWND)_c.wParam), TAV_PT(_c.lParam));)
#define ON_WM_SETTINGCHANGE() TAV_WM(WM_SETTINGCHANGE, _p->OnSettingChange((UINT)_c.wParam, (LPCTSTR)_c.lParam);)
#define ON_WM_WININICHANGE() TAV_WM(WM_WININICHANGE, _p->OnWinIniChange((LPCTSTR)_c.lParam);)
#define ON_WM_SYSCOLORCHANGE() TAV_WM(WM_SYSCOLORCHANGE, _p->OnSysColorChange();)
#define ON_WM_TIMECHANGE() TAV_WM(WM_TIMECHANGE, _p->OnTimeChange();)
// The id is passed unmasked. The system uses its low four bits, so handlers compare (nID & 0xFFF0)
// with the SC_ values.
#define ON_WM_SYSCOMMAND() TAV_WM(WM_SYSCOMMAND, _p->OnSysCommand((UINT)_c.wParam, _c.lParam);)
#define ON_WM_GETDLGCODE() TAV_WM(WM_GETDLGCODE, _c.lResult = (LRESULT)_p->OnGetDlgCode();)
#define ON_WM_CTLCOLOR() \
    TAV_WM(WM_CTLCOLOR, _c.lResult = (LRESULT)_p->OnCtlColor(CDC::FromHandle((HDC)_c.wParam), \
                                                              CWnd::FromHandle((HWND)_c.lParam), (UINT)_c.nCode);)
// The first argument is the control's id, and 0 when a menu item is to be drawn.
#define ON_WM_DRAWITEM() \
    TAV_WM(WM_DRAWITEM, _p->OnDrawItem((int)_c.wParam, (tagDRAWITEMSTRUCT*)_c.lParam); _c.lResult = TRUE;)
#define ON_WM_MEASUREITEM() \
    TAV_WM(WM_MEASUREITEM, _p->OnMeasureItem((int)_c.wParam, (tagMEASUREITEMSTRUCT*)_c.lParam); _c.lResult = TRUE;)
#define ON_WM_COMPAREITEM() \
    TAV_WM(WM_COMPAREITEM, _c.lResult = _p->OnCompareItem((int)_c.wParam, (tagCOMPAREITEMSTRUCT*)_c.lParam);)
#define ON_WM_DELETEITEM() \
    TAV_WM(WM_DELETEITEM, _p->OnDeleteItem((int)_c.wParam, (tagDELETEITEMSTRUCT*)_c.lParam); _c.lResult = TRUE;)
// The key is in the low word and the caret position in the high word. The handler answers -2 when
// it did everything itself, -1 for the default action, or an index to apply the default action to
// that item.
#define ON_WM_VKEYTOITEM() \
    TAV_WM(WM_VKEYTOITEM, _c.lResult = _p->OnVKeyToItem(LOWORD(_c.wParam), \
                                                          (CListBox*)(void*)CWnd::FromHandle((HWND)_c.lParam), \
                                                          HIWORD(_c.wParam));)
#define ON_WM_CHARTOITEM() \
    TAV_WM(WM_CHARTOITEM, _c.lResult = _p->OnCharToItem(LOWORD(_c.wParam), \
                                                          (CListBox*)(void*)CWnd::FromHandle((HWND)_c.lParam), \
                                                          HIWORD(_c.wParam));)
#define ON_WM_PARENTNOTIFY() TAV_WM(WM_PARENTNOTIFY, _p->OnParentNotify(LOWORD(_c.wParam), _c.lParam);)
// The sender of a scroll message may be any control (a slider, a spin
// button): like the list box of the two messages above, it is handed on as
// the declared type without a checked downcast; handlers compare it or use
// it as a window.
#define ON_WM_HSCROLL() \
    TAV_WM(WM_HSCROLL, _p->OnHScroll(LOWORD(_c.wParam), (short)HIWORD(_c.wParam), \
                                     (CScrollBar*)(void*)CWnd::FromHandle((HWND)_c.lParam));)
// lParam is null when the window's own scroll bar moved. The position counts only for
// SB_THUMBPOSITION and SB_THUMBTRACK and has just 16 bits; longer ranges need GetScrollInfo.
#define ON_WM_VSCROLL() \
    TAV_WM(WM_VSCROLL, _p->OnVScroll(LOWORD(_c.wParam), (short)HIWORD(_c.wParam), \
                                     (CScrollBar*)(void*)CWnd::FromHandle((HWND)_c.lParam));)
// The low word of lParam is the repeat count and the high word the flags. With 0x40200001 the
// handler gets a count of 1 and flags 0x4020: scan code 0x20, and bit 0x4000 because the key was
// already down.
#define ON_WM_KEYDOWN() TAV_WM(WM_KEYDOWN, _p->OnKeyDown((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam));)
#define ON_WM_KEYUP() TAV_WM(WM_KEYUP, _p->OnKeyUp((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam));)
// The first argument is a character code here, not a virtual key as in the key down and key up
// entries.
#define ON_WM_CHAR() TAV_WM(WM_CHAR, _p->OnChar((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam));)
#define ON_WM_SYSKEYDOWN() TAV_WM(WM_SYSKEYDOWN, _p->OnSysKeyDown((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam));)
#define ON_WM_SYSKEYUP() TAV_WM(WM_SYSKEYUP, _p->OnSysKeyUp((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam));)
#define ON_WM_SYSCHAR() TAV_WM(WM_SYSCHAR, _p->OnSysChar((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam));)
// fn is pasted in as a method name, so it is a bare name and not a member pointer. The flags are
// the MK_ bits, and the point is in client coordinates.
#define TAV_MOUSE(msg, fn) TAV_WM(msg, _p->fn((UINT)_c.wParam, TAV_PT(_c.lParam));)
#define ON_WM_MOUSEMOVE() TAV_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() TAV_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() TAV_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() TAV_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() TAV_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() TAV_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() TAV_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() TAV_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() TAV_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() TAV_MOUSE(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEHOVER() TAV_MOUSE(WM_MOUSEHOVER, OnMouseHover)
// Sent only after a request through TrackMouseEvent, which is used up by the message and has to be
// made again when the mouse returns.
#define ON_WM_MOUSELEAVE() TAV_WM(WM_MOUSELEAVE, _p->OnMouseLeave();)
// The point is in screen coordinates, unlike the other client mouse messages. The distance is
// signed: a high word of 0xFF88 is -120, one notch towards the user.
#define ON_WM_MOUSEWHEEL() \
    TAV_WM(WM_MOUSEWHEEL, _c.lResult = _p->OnMouseWheel(LOWORD(_c.wParam), (short)HIWORD(_c.wParam), TAV_PT(_c.lParam));)
// Expands like TAV_MOUSE, but the values mean something else: wParam is a hit-test code such as
// HTCAPTION, and the point is in screen coordinates.
#define TAV_NCMOUSE(msg, fn) TAV_WM(msg, _p->fn((UINT)_c.wParam, TAV_PT(_c.lParam));)
#define ON_WM_NCMOUSEMOVE() TAV_NCMOUSE(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() TAV_NCMOUSE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() TAV_NCMOUSE(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() TAV_NCMOUSE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() TAV_NCMOUSE(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() TAV_NCMOUSE(WM_NCRBUTTONUP, OnNcRButtonUp)
#define ON_WM_NCMOUSELEAVE() TAV_WM(WM_NCMOUSELEAVE, _p->OnNcMouseLeave();)
// FALSE objects to the end of the session.
#define ON_WM_QUERYENDSESSION() TAV_WM(WM_QUERYENDSESSION, _c.lResult = _p->OnQueryEndSession();)
#define ON_WM_ENDSESSION() TAV_WM(WM_ENDSESSION, _p->OnEndSession((BOOL)_c.wParam);)
#define ON_WM_SETTEXT() TAV_WM(WM_SETTEXT, _c.lResult = _p->OnSetText((LPCTSTR)_c.lParam);)
// The low word is the position of the item that opens the popup, the high word tells whether it is
// the window menu. The CMenu may be a temporary object, so it must not be kept beyond the call.
#define ON_WM_INITMENUPOPUP() \
    TAV_WM(WM_INITMENUPOPUP, _p->OnInitMenuPopup(CMenu::FromHandle((HMENU)_c.wParam), LOWORD(_c.lParam), \
                                                 (BOOL)HIWORD(_c.lParam));)
#define ON_WM_INITMENU() TAV_WM(WM_INITMENU, _p->OnInitMenu(CMenu::FromHandle((HMENU)_c.wParam));)
#define ON_WM_UNINITMENUPOPUP() \
    TAV_WM(WM_UNINITMENUPOPUP, _p->OnUnInitMenuPopup(CMenu::FromHandle((HMENU)_c.wParam), (UINT)HIWORD(_c.lParam));)
#define ON_WM_ENTERMENULOOP() TAV_WM(WM_ENTERMENULOOP, _p->OnEnterMenuLoop((BOOL)_c.wParam);)
#define ON_WM_EXITMENULOOP() TAV_WM(WM_EXITMENULOOP, _p->OnExitMenuLoop((BOOL)_c.wParam);)
// The answer packs two values: the action (an MNC_ code) in the high word and an item position in
// the low word.
#define ON_WM_MENUCHAR() \
    TAV_WM(WM_MENUCHAR, _c.lResult = _p->OnMenuChar((UINT)LOWORD(_c.wParam), (UINT)HIWORD(_c.wParam), \
                                                    CMenu::FromHandle((HMENU)_c.lParam));)
// The menu is passed as a bare handle, not as a CMenu. Flags of 0xFFFF with a null handle mean
// that the menu has closed.
#define ON_WM_MENUSELECT() \
    TAV_WM(WM_MENUSELECT, _p->OnMenuSelect(LOWORD(_c.wParam), HIWORD(_c.wParam), (HMENU)_c.lParam);)
#define ON_WM_ENTERIDLE() TAV_WM(WM_ENTERIDLE, _p->OnEnterIdle((UINT)_c.wParam, CWnd::FromHandle((HWND)_c.lParam));)
#define ON_WM_DROPFILES() TAV_WM(WM_DROPFILES, _p->OnDropFiles((HDROP)_c.wParam);)
#define ON_WM_HELPINFO() TAV_WM(WM_HELP, _c.lResult = _p->OnHelpInfo((HELPINFO*)_c.lParam);)
// The data belongs to the sender and is valid only during the call, so a handler that needs it
// later copies it.
#define ON_WM_COPYDATA() \
    TAV_WM(WM_COPYDATA, _c.lResult = _p->OnCopyData(CWnd::FromHandle((HWND)_c.wParam), (COPYDATASTRUCT*)_c.lParam);)
#define ON_WM_DEVMODECHANGE() TAV_WM(WM_DEVMODECHANGE, _p->OnDevModeChange((LPTSTR)_c.lParam);)
#define ON_WM_FONTCHANGE() TAV_WM(WM_FONTCHANGE, _p->OnFontChange();)
#define ON_WM_DISPLAYCHANGE() TAV_WM(WM_DISPLAYCHANGE, _p->OnDisplayChange((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam));)
#define ON_WM_THEMECHANGED() TAV_WM(WM_THEMECHANGED, _c.lResult = _p->OnThemeChanged();)
#define ON_WM_GETFONT() TAV_WM(WM_GETFONT, _c.lResult = (LRESULT)_p->OnGetFont();)
// Both children receive this message: wParam is the one losing activation, lParam the one gaining
// it. Comparing lParam with the target's own handle gives TRUE to the newly active child and FALSE
// to the other.
#define ON_WM_MDIACTIVATE() \
    TAV_WM(WM_MDIACTIVATE, _p->OnMDIActivate((HWND)_c.lParam == _p->m_hWnd, CWnd::FromHandle((HWND)_c.lParam), \
                                             CWnd::FromHandle((HWND)_c.wParam));)
#define ON_WM_CHILDACTIVATE() TAV_WM(WM_CHILDACTIVATE, _p->OnChildActivate();)
#define ON_WM_PRINTCLIENT() TAV_WM(WM_PRINTCLIENT, _c.lResult = _p->OnPrintClient(CDC::FromHandle((HDC)_c.wParam), (UINT)_c.lParam);)

// Runs an update handler for a CCmdUI and answers whether the command was
// handled (FALSE when the handler asked to continue routing).
template <typename F>
BOOL AfxRunUpdateHandler(CCmdUI* pCmdUI, F&& handler);
