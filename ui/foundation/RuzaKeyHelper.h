// The text of one accelerator, as shown beside menu items: "Ctrl+Shift+S".
#pragma once

#include "core/cstring.h"
#include "core/object.h"
#include "user/user.h"

class CRuzaKeyHelper : public CObject {
public:
    explicit CRuzaKeyHelper(LPACCEL accel = nullptr) : m_lpAccel(accel) {}

    void Format(CString& text) const;
    // Appends the name of a virtual key ("Ctrl", "Page up"), followed by
    // "+" unless it is the last.
    static void AppendKeyName(CString& text, UINT virtualKey, BOOL last);

private:
    LPACCEL m_lpAccel;  // not owned
};
