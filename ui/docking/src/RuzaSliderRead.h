// Reading a slider record: the slider is made of the given class and, when
// its record does not read, goes again (with its window, if it made one).
#pragma once

#include "core/archive.h"
#include "core/exceptions.h"
#include "ui/docking/RuzaSlider.h"

inline CRuzaSlider* RuzaReadNewSlider(CArchive& ar, CRuntimeClass* sliderClass, BOOL defaultSlider, CWnd* site) {
    auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, sliderClass->CreateObject());
    if (slider == NULL)
        AfxThrowArchiveException(CArchiveException::badClass);
    slider->Init(defaultSlider, site);
    try {
        slider->Serialize(ar);
    } catch (...) {
        // A slider whose window exists deletes itself with it.
        if (slider->GetSafeHwnd() != NULL)
            slider->DestroyWindow();
        else
            delete slider;
        throw;
    }
    return slider;
}
