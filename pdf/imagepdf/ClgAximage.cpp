#include "pdf/ClgAximage.h"

#include "pdf/ImagePdfWriter.h"

DClgAximage::DClgAximage() : m_lstImagePaths(10) {}

DClgAximage::~DClgAximage() {
    m_ctlImage.ReleaseDispatch();
    m_lstImagePaths.RemoveAll();
    m_strContentLength.Empty();
}

BOOL DClgAximage::CreateImageControl() { return m_ctlImage.CreateControl(); }

void DClgAximage::WriteImageContent(CFile& file, BOOL bMeasure) {
    int width = (int)m_ctlImage.GetImageWidth();
    int height = (int)m_ctlImage.GetImageHeight();
    CString line;
    line.Format(_T("%d 0 0 %d %d %d cm"), width, height, 0, 0);
    if (bMeasure) {
        // The stream around the line: "/F0 10 Tf\n", "q\n", its own "\n",
        // "/ Do\n", "Q\n" and an empty line.
        m_strContentLength.Format(_T("%d"), line.GetLength() + 21);
    } else {
        WriteAnsiLine(file, line);
    }
}

void AddImagePath(DClgAximage* list, CString path, CString extra) { list->m_lstImagePaths.AddTail(path); }
