/*
 * A left button press on the value opens the item's URL through the shell; with an empty URL or
 * another mouse message nothing opens, yet TRUE is returned.
 */
#include "app/RuzaGridURLItemEx.h"

#include "core/process.h"
#include "user/user.h"

IMPLEMENT_DYNAMIC(CRuzaGridURLItemEx, CRuzaGridURLItem)

CRuzaGridURLItemEx::CRuzaGridURLItemEx(CString strText, CString strURL, DWORD_PTR dwData)
    : CRuzaGridURLItem(strText, strURL, dwData) {}

CRuzaGridURLItemEx::~CRuzaGridURLItemEx() = default;

BOOL CRuzaGridURLItemEx::OnClickValue(UINT uiMsg, CPoint point) {
    if (uiMsg == WM_LBUTTONDOWN && !GetURL().IsEmpty())
        ::ShellExecuteW(NULL, L"open", GetURL(), NULL, NULL, SW_SHOWNORMAL);
    return TRUE;
}
