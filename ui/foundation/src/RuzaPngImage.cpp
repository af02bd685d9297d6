/*
 * Decodes PNG data from a resource, a file or memory into a bitmap that the image object then
 * owns. Resources pass through LoadFromBuffer, which wraps a copy of the bytes in a stream; files
 * go to the shared decoder directly. Both routes end in AttachDecoded, so a failed decode leaves
 * the previous bitmap in place.
 */
#include "ui/foundation/RuzaPngImage.h"

#include "afx/app.h"
#include "core/com.h"
#include "core/memory.h"
#include "gdi/image.h"
#include "resources/resources.h"

namespace {

// The one decoder all PNG images share (UI thread only).
CImage& Decoder() {
    static CImage decoder;
    return decoder;
}

const TCHAR* const kPngResourceType = _T("PNG");

}  // namespace

CRuzaPngImage::~CRuzaPngImage() = default;

// Detach hands the bitmap over and leaves the decoder empty. The old bitmap is deleted only once a
// new one exists.
BOOL CRuzaPngImage::AttachDecoded() {
    HBITMAP decoded = Decoder().Detach();
    if (decoded == NULL) return FALSE;
    DeleteObject();
    return Attach(decoded);
}

BOOL CRuzaPngImage::Load(UINT resourceId, HINSTANCE module) {
    return LoadFromResource(MAKEINTRESOURCE(resourceId), module);
}

BOOL CRuzaPngImage::LoadFromResource(LPCTSTR name, HINSTANCE module) {
    if (module == NULL) module = AfxGetResourceHandle();
    HRSRC found = ::FindResource(module, name, kPngResourceType);
    if (found == NULL) return FALSE;
    HGLOBAL loaded = ::LoadResource(module, found);
    if (loaded == NULL) return FALSE;
    LPVOID data = ::LockResource(loaded);
    BOOL ok = data != NULL && LoadFromBuffer((LPBYTE)data, ::SizeofResource(module, found));
    ::FreeResource(loaded);
    return ok;
}

BOOL CRuzaPngImage::LoadFromFile(LPCTSTR path) {
    Decoder().Destroy();
    if (path == NULL || FAILED(Decoder().Load(path))) return FALSE;
    return AttachDecoded();
}

BOOL CRuzaPngImage::LoadFromBuffer(LPBYTE data, UINT size) {
    if (data == NULL || size == 0) return FALSE;
    // CreateStreamOnHGlobal requires movable memory.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == NULL) return FALSE;
    LPVOID target = ::GlobalLock(memory);
    if (target == NULL) {
        ::GlobalFree(memory);
        return FALSE;
    }
    memcpy(target, data, size);
    ::GlobalUnlock(memory);

    BOOL attached = FALSE;
    IStream* stream = NULL;
    // FALSE keeps the memory ours, so it is freed below, after the stream is released.
    if (SUCCEEDED(::CreateStreamOnHGlobal(memory, FALSE, &stream)) && stream != NULL) {
        Decoder().Destroy();
        HRESULT hr = Decoder().Load(stream);
        stream->Release();
        if (SUCCEEDED(hr)) attached = AttachDecoded();
    }
    ::GlobalFree(memory);
    return attached;
}
