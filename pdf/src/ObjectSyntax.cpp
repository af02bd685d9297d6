// The syntax of one object's value: a reader that checks it and, asked to,
// writes it again well-formed.
#include "ObjectSyntax.h"

#include <cstring>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace BrevantPdf {

namespace {

// A word is a run of regular bytes that forms no number, such as "true", "R" or "obj". Junk can
// begin no value; where a value or key is due it is dropped and the value counts as unclean.
enum SyntaxKind {
    kSynEnd,
    kSynInteger,
    kSynReal,
    kSynName,
    kSynString,
    kSynHex,
    kSynDictOpen,
    kSynDictClose,
    kSynArrayOpen,
    kSynArrayClose,
    kSynWord,
    kSynJunk
};

// The fields at and length index the reader's bytes, so a token holds no text of its own, and
// setting the cursor back to at reads it again. A default token, of kind kSynEnd, also stands in
// for a value that was lost.
struct SyntaxToken {
    SyntaxKind kind = kSynEnd;
    int at = 0, length = 0;
    bool afterZeros = false;  // a run of NULs came before it
};

// What a byte is, looked up rather than compared: white space, a
// delimiter, a control byte (below the blank or 127) or a byte above 127.
enum : BYTE { kClassWhite = 1, kClassDelimiter = 2, kClassControl = 4, kClassHigh = 8 };
// A byte has one class at most, and 0 marks an ordinary byte such as a letter or digit. White
// space is tested first, so a tab (9) or line feed (10) is not counted among the control bytes.
struct ByteClasses {
    BYTE of[256];
    constexpr ByteClasses() : of() {
        for (int c = 0; c < 256; ++c) {
            BYTE k = 0;
            if (c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32)
                k = kClassWhite;
            else if (c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
                     c == '/' || c == '%')
                k = kClassDelimiter;
            else if (c < 33 || c == 127)
                k = kClassControl;
            else if (c > 127)
                k = kClassHigh;
            of[c] = k;
        }
    }
};
constexpr ByteClasses kByteClasses;
inline bool SynWhite(BYTE c) { return kByteClasses.of[c] == kClassWhite; }
// Control and high bytes count as regular: they do not split a name or word. Next judges from the
// classes met whether the whole token is junk.
inline bool SynRegular(BYTE c) { return (kByteClasses.of[c] & (kClassWhite | kClassDelimiter)) == 0; }
inline bool SynHexDigit(BYTE c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// 1 an integer, 2 a real number, 0 neither.
int NumberKind(const BYTE* b, int n) {
    int i = 0;
    if (i < n && (b[i] == '+' || b[i] == '-')) ++i;
    int digits = 0, dots = 0;
    for (; i < n; ++i) {
        if (b[i] >= '0' && b[i] <= '9')
            ++digits;
        else if (b[i] == '.')
            ++dots;
        else
            return 0;
    }
    // So "+7" gives 1, "-.5" and "4." give 2, and "+", "1.2.3", "1-2" and "1e5" give 0.
    if (digits == 0 || dots > 1) return 0;
    return dots == 0 ? 1 : 2;
}

typedef std::vector<std::pair<std::string, std::string>> SyntaxEntries;

// Stops at the first match, which is enough because a key is added only after it was erased or
// found missing, so the list holds it once.
void EraseKey(SyntaxEntries& entries, std::string_view key) {
    for (size_t e = 0; e < entries.size(); ++e)
        if (entries[e].first == key) {
            entries.erase(entries.begin() + (long)e);
            return;
        }
}

// Reads one value in a single pass over borrowed bytes, which must outlive the reader. ReadTop
// takes tokens from Next and hands them to Value, which recurses through Array and Dictionary.
// With out null the same path only checks and gathers facts; with out given it also appends the
// normalized text. m_clean starts true and, once cleared by any irregularity, stays false.
class SyntaxReader {
public:
    SyntaxReader(const BYTE* bytes, int n) : m_b(bytes), m_n(n) {}

    // Changes nothing but the cursor m_i, so a caller can look ahead by saving m_i and putting it
    // back. Each call moves at least one byte forward until the end, where it keeps giving
    // kSynEnd; the loops that wait for that kind rely on this.
    SyntaxToken Next() {
        SyntaxToken t;
        for (;;) {
            int zeros = 0;
            for (; m_i < m_n && SynWhite(m_b[m_i]); ++m_i) {
                // Any other white byte starts the count again: seven NULs, a blank and seven more
                // do not set the flag, eight in a row do. Once set, it stays set through the
                // blanks and comments that follow, up to the token.
                zeros = m_b[m_i] == 0 ? zeros + 1 : 0;
                if (zeros >= kZeroRun) t.afterZeros = true;
            }
            if (m_i < m_n && m_b[m_i] == '%') {
                while (m_i < m_n && m_b[m_i] != '\r' && m_b[m_i] != '\n') ++m_i;
                continue;
            }
            break;
        }
        t.at = m_i;
        if (m_i >= m_n) return t;
        const BYTE c = m_b[m_i];
        int j = m_i + 1;
        if (c == '/') {
            const BYTE seen = RegularRun(j);
            // Bytes above 127 are accepted in a name, unlike in a word; a control byte makes the
            // whole run junk. A lone "/" is a name of length 1.
            t.kind = (seen & kClassControl) != 0 ? kSynJunk : kSynName;
        } else if (c == '(') {
            // Balanced parentheses belong to the string, so "(a(b)c)" is one token. A backslash
            // skips the byte after it, so the escaped one in "(a\)b)" does not close it.
            int nesting = 1;
            for (; j < m_n && nesting > 0; ++j) {
                if (m_b[j] == '\\')
                    ++j;
                else if (m_b[j] == '(')
                    ++nesting;
                else if (m_b[j] == ')')
                    --nesting;
            }
            // A backslash as the last byte moves j one past the end; without this the token's
            // length would reach outside the bytes.
            if (j > m_n) j = m_n;
            t.kind = nesting == 0 ? kSynString : kSynJunk;
        } else if (c == '<' && j < m_n && m_b[j] == '<') {
            ++j;
            t.kind = kSynDictOpen;
        } else if (c == '<') {
            bool hex = true;
            while (j < m_n && m_b[j] != '>') {
                if (!SynHexDigit(m_b[j]) && !SynWhite(m_b[j])) hex = false;
                ++j;
            }
            // Without a ">" the token runs to the end of the bytes and is junk, even if it holds
            // nothing but hex digits.
            t.kind = hex && j < m_n ? kSynHex : kSynJunk;
            if (j < m_n) ++j;
        } else if (c == '>' && j < m_n && m_b[j] == '>') {
            ++j;
            t.kind = kSynDictClose;
        } else if (c == '[') {
            t.kind = kSynArrayOpen;
        } else if (c == ']') {
            t.kind = kSynArrayClose;
        } else if (SynRegular(c)) {
            const BYTE seen = RegularRun(j) | kByteClasses.of[c];
            const int number = NumberKind(m_b + m_i, j - m_i);
            t.kind = number == 1 ? kSynInteger : number == 2 ? kSynReal : kSynWord;
            // A number cannot contain such bytes, so only words need the check.
            if (t.kind == kSynWord && (seen & (kClassControl | kClassHigh)) != 0) t.kind = kSynJunk;
        } else {
            t.kind = kSynJunk;  // ')', '{', '}' or a lone '>'
        }
        t.length = j - m_i;
        m_i = j;
        return t;
    }

    // Reads the whole value; writes it again into out when out is given.
    void ReadTop(ObjectFacts* facts, std::string* out, const MendChanges& changes) {
        // Kept as members because the nested methods use them: Dictionary fills the facts and
        // applies the changes at depth 1 only.
        m_facts = facts;
        m_changes = changes;
        const SyntaxToken t = Next();
        if (t.kind == kSynEnd) {
            m_clean = false;
            if (facts) facts->empty = true;
            if (out) *out = "null";
            return;
        }
        if (facts && t.kind == kSynArrayOpen) facts->array = true;
        const bool whole = Value(t, 0, out);
        if (!whole) {
            // No value where one begins: the rest is read for one.
            m_clean = false;
            // Junk is counted here only if it starts with a regular byte, that is, a damaged word;
            // a stray delimiter such as ")" does not set the flag.
            if (facts && (t.kind == kSynWord || (t.kind == kSynJunk && SynRegular(m_b[t.at])))) facts->noValueFirst = true;
            for (SyntaxToken u = Next(); u.kind != kSynEnd; u = Next()) {
                if (out) out->clear();
                if (Value(u, 0, out)) break;
            }
            if (out && out->empty()) *out = "null";
        }
        // Bytes after the value: another object's header among them means
        // two objects run together.
        for (SyntaxToken u = Next(); u.kind != kSynEnd; u = Next()) {
            m_clean = false;
            if (whole && facts) facts->trailing = true;
            if (u.kind == kSynWord && Text(u) == "obj" && facts) facts->holdsHeader = true;
        }
    }

    // Moves j past the regular bytes from it: the classes met among them.
    BYTE RegularRun(int& j) const {
        BYTE seen = 0;
        for (; j < m_n; ++j) {
            const BYTE k = kByteClasses.of[m_b[j]];
            if ((k & (kClassWhite | kClassDelimiter)) != 0) break;
            seen |= k;
        }
        return seen;
    }

    bool Clean() const { return m_clean; }
    // NULs in a row that stand for lost bytes rather than white space.
    static const int kZeroRun = 8;

private:
    // A view into the reader's bytes, not a copy. The keys Dictionary compares are such views too.
    std::string_view Text(const SyntaxToken& t) const { return std::string_view((const char*)m_b + t.at, (size_t)t.length); }

    static const int kMaxDepth = 400;

    // Reads the value that begins with t; false (nothing read) when t begins
    // none.
    bool Value(const SyntaxToken& t, int depth, std::string* out) {
        switch (t.kind) {
        case kSynInteger: {
            // "N G R" is a reference.
            const int save = m_i;
            const SyntaxToken g = Next();
            if (g.kind == kSynInteger) {
                const SyntaxToken r = Next();
                if (r.kind == kSynWord && Text(r) == "R") {
                    // Nine digits at most keep the sum within a DWORD (999999999 fits). A longer
                    // or signed number is left out of the list, but the reference is still
                    // written.
                    if (m_references && t.length <= 9 && m_b[t.at] != '-' && m_b[t.at] != '+') {
                        DWORD number = 0;
                        for (int i = 0; i < t.length; ++i) number = number * 10 + (DWORD)(m_b[t.at + i] - '0');
                        m_references->push_back(number);
                    }
                    if (out) out->append(Text(t)).append(" ").append(Text(g)).append(" R");
                    return true;
                }
            }
            // No reference after all, so the tokens looked at are given back. In "1 2 3" the
            // cursor returns to just after "1", and "2" is then read as a value of its own.
            m_i = save;
            if (out) out->append(Text(t));
            return true;
        }
        case kSynReal:
        case kSynName:
        case kSynString:
        case kSynHex:
            if (out) out->append(Text(t));
            return true;
        case kSynWord: {
            const std::string_view w = Text(t);
            if (w == "true" || w == "false" || w == "null") {
                if (out) out->append(w);
                return true;
            }
            if (w == "obj" && m_facts) m_facts->holdsHeader = true;
            m_clean = false;
            return false;
        }
        case kSynDictOpen:
        case kSynArrayOpen:
            // Bounds the recursion through Array and Dictionary. The outermost value has depth 0,
            // so 400 nested levels are read and a container inside the 400th is written as "null".
            if (depth >= kMaxDepth) {
                SkipNested();
                if (out) out->append("null");
                return true;
            }
            if (t.kind == kSynDictOpen)
                Dictionary(depth + 1, out);
            else
                Array(depth + 1, out);
            return true;
        default:
            m_clean = false;
            return false;
        }
    }

    void SkipNested() {
        // Beyond the depth readers follow: the value is dropped whole.
        m_clean = false;
        int depth = 1;
        for (SyntaxToken t = Next(); t.kind != kSynEnd && depth > 0; t = Next()) {
            if (t.kind == kSynDictOpen || t.kind == kSynArrayOpen) ++depth;
            if (t.kind == kSynDictClose || t.kind == kSynArrayClose) --depth;
        }
    }

    void Array(int depth, std::string* out) {
        if (out) out->append("[");
        bool first = true;
        for (;;) {
            const SyntaxToken t = Next();
            if (t.kind == kSynEnd) {
                m_clean = false;
                break;
            }
            if (t.kind == kSynArrayClose) break;
            // An outermost array (depth 1) has nothing around it to take the token, so it reads on
            // instead of closing here.
            if ((t.kind == kSynDictClose || t.afterZeros) && depth > 1) {
                // A block of zeros took the array's end; or the dictionary
                // around the array closes: so does the array.
                m_clean = false;
                // The token goes back to the container around this one. A ">>" thus ends the
                // enclosing dictionary, and through several nested arrays it closes them one after
                // another.
                m_i = t.at;
                break;
            }
            // Remembers the length before the separating blank, so a token that is no value leaves
            // no trace: "[1 ) 2]" becomes "[1 2]".
            const size_t mark = out ? out->size() : 0;
            if (out && !first) out->append(" ");
            if (Value(t, depth, out)) {
                first = false;
            } else if (out) {
                out->resize(mark);
            }
        }
        if (out) {
            if (!out->empty() && out->back() == ' ') out->pop_back();
            out->append("]");
        }
    }

    // Gathers facts from one entry of the outermost dictionary; m_facts must be set. The text is
    // the value as written again, or null when it was not built. A lost value arrives as a kSynEnd
    // token.
    void NoteKey(std::string_view key, const SyntaxToken& value, const std::string* text, int keyAt, int valueEnd) {
        ObjectFacts& f = *m_facts;
        if (key != "/Length") f.onlyLength = false;
        if (key != "/Length" && key != "/Filter") f.onlyLengthAndFilter = false;
        if (key == "/Type") {
            f.hasType = true;
            if (value.kind == kSynName) {
                f.typePage = Text(value) == "/Page";
                f.typePages = Text(value) == "/Pages";
            }
        } else if (key == "/Subtype" || key == "/FT" || key == "/T") {
            f.fieldKeys = true;
        } else if (key == "/Parent") {
            f.hasParent = true;
        } else if (key == "/Kids") {
            f.hasKids = true;
        } else if (key == "/Filter") {
            // The text is already normalized, so "[ /FlateDecode ]" matches as well, whatever
            // white space or comments the source had.
            f.flateOnly = text != nullptr && (*text == "/FlateDecode" || *text == "[/FlateDecode]");
        } else if (key == "/DecodeParms") {
            f.decodeParms = true;
        } else if (key == "/Linearized") {
            f.linearized = true;
        } else if (key == "/MediaBox" || key == "/Resources") {
            f.pageKeys = true;
        } else if (key == "/Contents") {
            f.pageKeys = true;
            // Offsets into the bytes given to the reader, from the key's slash to just past the
            // value, so the entry can be located in the source.
            f.contentsAt = keyAt;
            f.contentsEnd = valueEnd;
            if (value.kind == kSynArrayOpen) {
                f.contents = ObjectFacts::kContentsArray;
                // "[4 0 R 6 0 R]" as written again: number, generation, "R".
                if (text != nullptr) {
                    const char* p = text->c_str();
                    while (*p != 0) {
                        char* after = nullptr;
                        if (*p >= '0' && *p <= '9') {
                            const unsigned long number = strtoul(p, &after, 10);
                            unsigned long generation = 0;
                            char* g = after;
                            if (*g == ' ' && g[1] >= '0' && g[1] <= '9') generation = strtoul(g + 1, &g, 10);
                            (void)generation;
                            // In "[4 5 0 R]" the 4 is followed by 5 but then by no "R", so the
                            // scan resumes right after the 4 and finds 5 0 R, which adds 5.
                            if (g != after && g[0] == ' ' && g[1] == 'R') {
                                f.contentsArray.push_back((DWORD)number);
                                p = g + 2;
                                continue;
                            }
                            p = after;
                            continue;
                        }
                        ++p;
                    }
                }
            } else if (value.kind == kSynInteger && text != nullptr && text->size() > 2 &&
                       text->compare(text->size() - 2, 2, " R") == 0) {
                // The ending " R" tells a reference from a plain integer, since both begin with an
                // integer token. For "12 0 R" the number read is 12.
                f.contents = ObjectFacts::kContentsReference;
                f.contentsNumber = (DWORD)strtoul(text->c_str(), nullptr, 10);
            } else {
                f.contents = ObjectFacts::kContentsOther;
            }
        }
    }

    void Dictionary(int depth, std::string* out) {
        const bool top = depth == 1;
        if (top && m_facts) m_facts->dictionary = true;
        SyntaxEntries entries;
        // Keys met so far: most dictionaries have few.
        std::string_view inlineKeys[16];
        std::unordered_set<std::string_view> moreKeys;
        size_t keyCount = 0;
        bool closed = false;
        for (;;) {
            const SyntaxToken t = Next();
            if (t.kind == kSynEnd) {
                m_clean = false;
                break;
            }
            if (t.kind == kSynDictClose) {
                closed = true;
                break;
            }
            if (t.kind != kSynName) {
                // No key: a value in its place is read and dropped, any
                // other token dropped.
                m_clean = false;
                if (t.kind == kSynDictOpen || t.kind == kSynArrayOpen) Value(t, depth, nullptr);
                continue;
            }
            const std::string_view key = Text(t);
            // A repeated key makes the value unclean. The first 16 keys are compared one by one
            // and later ones go through the set as well, so a repeat is found in either place.
            for (size_t k = 0; k < keyCount && k < 16; ++k)
                if (inlineKeys[k] == key) m_clean = false;
            if (keyCount < 16)
                inlineKeys[keyCount] = key;
            else if (!moreKeys.insert(key).second)
                m_clean = false;
            ++keyCount;
            SyntaxToken v = Next();
            std::string value;
            // Without out, text is built just for the two outermost entries whose facts depend on
            // it; other values are only checked.
            const bool wantText =
                out != nullptr || (top && m_facts && (key == "/Contents" || key == "/Filter"));
            bool lost = v.kind == kSynEnd || v.kind == kSynDictClose;
            if (!lost && !Value(v, depth, wantText ? &value : nullptr)) lost = true;
            if (lost) {
                // The key is kept with "null" as its value. In "<< /A >>" the ">>" was taken as
                // the value, so it must also close the dictionary here, or the loop would read on
                // into what follows.
                m_clean = false;
                value = "null";
                if (v.kind == kSynDictClose) closed = true;
            }
            if (top && m_facts) NoteKey(key, lost ? SyntaxToken() : v, wantText ? &value : nullptr, t.at, m_i);
            if (out) {
                // The last of repeated keys wins and takes the later place: "<< /A 1 /B 2 /A 3 >>"
                // becomes "<< /B 2 /A 3 >>".
                EraseKey(entries, key);
                entries.emplace_back(std::string(key), std::move(value));
            }
            if (closed) break;
        }
        if (!out) return;
        if (top) {
            auto drop = [&](const char* key) { EraseKey(entries, key); };
            // A negative length leaves the entry as it was read, while 0 is written like any other
            // length.
            if (m_changes.length >= 0) {
                drop("/Length");
                entries.emplace_back("/Length", std::to_string(m_changes.length));
            }
            if (!m_changes.pages.empty()) {
                drop("/Pages");
                entries.emplace_back("/Pages", m_changes.pages);
            }
            if (m_changes.dropContents) drop("/Contents");
            if (m_changes.typePage) {
                drop("/Type");
                entries.insert(entries.begin(), std::make_pair(std::string("/Type"), std::string("/Page")));
            }
            // Runs after the removals above, so a "/Contents" that was just dropped can be
            // supplied anew from this list. Of two additions with the same key the first one
            // stays.
            for (const auto& added : m_changes.addIfMissing) {
                bool present = false;
                for (const auto& e : entries) present = present || e.first == added.first;
                if (!present) entries.push_back(added);
            }
            // Copied after the changes, so the entries match the text written below.
            if (m_topEntries) *m_topEntries = entries;
        }
        out->append("<<");
        for (const auto& e : entries) out->append(" ").append(e.first).append(" ").append(e.second);
        out->append(" >>");
    }

    const BYTE* m_b;
    int m_n;
    int m_i = 0;
    bool m_clean = true;
    ObjectFacts* m_facts = nullptr;
    MendChanges m_changes;

public:
    // Filled with the entries of the value's own dictionary as written.
    SyntaxEntries* m_topEntries = nullptr;
    // Borrowed and may be null. Numbers are appended in the order met, from nested values too, and
    // repeats are kept.
    std::vector<DWORD>* m_references = nullptr;
};

}  // namespace

// Checks without writing anything. Facts from an earlier use are wiped first, while references are
// added to what the caller's list already holds.
void ReadObjectFacts(const BYTE* bytes, int n, ObjectFacts& facts, std::vector<DWORD>* references) {
    facts = ObjectFacts();
    SyntaxReader reader(bytes, n);
    reader.m_references = references;
    reader.ReadTop(&facts, nullptr, MendChanges());
    facts.clean = reader.Clean();
    facts.read = true;
}

// The result is never empty: bytes without any value give "null". The changes take effect only if
// the value is a dictionary.
std::string MendObjectValue(const BYTE* bytes, int n, const MendChanges& changes) {
    SyntaxReader reader(bytes, n);
    std::string out;
    ObjectFacts facts;
    reader.ReadTop(&facts, &out, changes);
    return out;
}

// The results stand in the order of the keys. A string stays empty if its key is missing, its
// value is "null" or the bytes hold no dictionary.
std::vector<std::string> ReadDictionaryValues(const BYTE* bytes, int n, const std::vector<const char*>& keys) {
    std::vector<std::string> values(keys.size());
    SyntaxEntries entries;
    SyntaxReader reader(bytes, n);
    reader.m_topEntries = &entries;
    // The text itself is not used, but it must be asked for: Dictionary returns before it fills
    // m_topEntries when out is null.
    std::string out;
    ObjectFacts facts;
    reader.ReadTop(&facts, &out, MendChanges());
    for (const auto& e : entries)
        for (size_t k = 0; k < keys.size(); ++k)
            if (e.first == keys[k] && e.second != "null") values[k] = e.second;
    return values;
}

}  // namespace BrevantPdf
