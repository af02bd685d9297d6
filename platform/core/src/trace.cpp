#include "core/cstring.h"

#include <cstdio>
#include <cstdlib>

bool TavTraceEnabled() { return std::getenv("TAVIRO_TRACE") != nullptr; }

void TavTraceText(const std::wstring& text) {
    std::string bytes;
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    if (n > 0) {
        bytes.resize((size_t)n);
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), bytes.data(), n, nullptr, nullptr);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

void AfxTrace(LPCTSTR format, ...) {
    if (!TavTraceEnabled()) return;
    va_list ap;
    va_start(ap, format);
    std::wstring text = TavFmt::FormatWV(format, ap);
    va_end(ap);
    TavTraceText(text);
}
