// The file dialog's filter that the document templates give.
#pragma once

#include "afx/app.h"

// The filter ('|'-separated, ending in "||"): "name|*.ext;*.ext2|" for the
// one template given, or else for each template of the application, that
// gives both a filter name and extensions; then allFiles (string
// AFX_IDS_ALLFILTER when null or empty) with "*.*". defExt, when given,
// gets the first extension without its point. Answers the number of
// template entries.
int TavDocTemplateFilter(CString& filter, CString* defExt, const CWinApp* app, const CDocTemplate* only,
                         LPCTSTR allFiles = nullptr);
