/*
 * Blanks an accessibility record: empty texts, zero numbers and an empty rectangle, so no earlier
 * item's values remain.
 */
#include "ui/foundation/RuzaAccessibilityData.h"

void CRuzaAccessibilityData::Clear() {
    m_strAccName.Empty();
    m_strAccValue.Empty();
    m_strDescription.Empty();
    m_strAccKeys.Empty();
    m_strAccHelp.Empty();
    m_strAccDefAction.Empty();
    m_nAccHit = 0;
    m_nAccRole = 0;
    m_dwAccState = 0;
    m_rectAccLocation.SetRectEmpty();
    m_dwReserved1 = 0;
    m_dwReserved2 = 0;
}
