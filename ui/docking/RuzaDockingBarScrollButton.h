// A button that scrolls the tabs of a docking bar; drawn as a caption
// button.
#pragma once

#include "ui/docking/RuzaCaptionButton.h"

class CRuzaDockingBarScrollButton : public CRuzaCaptionButton {
    DECLARE_DYNAMIC(CRuzaDockingBarScrollButton)
public:
    CRuzaDockingBarScrollButton() = default;
    ~CRuzaDockingBarScrollButton() override = default;
};
