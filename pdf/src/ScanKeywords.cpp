// Step 1: the keyword scan.
#include "ParserInternal.h"

using namespace BrevantPdf;

void CBrevantPdfParser::ScanKeywords() {
    if (m_nSourceLength == 0) return;
    BYTE* buffer = Buffer();
    DWORD blockStart = 0;
    int lastWritten = 0;
    for (;;) {
        if (blockStart > 0)
            ReportProgress((int)((ULONGLONG)blockStart * 100 / m_nSourceLength), lastWritten);
        if (StopRequested()) return;
        const UINT n = ReadSource(blockStart, buffer, kBlockSize);
        // A file that shrank under us has nothing more to give.
        if (n <= 12) return;

        const RepairCallback callback = m_pfnCallback;
        const LPVOID user = m_pCallbackUser;
        const int limit = (int)n - 12;
        for (int i = 0; i < limit; ++i) {
            if (callback != NULL && (BYTE)callback(user, 0) != 0) {
                m_bStopped = TRUE;
                break;
            }
            const BYTE* b = buffer + i;
            const DWORD pos = blockStart + (DWORD)i;
            switch (b[0]) {
            case 'e':
                if (memcmp(b, "endobj", 6) == 0) {
                    m_listEndobjEnd.AddTail(pos + 6);
                }
                break;
            case ' ':
                if (b[1] == 'o' && b[2] == 'b' && b[3] == 'j') {
                    m_listObjPos.AddTail(pos);
                }
                break;
            case '/':
                if (memcmp(b + 1, "Page", 4) == 0) {
                    if (b[5] == 's') {
                        m_listPagesPos.AddTail(pos);
                    } else {
                        m_listPagePos.AddTail(pos);
                    }
                } else if (memcmp(b + 1, "Catalog", 7) == 0) {
                    if (m_nCatalogKeyPos == 0) m_nCatalogKeyPos = pos;
                } else if (memcmp(b + 1, "Encrypt", 7) == 0) {
                    m_nEncryptPos = pos;
                } else if (b[1] == 'I' && b[2] == 'D' && (b[3] == '[' || b[3] == ' ')) {
                    m_nIdPos = pos;
                }
                break;
            default:
                break;
            }
        }
        if ((ULONGLONG)blockStart + n >= m_nSourceLength) return;
        blockStart = blockStart + n - 12;
    }
}
