/*
 * Form view built from a dialog template given by ID or name.
 */
#include "ui/controls/RuzaFormView.h"

IMPLEMENT_DYNAMIC(CRuzaFormView, CFormView)

CRuzaFormView::CRuzaFormView(UINT templateId) : CFormView(templateId) {}

CRuzaFormView::CRuzaFormView(LPCTSTR templateName) : CFormView(templateName) {}
