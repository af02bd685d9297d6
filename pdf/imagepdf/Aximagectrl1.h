// Typed wrapper over the image component's dispatch interface.
#pragma once

#include "core/com.h"
#include "core/cstring.h"
#include "core/oledate.h"
#include "core/variant.h"

#include <initializer_list>

class CAximagectrl1 {
public:
    CAximagectrl1() = default;
    ~CAximagectrl1();
    CAximagectrl1(const CAximagectrl1&) = delete;
    CAximagectrl1& operator=(const CAximagectrl1&) = delete;

    // Creates the component registered under its class identifier and binds
    // to it; FALSE (and no control) when it is not registered.
    BOOL CreateControl();
    // Binds to a component's dispatch interface (taking a reference);
    // NULL unbinds.
    void AttachDispatch(IDispatch* pDispatch);
    void ReleaseDispatch();
    IDispatch* GetControlDispatch() const { return m_pDispatch; }

    // Without a control every call does nothing and answers 0 or an empty
    // text. A failing dispatch call throws a COleException.
    void Refresh();
    long GetFormatCode(LPCTSTR name);
    long LoadFromFile(LPCTSTR path, long formatCode);
    void SetJpegQuality(long quality);
    long GetBitsPerPixel();
    long SaveToFile(LPCTSTR path, long formatCode);
    CString GetLastErrorText();
    long GetImageWidth();
    long GetImageHeight();

private:
    // Calls one method: arguments in order, result converted to vtRet
    // (VT_EMPTY for none).
    void Invoke(DISPID id, VARTYPE vtRet, void* pvRet, std::initializer_list<const VARIANT*> args);

    IDispatch* m_pDispatch = nullptr;
};
