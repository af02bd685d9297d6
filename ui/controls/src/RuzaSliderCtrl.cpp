#include "ui/controls/RuzaSliderCtrl.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRuzaSliderCtrl, CSliderCtrl)

CRect CRuzaSliderCtrl::GetSelectionRect() const {
    CRect rect(0, 0, 0, 0);
    if (GetSafeHwnd() == NULL || (GetStyle() & TBS_ENABLESELRANGE) == 0) {
        return rect;
    }
    auto* self = const_cast<CRuzaSliderCtrl*>(this);
    int low = 0, high = 0;
    self->GetRange(low, high);
    if (high <= low) {
        return rect;
    }
    const int start = std::clamp((int)self->SendMessage(TBM_GETSELSTART), low, high);
    const int end = std::clamp((int)self->SendMessage(TBM_GETSELEND), low, high);
    CRect channel;
    self->GetChannelRect(channel);
    const BOOL vertical = (GetStyle() & TBS_VERT) != 0;
    rect = channel;
    if (vertical) {
        rect.top = channel.top + (int)((long long)channel.Height() * (start - low) / (high - low));
        rect.bottom = channel.top + (int)((long long)channel.Height() * (end - low) / (high - low));
    } else {
        rect.left = channel.left + (int)((long long)channel.Width() * (start - low) / (high - low));
        rect.right = channel.left + (int)((long long)channel.Width() * (end - low) / (high - low));
    }
    return rect;
}
