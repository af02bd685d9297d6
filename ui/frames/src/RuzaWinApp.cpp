/*
 * Gives CRuzaWinApp runtime type information and passes its name to CWinApp.
 */
#include "ui/frames/RuzaWinApp.h"

IMPLEMENT_DYNAMIC(CRuzaWinApp, CWinApp)

CRuzaWinApp::CRuzaWinApp(LPCTSTR lpszAppName) : CWinApp(lpszAppName) {}
