// The version the common-controls library answers, and the shell's
// allocator.
#include "controls/shell.h"

#include "core/module.h"

namespace {

HRESULT STDMETHODCALLTYPE ComCtlDllGetVersion(DLLVERSIONINFO* pdvi) {
    if (pdvi == nullptr || pdvi->cbSize != sizeof(DLLVERSIONINFO)) return E_INVALIDARG;
    pdvi->dwMajorVersion = 6;
    pdvi->dwMinorVersion = 0;
    pdvi->dwBuildNumber = 7601;
    pdvi->dwPlatformID = DLLVER_PLATFORM_NT;
    return S_OK;
}

// Callers find it with GetProcAddress(GetModuleHandle("COMCTL32"), "DllGetVersion").
struct RegisterExports {
    RegisterExports() { TavRegisterExport(L"comctl32.dll", "DllGetVersion", (void*)&ComCtlDllGetVersion); }
} g_registerExports;

}  // namespace

// Referenced by the library's link options, so that every program that
// links the controls has the export.
extern "C" const int TavComCtlVersionLinked = 1;

HRESULT SHGetMalloc(LPMALLOC* ppMalloc) {
    if (ppMalloc == nullptr) return E_INVALIDARG;
    return ::CoGetMalloc(1, ppMalloc);
}
