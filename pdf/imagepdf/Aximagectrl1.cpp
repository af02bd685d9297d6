/*
 * Typed calls on the image component pack their arguments into VARIANTs and hand them to Invoke,
 * which makes the late-bound call and converts the answer. The interface in use is the one held in
 * m_pDispatch; CreateControl and AttachDispatch put it there, and GetControlDispatch fetches it
 * from the control window when none is held. ReleaseDispatch gives it up, also before a new
 * binding and at destruction.
 */
#include "pdf/imagepdf/Aximagectrl1.h"

#include "core/exceptions.h"
#include "core/guid.h"
#include "ole/controlsite.h"

#include <vector>

namespace {
// {4FED1AC6-6CF3-11D6-BB83-9FDD9223647D}
const CLSID kImageClsid = {0x4FED1AC6, 0x6CF3, 0x11D6, {0xBB, 0x83, 0x9F, 0xDD, 0x92, 0x23, 0x64, 0x7D}};

VARIANT IntArg(long v) {
    VARIANT a;
    VariantInit(&a);
    a.vt = VT_I4;
    a.lVal = v;
    return a;
}
}  // namespace

IMPLEMENT_DYNCREATE(CAximagectrl1, CWnd)

CAximagectrl1::~CAximagectrl1() { ReleaseDispatch(); }

BOOL CAximagectrl1::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // The site class must be registered before the window is created, because the window class is
    // named by the class identifier's text and not by lpszClassName.
    TavRegisterControlSite(kImageClsid);
    wchar_t siteClass[64] = {};
    ::StringFromGUID2(kImageClsid, siteClass, 64);
    return CWnd::Create(siteClass, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

IDispatch* CAximagectrl1::GetControlDispatch() {
    // The pointer is kept for later calls and given up by ReleaseDispatch; the caller gets no
    // reference of its own.
    if (m_pDispatch == nullptr && m_hWnd != nullptr) m_pDispatch = TavGetControlDispatch(m_hWnd);
    return m_pDispatch;
}

BOOL CAximagectrl1::CreateControl() {
    ReleaseDispatch();
    IDispatch* p = nullptr;
    if (FAILED(CoCreateInstance(kImageClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, (void**)&p)) || !p)
        return FALSE;
    m_pDispatch = p;
    return TRUE;
}

void CAximagectrl1::AttachDispatch(IDispatch* pDispatch) {
    // The new reference is taken before the old one is dropped, so attaching the interface already
    // held cannot destroy it in between.
    if (pDispatch) pDispatch->AddRef();
    ReleaseDispatch();
    m_pDispatch = pDispatch;
}

void CAximagectrl1::ReleaseDispatch() {
    if (m_pDispatch) {
        IDispatch* p = m_pDispatch;
        m_pDispatch = nullptr;
        p->Release();
    }
}

void CAximagectrl1::Invoke(DISPID id, VARTYPE vtRet, void* pvRet, std::initializer_list<const VARIANT*> args) {
    IDispatch* dispatch = GetControlDispatch();
    if (!dispatch) return;
    // The interface takes its arguments last first.
    std::vector<VARIANT> rev(args.size());
    size_t i = args.size();
    // Shallow copies: for (path, code), rev[1] is the path and rev[0] the code. The strings still
    // belong to the caller's variants, so rev is not cleared.
    for (const VARIANT* a : args) rev[--i] = *a;
    DISPPARAMS dp = {rev.empty() ? nullptr : rev.data(), nullptr, (UINT)rev.size(), 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info = {};
    UINT argErr = 0;
    HRESULT hr = dispatch->Invoke(id, GUID_NULL, 0, DISPATCH_METHOD, &dp, vtRet == VT_EMPTY ? nullptr : &result,
                                     &info, &argErr);
    // The caller owns these three texts after a call; freeing a null one does nothing.
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    if (FAILED(hr)) {
        VariantClear(&result);
        AfxThrowOleException(hr);
    }
    if (vtRet == VT_EMPTY) return;
    VARIANT conv;
    VariantInit(&conv);
    // Converting into a second variant lets the raw result be cleared before a failed conversion
    // throws.
    hr = VariantChangeType(&conv, &result, 0, vtRet);
    VariantClear(&result);
    if (FAILED(hr)) AfxThrowOleException(hr);
    if (vtRet == VT_I4) {
        *(long*)pvRet = conv.lVal;
    } else if (vtRet == VT_BSTR) {
        *(CString*)pvRet = conv.bstrVal ? CString(conv.bstrVal) : CString();
        VariantClear(&conv);
    }
}

void CAximagectrl1::Refresh() { Invoke(DISPID_REFRESH, VT_EMPTY, nullptr, {}); }

long CAximagectrl1::GetFormatCode(LPCTSTR name) {
    // Stays 0 when no control is bound, since Invoke then returns without touching it.
    long r = 0;
    COleVariant a(name);
    Invoke(68, VT_I4, &r, {&a});
    return r;
}

long CAximagectrl1::LoadFromFile(LPCTSTR path, long formatCode) {
    long r = 0;
    COleVariant a(path);
    VARIANT b = IntArg(formatCode);
    Invoke(3, VT_I4, &r, {&a, &b});
    return r;
}

void CAximagectrl1::SetJpegQuality(long quality) {
    VARIANT a = IntArg(quality);
    Invoke(62, VT_EMPTY, nullptr, {&a});
}

long CAximagectrl1::GetBitsPerPixel() {
    long r = 0;
    Invoke(58, VT_I4, &r, {});
    return r;
}

long CAximagectrl1::SaveToFile(LPCTSTR path, long formatCode) {
    long r = 0;
    COleVariant a(path);
    VARIANT b = IntArg(formatCode);
    Invoke(4, VT_I4, &r, {&a, &b});
    return r;
}

CString CAximagectrl1::GetLastErrorText() {
    CString r;
    Invoke(60, VT_BSTR, &r, {});
    return r;
}

long CAximagectrl1::GetImageWidth() {
    long r = 0;
    Invoke(54, VT_I4, &r, {});
    return r;
}

long CAximagectrl1::GetImageHeight() {
    long r = 0;
    Invoke(55, VT_I4, &r, {});
    return r;
}
