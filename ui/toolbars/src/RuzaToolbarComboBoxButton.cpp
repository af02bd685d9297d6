/*
 * Registers the button class for serialization with schema 1; a new button starts as not
 * standalone.
 */
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"

IMPLEMENT_SERIAL(CRuzaToolbarComboBoxButton, CRuzaToolbarButton, 1)

CRuzaToolbarComboBoxButton::CRuzaToolbarComboBoxButton() : m_bIsStandalone(FALSE) {
}
