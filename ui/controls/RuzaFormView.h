// A form view of the layer: a view whose window is a child dialog built
// from a template. The anchor layout follows its scroll position.
#pragma once

#include "afx/afx.h"

class CRuzaFormView : public CFormView {
    DECLARE_DYNAMIC(CRuzaFormView)
protected:
    explicit CRuzaFormView(UINT templateId);
    explicit CRuzaFormView(LPCTSTR templateName);

public:
    ~CRuzaFormView() override = default;
};
