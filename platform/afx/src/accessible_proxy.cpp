// The accessibility proxy of a window object.
#include "accessible_proxy.h"

// The lambda captures p by reference, so it is usable only while this call is on the stack:
// Forward has to run it before returning and must not keep it. The window pointer comes in as the
// lambda's argument; nothing is looked up or cached here.
STDMETHODIMP CAccessibleProxy::get_accParent(IDispatch** p) {
    return Forward([&](CWnd* w) { return w->get_accParent(p); });
}
STDMETHODIMP CAccessibleProxy::get_accChildCount(long* p) {
    return Forward([&](CWnd* w) { return w->get_accChildCount(p); });
}
// The child id in v goes on unchecked and without rebasing: a VT_I4 of 3 reaches the window's
// method as 3.
STDMETHODIMP CAccessibleProxy::get_accChild(VARIANT v, IDispatch** p) {
    return Forward([&](CWnd* w) { return w->get_accChild(v, p); });
}
// The window writes its string straight into the caller's p. By COM rules the caller frees it, so
// freeing it here as well would release it twice.
STDMETHODIMP CAccessibleProxy::get_accName(VARIANT v, BSTR* p) {
    return Forward([&](CWnd* w) { return w->get_accName(v, p); });
}
STDMETHODIMP CAccessibleProxy::get_accValue(VARIANT v, BSTR* p) {
    return Forward([&](CWnd* w) { return w->get_accValue(v, p); });
}
STDMETHODIMP CAccessibleProxy::get_accDescription(VARIANT v, BSTR* p) {
    return Forward([&](CWnd* w) { return w->get_accDescription(v, p); });
}
STDMETHODIMP CAccessibleProxy::get_accRole(VARIANT v, VARIANT* p) {
    return Forward([&](CWnd* w) { return w->get_accRole(v, p); });
}
STDMETHODIMP CAccessibleProxy::get_accState(VARIANT v, VARIANT* p) {
    return Forward([&](CWnd* w) { return w->get_accState(v, p); });
}
STDMETHODIMP CAccessibleProxy::get_accHelp(VARIANT v, BSTR* p) {
    return Forward([&](CWnd* w) { return w->get_accHelp(v, p); });
}
STDMETHODIMP CAccessibleProxy::get_accHelpTopic(BSTR* f, VARIANT v, long* t) {
    return Forward([&](CWnd* w) { return w->get_accHelpTopic(f, v, t); });
}
STDMETHODIMP CAccessibleProxy::get_accKeyboardShortcut(VARIANT v, BSTR* p) {
    return Forward([&](CWnd* w) { return w->get_accKeyboardShortcut(v, p); });
}
STDMETHODIMP CAccessibleProxy::get_accFocus(VARIANT* p) {
    return Forward([&](CWnd* w) { return w->get_accFocus(p); });
}
STDMETHODIMP CAccessibleProxy::get_accSelection(VARIANT* p) {
    return Forward([&](CWnd* w) { return w->get_accSelection(p); });
}
STDMETHODIMP CAccessibleProxy::get_accDefaultAction(VARIANT v, BSTR* p) {
    return Forward([&](CWnd* w) { return w->get_accDefaultAction(v, p); });
}
STDMETHODIMP CAccessibleProxy::accSelect(long flags, VARIANT v) {
    return Forward([&](CWnd* w) { return w->accSelect(flags, v); });
}
// All four outputs are filled by one window call, so they describe the same moment. The last two
// are sizes: x = 10 with cx = 200 puts the right edge at 210.
STDMETHODIMP CAccessibleProxy::accLocation(long* x, long* y, long* cx, long* cy, VARIANT v) {
    return Forward([&](CWnd* w) { return w->accLocation(x, y, cx, cy, v); });
}
STDMETHODIMP CAccessibleProxy::accNavigate(long dir, VARIANT v, VARIANT* p) {
    return Forward([&](CWnd* w) { return w->accNavigate(dir, v, p); });
}
// IAccessible passes screen coordinates, and no conversion to client coordinates happens here.
STDMETHODIMP CAccessibleProxy::accHitTest(long x, long y, VARIANT* p) {
    return Forward([&](CWnd* w) { return w->accHitTest(x, y, p); });
}
STDMETHODIMP CAccessibleProxy::accDoDefaultAction(VARIANT v) {
    return Forward([&](CWnd* w) { return w->accDoDefaultAction(v); });
}
// As an input BSTR, s stays owned by the caller and is not freed here.
STDMETHODIMP CAccessibleProxy::put_accName(VARIANT v, BSTR s) {
    return Forward([&](CWnd* w) { return w->put_accName(v, s); });
}
STDMETHODIMP CAccessibleProxy::put_accValue(VARIANT v, BSTR s) {
    return Forward([&](CWnd* w) { return w->put_accValue(v, s); });
}
