// Reads the references of a "/Kids" array from the bytes that follow the
// keyword.
#pragma once

#include "ParserInternal.h"

#include <vector>

namespace BrevantPdf {


// The text of a "/Kids" array as the bytes after the keyword give it: from
// the first "[" to the first "]" (without a "[", from the start), up to the
// first NUL; its references are read as the bytes come.
class KidsArrayReader {
public:
    KidsArrayReader() : m_tokenizer(m_kids) {}

    // False once the text has ended and more bytes change nothing.
    bool Feed(const BYTE* buffer, size_t n) {
        size_t from = 0;
        size_t i = 0;
        for (; i < n && !m_stop; ++i) {
            const BYTE c = buffer[i];
            if (c == 0) {
                m_stop = true;
            } else if (m_close) {
                if (c == '[') m_openAfter = m_stop = true;
            } else if (c == '[' && !m_openBefore) {
                m_openBefore = true;
                m_tokenizer.Reset();
                from = i + 1;
            } else if (c == ']') {
                m_tokenizer.Feed(buffer + from, i - from);
                m_tokenizer.Finish();
                m_close = true;
                if (m_openBefore) m_stop = true;
            }
        }
        if (!m_close) m_tokenizer.Feed(buffer + from, (m_stop ? i - 1 : n) - from);
        return !m_stop;
    }
    // The kids, when the array is whole.
    bool Complete() const { return m_close && !m_openAfter; }
    const std::vector<DWORD>& Kids() const { return m_kids; }

private:
    // Reads "number generation R" references from the bytes of an array.
    class KidsTokenizer {
    public:
        explicit KidsTokenizer(std::vector<DWORD>& kids) : m_kids(kids) {}

        void Feed(const BYTE* bytes, size_t n) {
            for (size_t i = 0; i < n; ++i) Byte(bytes[i]);
        }
        void Finish() { EndToken(); }
        void Reset() {
            m_kids.clear();
            m_length = 0;
            m_overlong = false;
            m_kind[0] = m_kind[1] = kOther;
        }

    private:
        static bool IsWhite(BYTE c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
        static bool IsDelimiter(BYTE c) {
            return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
                   c == '}' || c == '/' || c == '%';
        }

        void Byte(BYTE c) {
            if (IsWhite(c)) {
                EndToken();
            } else if (IsDelimiter(c)) {
                EndToken();
                Push(kOther, 0);
            } else if (m_length < sizeof(m_token)) {
                m_token[m_length++] = c;
            } else {
                m_overlong = true;
            }
        }

        void EndToken() {
            if (m_length == 0 && !m_overlong) return;
            if (m_overlong) {
                Push(kOther, 0);
            } else if (m_length == 1 && m_token[0] == 'R') {
                if (m_kind[0] == kInteger && m_kind[1] == kInteger) m_kids.push_back((DWORD)m_value[0]);
                Push(kOther, 0);
            } else {
                size_t i = 0;
                if (m_token[0] == '+' || m_token[0] == '-') i = 1;
                bool digits = i < m_length;
                for (size_t j = i; j < m_length; ++j)
                    if (m_token[j] < '0' || m_token[j] > '9') digits = false;
                if (digits)
                    Push(kInteger, ParseLong(m_token, (int)m_length));
                else
                    Push(kOther, 0);
            }
            m_length = 0;
            m_overlong = false;
        }

        enum Kind { kOther, kInteger };
        void Push(Kind kind, LONG value) {
            m_kind[0] = m_kind[1];
            m_value[0] = m_value[1];
            m_kind[1] = kind;
            m_value[1] = value;
        }

        std::vector<DWORD>& m_kids;
        BYTE m_token[24] = {};
        size_t m_length = 0;
        bool m_overlong = false;
        Kind m_kind[2] = {kOther, kOther};
        LONG m_value[2] = {0, 0};
    };

    std::vector<DWORD> m_kids;
    KidsTokenizer m_tokenizer;
    bool m_openBefore = false, m_close = false, m_openAfter = false, m_stop = false;
};

}  // namespace BrevantPdf
