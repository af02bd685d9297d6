/*
 * Connects the image component to the writer, either through the dialog's control or through a
 * component created without a window. WriteImageContent is called twice per page, first to measure
 * and then to write.
 */
#include "pdf/imagepdf/ClgAximage.h"

#include "pdf/imagepdf/ImagePdfWriter.h"

IMPLEMENT_DYNAMIC(DClgAximage, CDialog)

BEGIN_MESSAGE_MAP(DClgAximage, CDialog)
    ON_CONTROL(BN_CLICKED, IDC_AXIMAGE_BUTTON1, &DClgAximage::OnButton1)
END_MESSAGE_MAP()

DClgAximage::DClgAximage() : CDialog(IDD_AXIMAGE, nullptr), m_lstImagePaths(10) {}

DClgAximage::~DClgAximage() {
    // There is a window only when the dialog was created; CreateImageControl binds without one.
    if (m_ctlImage.m_hWnd != nullptr) m_ctlImage.DestroyWindow();
    m_ctlImage.ReleaseDispatch();
    m_lstImagePaths.RemoveAll();
    m_strContentLength.Empty();
}

void DClgAximage::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AXIMAGE1, m_ctlImage);
}

void DClgAximage::OnButton1() {}

BOOL DClgAximage::CreateImageControl() { return m_ctlImage.CreateControl(); }

void DClgAximage::WriteImageContent(CFile& file, BOOL bMeasure) {
    int width = (int)m_ctlImage.GetImageWidth();
    int height = (int)m_ctlImage.GetImageHeight();
    CString line;
    // A 640 by 480 image gives "640 0 0 480 0 0 cm", 18 characters, so the measured length is 39.
    line.Format(_T("%d 0 0 %d %d %d cm"), width, height, 0, 0);
    if (bMeasure) {
        // The stream around the line: "/F0 10 Tf\n", "q\n", its own "\n",
        // "/ Do\n", "Q\n" and an empty line.
        m_strContentLength.Format(_T("%d"), line.GetLength() + 21);
    } else {
        WriteAnsiLine(file, line);
    }
}

// Pages follow the order of these calls, as the writer walks from the head.
void AddImagePath(DClgAximage* list, CString path, CString extra) { list->m_lstImagePaths.AddTail(path); }
