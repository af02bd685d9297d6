/*
 * Paints a progress bar in the ribbon look through a memory DC, in place of the platform's own
 * drawing. Paint and print requests meet in DoPaint, which takes range and position from the
 * control or, in marquee style, a private counter from 0 to 100. PBM_SETMARQUEE starts or stops
 * the timer that advances this counter. The erase and non-client handlers draw nothing, so
 * background and bar both come from DoPaint.
 */
#include "ui/controls/RuzaProgressCtrl.h"

#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/controls/RuzaProgressCtrlRibbonDraw.h"
#include "ui/foundation/RuzaDrawOnGlass.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaProgressCtrl, CProgressCtrl)

BEGIN_MESSAGE_MAP(CRuzaProgressCtrl, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_MESSAGE(PBM_SETMARQUEE, &CRuzaProgressCtrl::OnSetMarquee)
    ON_WM_TIMER()
    ON_WM_PRINTCLIENT()
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLAERO, &CRuzaProgressCtrl::OnSetControlAero)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaProgressCtrl::OnSetControlVMMode)
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kMarqueeTimerId = 1001;
constexpr UINT kMarqueeDefaultPeriod = 30;  // milliseconds, when none is given
constexpr int kMarqueeLast = 100;

}  // namespace

void CRuzaProgressCtrl::DoPaint(CDC* pDC) {
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    if (!vm->OnFillParentBarBackground(this, pDC, NULL)) GetGlobalData().DrawParentBackground(this, pDC, NULL);

    CRect client;
    GetClientRect(client);
    const DWORD style = GetStyle();
    const BOOL marquee = (style & PBS_MARQUEE) != 0;
    int lower = 0;
    int upper = kMarqueeLast;
    int pos = m_nMarqueePos;
    if (!marquee) {
        GetRange(lower, upper);
        pos = GetPos();
    }

    // Lives until the end of the method, so the glass setting covers the drawing of the bar.
    CRuzaDrawOnGlass glass(m_bOnGlass);
    RuzaDrawProgressAsRibbonBar(pDC, client, lower, upper, pos, (style & PBS_VERTICAL) != 0, marquee);
}

void CRuzaProgressCtrl::OnPaint() {
    CPaintDC dc(this);
    CRuzaMemDC memDC(dc, this);
    DoPaint(&memDC.GetDC());
}

BOOL CRuzaProgressCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

// The client area keeps the whole window: the control draws no border.
void CRuzaProgressCtrl::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {}

void CRuzaProgressCtrl::OnNcPaint() {}

LRESULT CRuzaProgressCtrl::OnSetMarquee(WPARAM wParam, LPARAM lParam) {
    if (wParam != 0)
        SetTimer(kMarqueeTimerId, lParam != 0 ? (UINT)lParam : kMarqueeDefaultPeriod, NULL);
    else
        KillTimer(kMarqueeTimerId);
    return Default();
}

void CRuzaProgressCtrl::OnTimer(UINT_PTR nIDEvent) {
    Default();
    // Default() has already passed the tick to the platform control; the counter follows its own
    // timer id.
    if (nIDEvent != kMarqueeTimerId) return;
    // Runs from 0 to 100 and restarts at 0: 101 ticks a round, about 3 seconds at 30 ms.
    m_nMarqueePos = m_nMarqueePos >= kMarqueeLast ? 0 : m_nMarqueePos + 1;
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CRuzaProgressCtrl::OnPrintClient(CDC* pDC, UINT nFlags) {
    // A request without PRF_CLIENT draws nothing, as there is no border to print.
    if (nFlags & PRF_CLIENT) {
        CRect client;
        GetClientRect(client);
        CRuzaMemDC memDC(*pDC, client);
        DoPaint(&memDC.GetDC());
    }
    return 0;
}

LRESULT CRuzaProgressCtrl::OnSetControlAero(WPARAM wParam, LPARAM) {
    m_bOnGlass = (BOOL)wParam;
    return 0;
}

LRESULT CRuzaProgressCtrl::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    m_bVisualManagerStyle = (BOOL)wParam;
    return 0;
}
