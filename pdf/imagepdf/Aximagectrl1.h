// Typed wrapper over the image component's dispatch interface: a window
// bound to the component's control (from a dialog template or Create), or a
// dispatch interface bound directly.
#pragma once

#include "afx/afx.h"
#include "core/oledate.h"
#include "core/variant.h"

#include <initializer_list>

class CAximagectrl1 : public CWnd {
    DECLARE_DYNCREATE(CAximagectrl1)
public:
    CAximagectrl1() = default;
    ~CAximagectrl1() override;

    // Creates the control as a child window of the component's class.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    // Creates the component registered under its class identifier without
    // a window and binds to it; FALSE (and no control) when it is not
    // registered.
    BOOL CreateControl();
    // Binds to a component's dispatch interface (taking a reference);
    // NULL unbinds.
    void AttachDispatch(IDispatch* pDispatch);
    void ReleaseDispatch();
    // The bound interface, else the one of the control window (or NULL).
    IDispatch* GetControlDispatch();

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
