/*
 * A document without data of its own; CDocument does the work.
 */
#include "app/QuillonDoc.h"

IMPLEMENT_DYNCREATE(CQuillonDoc, CDocument)

BEGIN_MESSAGE_MAP(CQuillonDoc, CDocument)
END_MESSAGE_MAP()

BOOL CQuillonDoc::OnNewDocument() { return CDocument::OnNewDocument(); }
