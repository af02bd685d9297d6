// Step 1: the keyword scan.
#include "ParserInternal.h"

#include <vector>

using namespace BrevantPdf;

void CBrevantPdfParser::ScanKeywords() {
    if (m_nSourceLength == 0) return;
    // The block and a tail of zeros: a keyword that does not fit before the
    // end of the final block meets a zero and does not match.
    std::vector<BYTE> block(kBlockSize + 16, 0);
    BYTE* buffer = block.data();
    DWORD blockStart = 0;
    int lastWritten = 0;
    for (;;) {
        if (blockStart > 0)
            ReportProgress((int)((ULONGLONG)blockStart * 100 / m_nSourceLength), lastWritten);
        if (StopRequested()) return;
        const UINT n = ReadSource(blockStart, buffer, kBlockSize);
        // A file that shrank under us has nothing more to give.
        if (n == 0) return;
        // Every byte of the final block is examined; the last 12 bytes of
        // any other block are examined as the first of the next.
        const bool final = (ULONGLONG)blockStart + n >= m_nSourceLength || n <= 12;
        if (final) memset(buffer + n, 0, 16);

        const RepairCallback callback = m_pfnCallback;
        const LPVOID user = m_pCallbackUser;
        const int limit = final ? (int)n : (int)n - 12;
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
        if (final) return;
        blockStart = blockStart + n - 12;
    }
}
