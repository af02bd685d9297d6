// Fuzz target: the Office 2007 and 2010 looks' whole load over any style
// text: the STYLE element, every section reader (the 2010 RIBBON
// vocabulary included), the defaults between them, and the fixtures' images
// for renderers and strips named with the prefixes "T_" and "U_".
// Afterwards each look answers its queries and draws its separators.
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTagManager.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/looks/RuzaVisualManager2010.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include <cstddef>
#include <cstdint>

namespace {

template <class Look>
class FuzzLook : public Look {
public:
    void Load(const CString& text) {
        this->ResetStyle();
        CRuzaTagManager reader(text);
        this->LoadStyleText(reader);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536)
        return 0;
    static bool started = false;
    if (!started) {
        // Another look is the active one, so the fuzzed look is only read.
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
        CRuzaVisualManager::GetInstance();
        started = true;
    }
    // The bytes as the 8-bit text of a style resource.
    CString text;
    for (size_t i = 0; i < size; ++i)
        text += (TCHAR)data[i];
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    bitmap.CreateBitmap(32, 32, 1, 32, NULL);
    CBitmap* previous = dc.SelectObject(&bitmap);
    {
        FuzzLook<CRuzaVisualManager2007> look;
        look.Load(text);
        look.GetRibbonQuickAccessToolbarMargin();
        look.GetRibbonNormalTextColor(TRUE);
        look.GetDisabledTextColor();
        look.DrawStyleSeparator(&dc, CRect(0, 0, 32, 8), TRUE);
    }
    CRuzaVisualManager2007::CleanStyle();
    {
        FuzzLook<CRuzaVisualManager2010> look;
        look.Load(text);
        look.GetRibbonMinimizeButtonImageSize();
        look.DrawImageSeparator(&dc, CRect(0, 0, 32, 8), TRUE);
        look.OnDrawRibbonPanelSeparatorEx(&dc, CRect(0, 0, 2, 32));
    }
    dc.SelectObject(previous);
    // The prefix is class-wide: each input starts without one.
    CRuzaVisualManager2010::CleanStyle();
    GetGlobalData().UpdateSysColors();
    return 0;
}
