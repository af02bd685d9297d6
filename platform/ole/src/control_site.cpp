/*
 * Hosts in-process COM objects in windows whose class name is the text form of the object's CLSID.
 * TavRegisterControlSite records the name and registers the class, which must happen before such a
 * window is created. Creating the window then creates the object and keeps its IDispatch as a
 * window property until WM_NCDESTROY. TavGetControlDispatch fetches it by message.
 */
#include "ole/controlsite.h"

#include "core/guid.h"

#include <map>
#include <mutex>
#include <string>

namespace {

const wchar_t kProp[] = L"TavControlDispatch";

std::mutex g_lock;
std::map<std::wstring, CLSID> g_sites;  // class name -> class identifier

LRESULT CALLBACK SiteProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: {
        wchar_t name[64] = {};
        ::GetClassNameW(hWnd, name, 64);
        CLSID clsid;
        {
            std::lock_guard<std::mutex> g(g_lock);
            auto it = g_sites.find(name);
            // An unknown class name still yields a window, just without an object.
            if (it == g_sites.end()) break;
            clsid = it->second;
        }
        IDispatch* p = nullptr;
        if (SUCCEEDED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, (void**)&p)) && p)
            ::SetPropW(hWnd, kProp, (HANDLE)p);
        break;
    }
    case WM_NCDESTROY:
        if (auto* p = (IDispatch*)::RemovePropW(hWnd, kProp)) p->Release();
        break;
    case TAVM_GETCONTROLDISPATCH: {
        auto* p = (IDispatch*)::GetPropW(hWnd, kProp);
        // The caller receives its own reference and must release it; the property keeps the first
        // one.
        if (p) p->AddRef();
        return (LRESULT)p;
    }
    default:
        break;
    }
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

}  // namespace

BOOL TavRegisterControlSite(REFCLSID clsid) {
    wchar_t name[64] = {};
    ::StringFromGUID2(clsid, name, 64);
    {
        std::lock_guard<std::mutex> g(g_lock);
        g_sites[name] = clsid;
    }
    WNDCLASSW wc = {};
    // Registering the same CLSID again succeeds without a second class.
    if (::GetClassInfoW(nullptr, name, &wc)) return TRUE;
    wc.lpfnWndProc = SiteProc;
    wc.lpszClassName = name;
    wc.style = CS_GLOBALCLASS;
    return ::RegisterClassW(&wc) != 0;
}

IDispatch* TavGetControlDispatch(HWND hWnd) {
    if (!::IsWindow(hWnd)) return nullptr;
    return (IDispatch*)::SendMessageW(hWnd, TAVM_GETCONTROLDISPATCH, 0, 0);
}
