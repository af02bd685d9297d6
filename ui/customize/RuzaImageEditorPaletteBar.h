// The tool palette of the button image editor: rows of three tools; its
// rows are as tall as its buttons and the look adds no extra button size.
#pragma once

#include "ui/toolbars/RuzaToolBar.h"

class CRuzaImageEditorPaletteBar : public CRuzaToolBar {
public:
    CRuzaImageEditorPaletteBar() = default;

    int GetRowHeight() const override { return GetButtonSize().cy; }
    BOOL IsButtonExtraSizeAvailable() const override { return FALSE; }
};
