// The image list of the image-based writer and its image component.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/file.h"
#include "pdf/Aximagectrl1.h"

#define IDD_AXIMAGE 332
#define IDC_AXIMAGE1 1012
#define IDC_AXIMAGE2 1013
#define IDC_AXIMAGE_BUTTON1 1006

class DClgAximage {
public:
    DClgAximage();
    ~DClgAximage();

    enum { IDD = IDD_AXIMAGE };

    // Creates the list's image component (control 1012); FALSE when the
    // component is not registered.
    BOOL CreateImageControl();

    // Builds the drawing stream's transform line for the loaded image; with
    // bMeasure set writes nothing and stores the stream's length in
    // m_strContentLength, else writes the line (no line end).
    void WriteImageContent(CFile& file, BOOL bMeasure);

    CString m_strContentLength;
    CStringList m_lstImagePaths;
    CAximagectrl1 m_ctlImage;
};

// Appends a copy of the path to the list; the third text is ignored.
void AddImagePath(DClgAximage* list, CString path, CString extra);
