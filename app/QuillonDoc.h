// The wizard's document: it holds nothing; the single-document template
// needs one.
#pragma once

#include "afx/afx.h"

class CQuillonDoc : public CDocument {
    DECLARE_DYNCREATE(CQuillonDoc)
public:
    CQuillonDoc() = default;
    BOOL OnNewDocument() override;

protected:
    DECLARE_MESSAGE_MAP()
};
