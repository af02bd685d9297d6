// A bitmap decoded from PNG data: a resource of type "PNG", a file or a
// buffer. The decoded bitmap stays attached to the object.
#pragma once

#include "core/core.h"
#include "gdi/afxgdi.h"

class CRuzaPngImage : public CBitmap {
public:
    CRuzaPngImage() = default;
    ~CRuzaPngImage() override;

    BOOL Load(UINT resourceId, HINSTANCE module = NULL);
    BOOL LoadFromResource(LPCTSTR name, HINSTANCE module = NULL);
    BOOL LoadFromFile(LPCTSTR path);
    BOOL LoadFromBuffer(LPBYTE data, UINT size);

private:
    BOOL AttachDecoded();
};
