/*
 * Paints a progress control in ribbon style: a temporary ribbon element takes the range, position
 * and marquee mode and computes the filled part, then the visual manager draws it.
 */
#include "ui/controls/RuzaProgressCtrlRibbonDraw.h"

#include "ui/ribbon/RuzaRibbonProgressBar.h"
#include "ui/foundation/RuzaVisualManager.h"

void RuzaDrawProgressAsRibbonBar(CDC* pDC, const CRect& client, int lower, int upper, int pos, BOOL vertical,
                                 BOOL marquee) {
    CRuzaRibbonProgressBar bar(0, 0, 0, vertical);
    bar.SetRange(lower, upper);
    bar.SetPos(pos, FALSE);
    bar.SetInfiniteMode(marquee);
    CRect chunk;
    bar.GetProgressRect(client, chunk);
    CRuzaVisualManager::GetInstance()->OnDrawRibbonProgressBar(pDC, &bar, client, chunk, marquee);
}
