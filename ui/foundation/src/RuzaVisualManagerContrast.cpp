// The contrast of two colours and the colours moved until text reads on a
// back: colour maths of the look's interface that widgets use as well.
#include "ui/foundation/RuzaVisualManager.h"

#include "ui/foundation/RuzaDrawManager.h"

#include <algorithm>
#include <cmath>

// Weights the linearised channels into a luminance and compares the two. Equal colours give 1 and
// black on white gives (1 + 0.05) / (0 + 0.05) = 21; the order of the arguments does not matter.
double CRuzaVisualManager::ContrastRatio(COLORREF a, COLORREF b) {
    auto luminance = [](COLORREF clr) {
        auto channel = [](int v) {
            const double c = v / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(GetRValue(clr)) + 0.7152 * channel(GetGValue(clr)) + 0.0722 * channel(GetBValue(clr));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

COLORREF CRuzaVisualManager::WorseBack(COLORREF clr, COLORREF clrFrom, COLORREF clrTo) {
    // On a tie clrTo is returned.
    return ContrastRatio(clr, clrFrom) < ContrastRatio(clr, clrTo) ? clrFrom : clrTo;
}

double CRuzaVisualManager::ContrastOnGradient(COLORREF clr, COLORREF clrFrom, COLORREF clrTo) {
    return std::min(ContrastRatio(clr, clrFrom), ContrastRatio(clr, clrTo));
}

COLORREF CRuzaVisualManager::ReadableOn(COLORREF clrText, COLORREF clrBack, double ratio) {
    constexpr COLORREF kBlackText = RGB(0, 0, 0);
    constexpr COLORREF kWhiteText = RGB(255, 255, 255);
    // Text moves toward black or white, whichever contrasts more with the back.
    const COLORREF clrExtreme =
        ContrastRatio(kBlackText, clrBack) >= ContrastRatio(kWhiteText, clrBack) ? kBlackText : kWhiteText;
    return MovedApartFrom(clrText, clrExtreme, clrBack, ratio);
}

COLORREF CRuzaVisualManager::MovedApartFrom(COLORREF clr, COLORREF clrToward, COLORREF clrBack, double ratio) {
    constexpr int kSteps = 20;
    for (int step = 0; step < kSteps; ++step) {
        // The share runs from 0 to 95 in steps of 5, and the first mix that reaches the ratio is
        // taken. If none does, clrToward is returned without a check, so callers cannot rely on
        // the ratio being met.
        const COLORREF mixed = CRuzaDrawManager::MixColors(clrToward, clr, step * 100 / kSteps);
        if (ContrastRatio(mixed, clrBack) >= ratio) {
            return mixed;
        }
    }
    return clrToward;
}
