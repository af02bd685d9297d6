// The hidden host of the image component (dialog template 332), carrying the
// image list of the image-based writer.
#pragma once

#include "afx/afx.h"
#include "core/collections.h"
#include "core/cstring.h"
#include "core/file.h"
#include "pdf/imagepdf/Aximagectrl1.h"
#include "res/pdf.h"

class DClgAximage : public CDialog {
    DECLARE_DYNAMIC(DClgAximage)
public:
    DClgAximage();
    ~DClgAximage() override;

    enum { IDD = IDD_AXIMAGE };

    // Binds the component without the dialog: a component created by its
    // class identifier; FALSE when it is not registered.
    BOOL CreateImageControl();

    // Builds the drawing stream's transform line for the loaded image; with
    // bMeasure set writes nothing and stores the stream's length in
    // m_strContentLength, else writes the line (no line end).
    void WriteImageContent(CFile& file, BOOL bMeasure);

    CString m_strContentLength;
    CStringList m_lstImagePaths;
    CAximagectrl1 m_ctlImage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnButton1();
    DECLARE_MESSAGE_MAP()
};

// Appends a copy of the path to the list; the third text is ignored.
void AddImagePath(DClgAximage* list, CString path, CString extra);
