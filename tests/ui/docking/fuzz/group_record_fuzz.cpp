// Fuzz target: bytes read as a docked group's record (a default slider, its
// container tree, its inner sliders and its bars) on a frame whose dock
// manager knows three bars. A read either succeeds, and the group is then
// laid out in a rectangle and written again, or throws an archive or file
// exception and leaves no window behind.
#include "afx/afx.h"
#include "core/archive.h"
#include "core/exceptions.h"
#include "core/file.h"
#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/frames/RuzaFrameWnd.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class FuzzGroupBar : public CRuzaDockingControlBar {
public:
    void SetMinSize(CSize size) { m_sizeMin = size; }
};

struct FuzzGroupSite {
    CRuzaFrameWnd* frame = new CRuzaFrameWnd;
    FuzzGroupBar bars[3];
    FuzzGroupSite() {
        if (!frame->Create(NULL, L"site", WS_POPUP, CRect(0, 0, 600, 400)))
            std::abort();
        for (int i = 0; i < 3; ++i) {
            if (!bars[i].Create(AfxRegisterWndClass(0), L"bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame,
                                (UINT)(1 + i)))
                std::abort();
            bars[i].SetMinSize(CSize(10 * i, 5 * i));
            frame->AddControlBar(&bars[i]);
        }
    }
    int ChildCount() const {
        int count = 0;
        for (HWND child = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); child != NULL;
             child = ::GetWindow(child, GW_HWNDNEXT))
            ++count;
        return count;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzGroupSite site;
    const int children = site.ChildCount();
    auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CRuzaSlider::SliderRuntimeClass->CreateObject());
    slider->Init(TRUE, site.frame);
    CMemFile file(const_cast<BYTE*>(data), (UINT)size);
    BOOL refused = FALSE;
    try {
        CArchive ar(&file, CArchive::load);
        slider->Serialize(ar);
    } catch (CException* e) {
        refused = TRUE;
        e->Delete();
    }
    if (!refused) {
        // A group read is laid out and written like any other.
        CRect area(0, 0, 300, 400);
        site.frame->ClientToScreen(area);
        HDWP hdwp = ::BeginDeferWindowPos(10);
        slider->RepositionBars(area, hdwp);
        ::EndDeferWindowPos(hdwp);
        // A record of a slider that is no default one has no group.
        if (CRuzaBarContainerManager* manager = slider->GetContainerManager())
            manager->GetRootContainer()->CalcRecentPercents();
        CMemFile out;
        try {
            CArchive ar(&out, CArchive::store);
            slider->Serialize(ar);
        } catch (CException* e) {
            e->Delete();
        }
    }
    if (slider->GetSafeHwnd() != NULL)
        slider->DestroyWindow();
    else
        delete slider;
    if (site.ChildCount() != children)
        std::abort();
    return 0;
}
