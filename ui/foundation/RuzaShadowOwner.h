// A window that casts a drop shadow, as the shadow measures it: the layer's
// main frames (ui/frames) answer for the caption they draw. The shadow of
// any other window takes the window's own style.
#pragma once

#include "afx/afx.h"

class CRuzaShadowOwner {
public:
    // The shadow owner the window is; NULL for any other window.
    static const CRuzaShadowOwner* Of(const CWnd* wnd) { return dynamic_cast<const CRuzaShadowOwner*>(wnd); }

    // Whether the window is measured as if it had a caption: the layer
    // draws its caption, or a ribbon takes the caption's place.
    virtual BOOL IsShadowMeasuredWithCaption() const = 0;

protected:
    CRuzaShadowOwner() = default;
    ~CRuzaShadowOwner() = default;
};
