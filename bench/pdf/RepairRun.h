// A repair set up as the wizard sets it up: an empty status item, an
// integer progress item at 0 and a new parser with the given callback.
// Shared by the engine's benchmarks, tests and fuzz target.
#pragma once

#include "pdf/BrevantPdfParser.h"
#include "ui/grid/RuzaGridItem.h"

#include <string>

namespace PdfGen {

// A path's bytes as a wide string, one character per byte.
inline CString Wide(const std::string& bytes) {
    CString out;
    for (unsigned char c : bytes) out += (wchar_t)c;
    return out;
}

inline VARIANT IntegerZero() {
    VARIANT zero;
    VariantInit(&zero);
    zero.vt = VT_I4;
    zero.lVal = 0;
    return zero;
}

class RepairRun {
public:
    RepairRun(RepairCallback callback, LPVOID user) : m_progress(IntegerZero()), m_parser(new CBrevantPdfParser) {
        m_parser->m_pfnCallback = callback;
        m_parser->m_pCallbackUser = user;
    }
    ~RepairRun() { delete m_parser; }
    RepairRun(const RepairRun&) = delete;
    RepairRun& operator=(const RepairRun&) = delete;

    BOOL operator()(const std::string& source, const std::string& target, CString& error) {
        return RepairFile(&m_status, m_parser, Wide(source), Wide(target), &m_progress, error);
    }

private:
    CRuzaGridItem m_status;
    CRuzaGridItem m_progress;
    CBrevantPdfParser* m_parser;
};

}  // namespace PdfGen
