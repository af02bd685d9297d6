// Reading resource scripts: the preprocessor lines, the tokens, the
// statements, and the binary layouts of string tables, dialogs, menus,
// accelerators, toolbars and dialog-init data.
#include "rescomp.h"

#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

namespace rescomp {
namespace {

// ---------------------------------------------------------------- files
std::string dirOf(const std::string& path) {
    // Only forward slashes count as separators. "res/app.rc" gives "res", and a bare "app.rc"
    // gives "." so that the caller can still join a file name to it.
    size_t s = path.find_last_of('/');
    return s == std::string::npos ? std::string(".") : path.substr(0, s);
}

// Returns false only when the file cannot be opened. An empty file succeeds and leaves an empty
// buffer; whatever the buffer held before is replaced.
bool readBytes(const std::string& path, Bytes& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// Decides whether an included file gives only its directives (see run). The comparison is by
// suffix and case-sensitive, and the name must be longer than the suffix: "a.h" matches, ".h"
// alone does not.
bool isHeader(const std::string& path) {
    for (const char* ext : {".h", ".hh", ".hpp", ".hxx"}) {
        size_t n = std::char_traits<char>::length(ext);
        if (path.size() > n && path.compare(path.size() - n, n, ext) == 0) return true;
    }
    return false;
}

// Folds only A to Z, independent of the locale. UTF-8 bytes above 0x7F pass through unchanged.
std::string lowerAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c + 32);
    return s;
}

std::string upperAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = (char)(c - 32);
    return s;
}

// ---------------------------------------------------------------- tokens
struct Line {
    std::string text;
    std::string file;
    // For a statement continued with backslashes this is the number of its first physical line.
    int number;
};

enum class Tok { Ident, Number, String, Punct, End };

// The kind decides which fields mean something. A default token is End with no line, and where()
// then prints "?".
struct Token {
    Tok kind = Tok::End;
    std::string text;     // identifier or punctuation
    int64_t value = 0;    // number
    bool isLong = false;  // number with an L suffix
    std::u32string str;   // string contents
    // Not owned. It points into the vector the Lexer was given, so that vector must neither go
    // away nor move its elements while where() can still be called.
    const Line* line = nullptr;
    std::string where() const { return line ? line->file + ":" + std::to_string(line->number) : std::string("?"); }
};

// Being noreturn, it can end a function that has to return a value, as in primary, resId and
// nameValue.
[[noreturn]] void fail(const Token& t, const std::string& msg) { throw Error(t.where() + ": " + msg); }

class Lexer {
public:
    // Keeps a reference to the caller's lines, and the tokens point at them too. Pass a named
    // vector, not a temporary, if the tokens are used after the call.
    explicit Lexer(const std::vector<Line>& lines) : lines_(lines) {}

    // Turns all lines into one flat token list that ends in an End token, even for no input.
    // Parser::peek and Parser::next rely on that last token being there. Line ends produce no
    // token, so a statement may spread over several lines.
    std::vector<Token> all() {
        std::vector<Token> out;
        // Lives outside the line loop so that a block comment can run over several lines. Strings,
        // numbers and names have to end on their own line.
        bool inComment = false;
        for (const Line& l : lines_) {
            const std::string& s = l.text;
            size_t i = 0;
            while (i < s.size()) {
                if (inComment) {
                    size_t e = s.find("*/", i);
                    if (e == std::string::npos) {
                        i = s.size();
                    } else {
                        i = e + 2;
                        inComment = false;
                    }
                    continue;
                }
                char c = s[i];
                if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                    ++i;
                } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
                    break;
                } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
                    inComment = true;
                    i += 2;
                } else if (c == '"' || ((c == 'L' || c == 'l') && i + 1 < s.size() && s[i + 1] == '"')) {
                    // The L prefix makes no difference to the token. The third argument is the
                    // index of the opening quote, and i comes back just after the closing one. An
                    // L followed by something else is read as a name.
                    out.push_back(string(l, s, c == '"' ? i : i + 1, i));
                } else if (isdigit((unsigned char)c)) {
                    out.push_back(number(l, s, i));
                } else if (isalpha((unsigned char)c) || c == '_') {
                    Token t;
                    t.kind = Tok::Ident;
                    t.line = &l;
                    size_t b = i;
                    while (i < s.size() && (isalnum((unsigned char)s[i]) || s[i] == '_')) ++i;
                    t.text = s.substr(b, i - b);
                    out.push_back(t);
                } else {
                    Token t;
                    t.kind = Tok::Punct;
                    t.line = &l;
                    static const char* two[] = {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
                    // Two-character operators are tried first, otherwise "<<" would come out as
                    // two "<" tokens. At the last character of the line compare sees a shorter
                    // substring, which cannot equal a two-character operator.
                    for (const char* p : two)
                        if (s.compare(i, 2, p) == 0) t.text = p;
                    if (t.text.empty()) {
                        if (std::string(",|&+-*/~(){}!<>=%^").find(c) == std::string::npos) {
                            // An empty token that carries only the line, so that fail can print
                            // the position.
                            Token bad;
                            bad.line = &l;
                            fail(bad, std::string("unexpected character '") + c + "'");
                        }
                        t.text = std::string(1, c);
                    }
                    i += t.text.size();
                    out.push_back(t);
                }
            }
        }
        Token end;
        // Gives "END missing" and similar errors at the end of input the position of the last
        // line.
        end.line = lines_.empty() ? nullptr : &lines_.back();
        out.push_back(end);
        return out;
    }

private:
    // Reads a decimal or 0x number starting at i and leaves i after its suffix. Only 0x changes
    // the base: a plain leading zero does not, so 010 is ten.
    Token number(const Line& l, const std::string& s, size_t& i) {
        Token t;
        t.kind = Tok::Number;
        t.line = &l;
        size_t b = i;
        int base = 10;
        if (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
            base = 16;
            i += 2;
        }
        // Unsigned, so a number with too many digits wraps instead of overflowing a signed type.
        // 0xFFFFFFFF ends up as the positive value 4294967295, and the writers later cut it to the
        // width of the field.
        uint64_t v = 0;
        size_t digits = 0;
        while (i < s.size()) {
            char c = s[i];
            int d = isdigit((unsigned char)c) ? c - '0'
                    : (base == 16 && isxdigit((unsigned char)c)) ? (tolower((unsigned char)c) - 'a' + 10)
                                                                 : -1;
            if (d < 0) break;
            v = v * base + d;
            ++digits;
            ++i;
        }
        // Catches "0x" with nothing usable after it. In base 10 the caller has already seen a
        // digit.
        if (base == 16 && digits == 0) fail(t, "bad number " + s.substr(b, i - b));
        while (i < s.size() && (s[i] == 'L' || s[i] == 'l' || s[i] == 'U' || s[i] == 'u')) {
            // L decides the width in inlineData, four bytes instead of two. U is accepted and has
            // no effect.
            if (s[i] == 'L' || s[i] == 'l') t.isLong = true;
            ++i;
        }
        // Refuses "12ab" here, where it would otherwise fall apart into the number 12 and the name
        // ab.
        if (i < s.size() && (isalnum((unsigned char)s[i]) || s[i] == '_')) fail(t, "bad number");
        t.value = (int64_t)v;
        return t;
    }

    // A string literal: escapes, "" for a quote, UTF-8 source text.
    Token string(const Line& l, const std::string& s, size_t q, size_t& i) {
        Token t;
        t.kind = Tok::String;
        t.line = &l;
        // q is the quote and may be one past the token's start because of an L prefix.
        i = q + 1;
        std::string utf8;
        // Plain source bytes gather in utf8 and are decoded together, so a character of several
        // bytes is not split. The Error from decoding is replaced by one that names the file and
        // line.
        auto flush = [&] {
            try {
                t.str += fromUtf8(utf8);
            } catch (const Error&) {
                fail(t, "string is not UTF-8");
            }
            utf8.clear();
        };
        for (;;) {
            if (i >= s.size()) fail(t, "string not closed at the end of the line");
            char c = s[i];
            if (c == '"') {
                // A doubled quote stands for one quote and does not end the string: "a""b" has the
                // text a"b.
                if (i + 1 < s.size() && s[i + 1] == '"') {
                    utf8 += '"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            if (c != '\\') {
                utf8 += c;
                ++i;
                continue;
            }
            // Moves from the backslash to the escape letter, and e is then taken with i already
            // behind it. The numeric escapes go on reading at i.
            if (++i >= s.size()) fail(t, "string not closed at the end of the line");
            char e = s[i++];
            char32_t v;
            switch (e) {
            case 'n': v = U'\n'; break;
            case 't': v = U'\t'; break;
            case 'r': v = U'\r'; break;
            case 'a': v = 7; break;
            case 'b': v = 8; break;
            case 'f': v = 12; break;
            case 'v': v = 11; break;
            case '\\': v = U'\\'; break;
            case '"': v = U'"'; break;
            case '\'': v = U'\''; break;
            // Takes at most four hex digits, and as many as it can get. "\x41BCD" yields U+41BC
            // followed by the letter D, so a short code before a hex-like letter needs leading
            // zeros: "\x0041B" is "AB".
            case 'x': {
                v = 0;
                int n = 0;
                while (n < 4 && i < s.size() && isxdigit((unsigned char)s[i])) {
                    char h = s[i++];
                    v = v * 16 + (char32_t)(isdigit((unsigned char)h) ? h - '0' : tolower((unsigned char)h) - 'a' + 10);
                    ++n;
                }
                if (!n) fail(t, "\\x without hex digits");
                break;
            }
            default:
                // Up to three octal digits, the first already in e. "\101" runs 1, then 1*8+0 = 8,
                // then 8*8+1 = 65, the letter A.
                if (e >= '0' && e <= '7') {
                    v = (char32_t)(e - '0');
                    for (int n = 0; n < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++n) v = v * 8 + (s[i++] - '0');
                    break;
                }
                fail(t, std::string("unknown escape \\") + e);
            }
            // The bytes before the escape must go in first to keep the text in order. The escape
            // is a code point and bypasses the UTF-8 decoding.
            flush();
            t.str += v;
        }
        flush();
        return t;
    }

    const std::vector<Line>& lines_;
};

// ---------------------------------------------------------------- preprocessor
class Preprocessor {
public:
    // Keeps references to all its arguments, so they must outlive it. The table of defines is
    // shared by all files and scripts run through this object. evalCondition has to be set before
    // run meets an #if.
    Preprocessor(const Options& o, std::map<std::string, std::string>& defines, std::vector<std::string>& deps,
                 std::vector<std::unique_ptr<Line>>& store)
        : opt_(o), defines_(defines), deps_(deps), store_(store) {}

    // Processes one file and, by calling itself, what it includes. Lines to be parsed are appended
    // to out in reading order. With wantText false the directives still take effect but the other
    // lines are dropped; that is how headers give their defines without their C++ code.
    void run(const std::string& path, bool wantText, std::vector<const Line*>& out, int depth = 0) {
        // The script itself is depth 0, so 32 levels of includes below it are accepted. This is
        // what stops a file that includes itself without a guard.
        if (depth > 32) throw Error(path + ": includes nested too deeply");
        std::ifstream f(path);
        if (!f) throw Error("cannot read " + path);
        // Recorded once the file is open, and again each time it is included, so the list may hold
        // duplicates.
        deps_.push_back(path);
        std::vector<std::pair<std::string, int>> lines;
        std::string l, joined;
        int n = 0, start = 0;
        while (std::getline(f, l)) {
            ++n;
            // Has to come before the test for a backslash, or a continued line in a file with CRLF
            // ends would not be recognized.
            if (!l.empty() && l.back() == '\r') l.pop_back();
            if (n == 1 && l.compare(0, 3, "\xEF\xBB\xBF") == 0) l.erase(0, 3);  // UTF-8 byte order mark
            if (joined.empty()) start = n;
            if (!l.empty() && l.back() == '\\') {
                joined += l.substr(0, l.size() - 1);
                continue;
            }
            lines.push_back({joined + l, start});
            joined.clear();
        }
        // A file whose last line ends in a backslash still hands over the text gathered so far.
        if (!joined.empty()) lines.push_back({joined, start});

        struct Cond {
            // active: lines of the current branch count. taken: some branch of this #if has
            // already been chosen, so later ones stay off. parent: the code around the #if was
            // active.
            bool active, taken, parent;
        };
        std::vector<Cond> conds;
        // Looking at the innermost entry is enough, because active is set only when parent is
        // true.
        auto active = [&] { return conds.empty() || conds.back().active; };
        for (auto& [text, number] : lines) {
            size_t p = text.find_first_not_of(" \t");
            if (p == std::string::npos || text[p] != '#') {
                if (active() && wantText) {
                    // Each line gets its own heap object, so the pointers in out remain valid
                    // while store_ grows.
                    store_.push_back(std::make_unique<Line>(Line{text, path, number}));
                    out.push_back(store_.back().get());
                }
                continue;
            }
            // Comments are removed only from directive lines; the Lexer deals with those in other
            // lines.
            Line here{stripComments(text.substr(p + 1)), path, number};
            // Extraction skips blanks, so "#  define" works like "#define".
            std::istringstream in(here.text);
            std::string word;
            in >> word;
            std::string rest;
            std::getline(in, rest);
            rest = trim(rest);
            if (word == "ifdef" || word == "ifndef") {
                bool parent = active();
                bool v = defined(firstWord(rest)) == (word == "ifdef");
                // An entry is pushed even inside a skipped region, so that the matching #endif has
                // something to pop.
                conds.push_back({parent && v, v, parent});
            } else if (word == "if") {
                bool parent = active();
                // The parent test comes first so that a condition in skipped code is not
                // evaluated; it might hold text that does not parse.
                bool v = parent && evalCondition(rest, here);
                conds.push_back({parent && v, v, parent});
            } else if (word == "elif") {
                if (conds.empty()) throw Error(where(here) + "#elif without #if");
                Cond& c = conds.back();
                // Evaluated only while no earlier branch was chosen. For "#if 0, #elif 1, #elif 1"
                // the first #elif finds taken false and becomes active; the second finds it true
                // and stays off.
                bool v = !c.taken && c.parent && evalCondition(rest, here);
                c.active = c.parent && v;
                c.taken = c.taken || v;
            } else if (word == "else") {
                if (conds.empty()) throw Error(where(here) + "#else without #if");
                Cond& c = conds.back();
                c.active = c.parent && !c.taken;
                // Marks the block as decided, which turns off an #elif that comes after the #else.
                c.taken = true;
            } else if (word == "endif") {
                if (conds.empty()) throw Error(where(here) + "#endif without #if");
                conds.pop_back();
            } else if (!active()) {
                // The conditional directives are handled above this test because nesting has to be
                // followed in skipped code too. The ones below act in active code only.
                continue;
            } else if (word == "define") {
                size_t e = 0;
                while (e < rest.size() && (isalnum((unsigned char)rest[e]) || rest[e] == '_')) ++e;
                std::string name = rest.substr(0, e);
                if (name.empty()) throw Error(where(here) + "#define without a name");
                if (e < rest.size() && rest[e] == '(') continue;  // function-like: not for resources
                // The value is kept as text and parsed when it is used, so "#define B A + 1" may
                // come before the line that defines A. An empty text is allowed and satisfies
                // #ifdef.
                defines_[name] = trim(rest.substr(e));
            } else if (word == "undef") {
                defines_.erase(firstWord(rest));
            } else if (word == "include") {
                if (rest.size() < 2 || !((rest[0] == '"' && rest.find('"', 1) != std::string::npos) ||
                                         (rest[0] == '<' && rest.find('>') != std::string::npos)))
                    throw Error(where(here) + "bad #include");
                // The count is the index of the closing mark less one for the opening mark. For
                // "res/a.h" in quotes the closing quote is at index 8, which leaves the 7
                // characters of the name.
                std::string name = rest.substr(1, rest.find(rest[0] == '"' ? '"' : '>', 1) - 1);
                // Both forms, quotes and angle brackets, search the directory of the including
                // file first.
                std::string found = locate(name, dirOf(path));
                if (found.empty() && rest[0] == '<') continue;  // a system header: its constants are built in
                if (found.empty()) throw Error(where(here) + "cannot find " + name);
                // Once a header is entered wantText stays false for whatever it includes in turn,
                // whatever the extension.
                run(found, wantText && !isHeader(found), out, depth + 1);
            } else if (word == "error") {
                throw Error(where(here) + "#error " + rest);
            }
            // #pragma, #line and the rest: nothing to do.
        }
        // The stack belongs to this call, so an #if has to be closed in the file that opened it.
        if (!conds.empty()) throw Error(path + ": #if without #endif");
    }

    // Tries fromDir and then the include directories in their given order, and returns the first
    // path that opens, or an empty string. A name starting with a slash is tried as it is. The
    // parser uses the same search for images and data files.
    std::string locate(const std::string& name, const std::string& fromDir) const {
        std::vector<std::string> dirs{fromDir};
        dirs.insert(dirs.end(), opt_.includeDirs.begin(), opt_.includeDirs.end());
        if (!name.empty() && name[0] == '/') dirs = {""};
        for (const auto& d : dirs) {
            std::string p = d.empty() ? name : d + "/" + name;
            std::ifstream f(p);
            if (f) return p;
        }
        return {};
    }

    // Set by compileScripts. It is a callback because evaluating needs the Parser, which is
    // defined further down and itself takes a Preprocessor.
    std::function<bool(const std::string&, const Line&)> evalCondition;

private:
    static std::string where(const Line& l) { return l.file + ":" + std::to_string(l.number) + ": "; }
    static std::string trim(const std::string& s) {
        size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
        return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    }
    static std::string firstWord(const std::string& s) {
        std::istringstream in(s);
        std::string w;
        in >> w;
        return w;
    }
    // Quotes are tracked so that a "//" inside a quoted path stays. A block comment becomes one
    // space, which keeps the words on either side apart. A comment that is not closed on the line
    // drops the rest of it.
    static std::string stripComments(const std::string& s) {
        std::string out;
        bool inString = false;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '"') inString = !inString;
            if (!inString && s.compare(i, 2, "//") == 0) break;
            if (!inString && s.compare(i, 2, "/*") == 0) {
                size_t e = s.find("*/", i + 2);
                if (e == std::string::npos) break;
                // Points at the slash of the closing mark; the loop's own increment then moves
                // past it.
                i = e + 1;
                out += ' ';
                continue;
            }
            out += s[i];
        }
        return out;
    }
    // The platform's built-in constants count as defined, so an #ifndef around one of their names
    // is skipped.
    bool defined(const std::string& n) const { return defines_.count(n) || builtinConstants().count(n); }

    const Options& opt_;
    std::map<std::string, std::string>& defines_;
    std::vector<std::string>& deps_;
    std::vector<std::unique_ptr<Line>>& store_;
};

// ---------------------------------------------------------------- expressions
class Parser;

// Windows-1252, the ANSI code page, for dialog-init strings.
bool toAnsi(const std::u32string& s, Bytes& out) {
    // Entry k is the code point of byte 0x80 + k, and 0 marks a byte without a character. U+20AC
    // is entry 0 and becomes 0x80; U+201C is entry 19 and becomes 0x93.
    static const char32_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (char32_t c : s) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back((uint8_t)c);
            continue;
        }
        int k = 0;
        while (k < 32 && (high[k] != c || c == 0)) ++k;
        // A character outside the code page ends the conversion. The bytes of the characters
        // before it are already in out by then.
        if (k == 32) return false;
        out.push_back((uint8_t)(0x80 + k));
    }
    return true;
}

// Menus are read into a tree first and written afterwards, because an item carries a flag saying
// whether it is the last of its level. children is filled for popups only.
struct MenuItem {
    bool popup = false;
    std::u32string text;
    int64_t id = 0;
    uint32_t type = 0;  // flags of MENU, type of MENUEX
    uint32_t state = 0;
    uint32_t helpId = 0;
    std::vector<MenuItem> children;
};

// Collected before anything is written, since the dialog header holds the number of controls. cls
// is an id for the predefined window classes and a name for others.
struct Control {
    uint32_t style = 0, exStyle = 0, helpId = 0;
    int64_t x = 0, y = 0, cx = 0, cy = 0, id = 0;
    ResId cls;
    ResId text;
};

// Recursive descent over a finished token list. Short-lived instances also evaluate #if conditions
// and the text of defines. Errors are thrown, so there is no recovery after one.
class Parser {
public:
    Parser(std::vector<Token> toks, const std::map<std::string, std::string>& defines, const Preprocessor& pre,
           std::vector<std::string>& deps, std::vector<std::unique_ptr<Line>>& store)
        : t_(std::move(toks)), defines_(defines), pre_(pre), deps_(deps), store_(store) {}

    // Statements add their resources in script order and the string tables follow at the end,
    // since one block may gather strings from several STRINGTABLE statements. out_ is moved out,
    // so call this once for each parser.
    std::vector<Resource> run() {
        while (peek().kind != Tok::End) statement();
        // String tables: blocks of 16 counted strings.
        for (auto& [key, block] : strings_) {
            Writer w;
            for (auto& s : block) {
                std::u16string u = s ? toUtf16(*s) : std::u16string();
                // The length counts UTF-16 units and no terminator is written. An id without a
                // string gets length 0, which keeps the sixteen entries in their places.
                w.u16((uint32_t)u.size());
                for (char16_t c : u) w.u16(c);
            }
            Resource r;
            r.type = idOf(6);
            r.name = idOf(key.second);
            r.language = key.first;
            r.data = w.bytes;
            r.where = stringWhere_[key];
            out_.push_back(std::move(r));
        }
        return std::move(out_);
    }

    // Value of an expression on its own (for #if).
    int64_t evaluate() {
        int64_t v = expr();
        if (peek().kind != Tok::End) fail(peek(), "unexpected '" + describe(peek()) + "'");
        return v;
    }
    bool conditionMode = false;  // `defined` allowed, unknown names are 0

private:
    // Keeps only the low 16 bits. Range checks are up to the callers.
    static ResId idOf(uint32_t v) {
        ResId r;
        r.isId = true;
        r.id = (uint16_t)v;
        return r;
    }
    // Upper-cases the name because ResId compares names exactly; "main" and "MAIN" thus become the
    // same resource name.
    static ResId nameOf(const std::u32string& s) {
        ResId r;
        r.isId = false;
        r.name = upper(s);
        return r;
    }
    static std::string describe(const Token& t) {
        switch (t.kind) {
        case Tok::Ident:
        case Tok::Punct: return t.text;
        case Tok::Number: return std::to_string(t.value);
        case Tok::String: return "\"" + toUtf8(t.str) + "\"";
        default: return "end of input";
        }
    }

    // Looking beyond the end gives the End token.
    const Token& peek(size_t k = 0) const { return t_[std::min(p_ + k, t_.size() - 1)]; }
    // Stays on End once it is reached, so a loop that reads until END has to test for it or it
    // would spin. The reference remains usable after further calls, since t_ does not change
    // during parsing.
    const Token& next() {
        const Token& t = t_[p_];
        if (p_ + 1 < t_.size()) ++p_;
        return t;
    }
    // Keywords match in any letter case; kw has to be given in capitals.
    bool isKw(const Token& t, const char* kw) const { return t.kind == Tok::Ident && upperAscii(t.text) == kw; }
    bool acceptKw(const char* kw) {
        if (!isKw(peek(), kw)) return false;
        next();
        return true;
    }
    bool isPunct(const Token& t, const char* p) const { return t.kind == Tok::Punct && t.text == p; }
    bool accept(const char* p) {
        if (!isPunct(peek(), p)) return false;
        next();
        return true;
    }
    void expect(const char* p) {
        if (!accept(p)) fail(peek(), std::string("expected '") + p + "' before '" + describe(peek()) + "'");
    }
    // BEGIN and a brace are interchangeable, and acceptEnd takes either closing form whichever one
    // opened the block.
    void expectBegin() {
        if (!acceptKw("BEGIN") && !accept("{")) fail(peek(), "expected BEGIN before '" + describe(peek()) + "'");
    }
    bool acceptEnd() { return acceptKw("END") || accept("}"); }
    const Token& expectString() {
        if (peek().kind != Tok::String) fail(peek(), "expected a string before '" + describe(peek()) + "'");
        return next();
    }
    void skipMemoryFlags() {
        static const char* flags[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                      "PURE",    "IMPURE",     "SHARED", "NONSHARED"};
        // Goes round again after a pass that found a flag, so the flags may come in any order and
        // number. They have no influence on the output.
        for (bool again = true; again;) {
            again = false;
            for (const char* f : flags)
                if (acceptKw(f)) again = true;
        }
    }

    bool known(const std::string& name) const { return defines_.count(name) || builtinConstants().count(name); }

    // The value of a name: a #define (evaluated), else a constant of the platform.
    int64_t nameValue(const Token& t) {
        // A define hides a built-in constant of the same name. Its text is evaluated as an
        // expression of its own, as if in parentheses: with "#define A 1+2", A*3 gives 9.
        auto d = defines_.find(t.text);
        if (d != defines_.end()) {
            // The count is handed on to the nested parser, so "#define A A" climbs to 65 and ends
            // in this error instead of exhausting the stack.
            if (++depth_ > 64) fail(t, "definition of " + t.text + " refers to itself");
            std::vector<Line> one{Line{d->second, t.line ? t.line->file : "", t.line ? t.line->number : 0}};
            Lexer lx(one);
            std::vector<Token> toks = lx.all();
            // An error inside the definition is reported at the place where the name is used.
            for (auto& k : toks) k.line = t.line;
            // Only the End token is left, which means the define has no text, as with an include
            // guard.
            if (toks.size() == 1) fail(t, t.text + " has no value");
            Parser sub(toks, defines_, pre_, deps_, store_);
            sub.depth_ = depth_;
            sub.conditionMode = conditionMode;
            int64_t v = sub.evaluate();
            --depth_;
            return v;
        }
        auto b = builtinConstants().find(t.text);
        if (b != builtinConstants().end()) return b->second;
        if (conditionMode) return 0;
        fail(t, "unknown name " + t.text);
    }

    int64_t primary() {
        // Takes the token before testing it. The reference keeps the name and position for the
        // errors and for nameValue.
        const Token& t = next();
        if (t.kind == Tok::Number) return t.value;
        if (isPunct(t, "(")) {
            int64_t v = expr();
            expect(")");
            return v;
        }
        if (t.kind == Tok::Ident) {
            // Works with or without parentheses. The name after it is only looked up, not
            // evaluated, so a define without a value may be asked about.
            if (conditionMode && t.text == "defined") {
                bool paren = accept("(");
                const Token& n = next();
                if (n.kind != Tok::Ident) fail(n, "defined needs a name");
                if (paren) expect(")");
                return known(n.text) ? 1 : 0;
            }
            return nameValue(t);
        }
        fail(t, "expected a value before '" + describe(t) + "'");
    }
    int64_t unary() {
        // Calls itself for the operand, so prefix operators stack: "-~1" is -(-2), which is 2.
        if (accept("-")) return -unary();
        if (accept("+")) return unary();
        if (accept("~")) return ~unary();
        if (accept("!")) return !unary();
        return primary();
    }
    int64_t mul() {
        int64_t v = unary();
        for (;;) {
            if (accept("*")) v *= unary();
            else if (isPunct(peek(), "/") || isPunct(peek(), "%")) {
                bool div = next().text == "/";
                // Kept before the operand is parsed, so that the division error points at the
                // divisor.
                const Token& at = peek();
                int64_t d = unary();
                if (!d) fail(at, "division by zero");
                v = div ? v / d : v % d;
            } else return v;
        }
    }
    int64_t add() {
        int64_t v = mul();
        for (;;) {
            if (accept("+")) v += mul();
            else if (accept("-")) v -= mul();
            else return v;
        }
    }
    int64_t shift() {
        int64_t v = add();
        for (;;) {
            // The count is reduced to 0..63, as shifting a 64-bit value any further is undefined.
            // The left shift goes through an unsigned type so that negative values are allowed.
            if (accept("<<")) v = (int64_t)((uint64_t)v << (add() & 63));
            else if (accept(">>")) v >>= (add() & 63);
            else return v;
        }
    }
    int64_t compare() {
        int64_t v = shift();
        for (;;) {
            if (accept("<")) v = v < shift();
            else if (accept(">")) v = v > shift();
            else if (accept("<=")) v = v <= shift();
            else if (accept(">=")) v = v >= shift();
            else if (accept("==")) v = v == shift();
            else if (accept("!=")) v = v != shift();
            else return v;
        }
    }
    int64_t bitAnd() {
        int64_t v = compare();
        while (accept("&")) v &= compare();
        return v;
    }
    int64_t bitXor() {
        int64_t v = bitAnd();
        while (accept("^")) v ^= bitAnd();
        return v;
    }
    int64_t bitOr() {
        int64_t v = bitXor();
        while (accept("|")) v |= bitXor();
        return v;
    }
    int64_t logical() {
        int64_t v = bitOr();
        for (;;) {
            // The right side is called first on purpose. With v in front, a false v would
            // short-circuit, bitOr would not run and its tokens would be left unread.
            if (accept("&&")) v = bitOr() && v;
            else if (accept("||")) v = bitOr() || v;
            else return v;
        }
    }
    int64_t expr() { return logical(); }

    // Styles: terms joined by | (or +), where "NOT x" clears the bits of x
    // from what came before, starting from the statement's default.
    uint32_t style(uint32_t base) {
        // Starts from base and works term by term, and NOT covers one term only. From 0x50810000,
        // "NOT 0x00010000 | 0x4" goes to 0x50800000 and then 0x50800004.
        uint64_t v = base;
        do {
            bool clear = acceptKw("NOT");
            // Parses at the level just below "|", which leaves each "|" to this loop. A full
            // expression would swallow the terms after it, including a NOT it does not know.
            uint64_t term = (uint64_t)bitXor();
            v = clear ? (v & ~term) : (v | term);
        } while (accept("|") || accept("+"));
        return (uint32_t)v;
    }

    // A resource name or type: a number, a defined name, or a string.
    ResId resId() {
        // Reads exactly one token, not an expression.
        const Token& t = next();
        if (t.kind == Tok::Number) return idOf((uint32_t)t.value);
        if (t.kind == Tok::String) return nameOf(t.str);
        if (t.kind == Tok::Ident) {
            // The same spelling can mean two things: a name with a value becomes its id, and one
            // without becomes a string name. Leaving out the header with the defines therefore
            // changes ids into names without an error.
            if (known(t.text)) {
                int64_t v = nameValue(t);
                if (v < 0 || v > 0xFFFF) fail(t, t.text + " is not a 16-bit id");
                return idOf((uint32_t)v);
            }
            return nameOf(fromUtf8(t.text));
        }
        fail(t, "expected a name before '" + describe(t) + "'");
    }

    // A control's text: a string, or an id for an image.
    ResId textOrId() {
        // A string is shown to the user and keeps its case, while an undefined name refers to a
        // resource and is upper-cased as in resId. Anything else is an expression for an id.
        const Token& t = peek();
        if (t.kind == Tok::String) return nameOfKeepCase(next().str);
        if (t.kind == Tok::Ident && !known(t.text)) return nameOf(fromUtf8(next().text));
        int64_t v = expr();
        return idOf((uint32_t)v);
    }
    static ResId nameOfKeepCase(const std::u32string& s) {
        ResId r;
        r.isId = false;
        r.name = s;
        return r;
    }

    // Searches from the directory of the file that holds the statement, not from the main script,
    // and records the result as a dependency.
    std::string resolveFile(const Token& t) {
        std::string name = toUtf8(t.str);
        std::string found = pre_.locate(name, dirOf(t.line ? t.line->file : "."));
        if (found.empty()) fail(t, "cannot find " + name);
        deps_.push_back(found);
        return found;
    }
    Bytes fileBytes(const Token& t) {
        std::string path = resolveFile(t);
        Bytes b;
        if (!readBytes(path, b)) fail(t, "cannot read " + path);
        return b;
    }

    // The token passed as at should be the first of the statement; its position is what later
    // messages show.
    void add(const ResId& type, const ResId& name, uint16_t lang, Bytes data, const Token& at) {
        Resource r;
        r.type = type;
        r.name = name;
        r.language = lang;
        r.data = std::move(data);
        r.where = at.where();
        out_.push_back(std::move(r));
    }

    // ---------------------------------------------------------------- statements
    void statement() {
        // A top-level LANGUAGE holds for the statements after it until the next one.
        if (acceptKw("LANGUAGE")) {
            language_ = languageValue();
            return;
        }
        // Tested before resId because this statement has no name in front of its keyword.
        if (isKw(peek(), "STRINGTABLE")) {
            stringTable();
            return;
        }
        const Token& at = peek();
        ResId name = resId();
        const Token& typeTok = next();
        // Stays empty for a numeric or quoted type, which then falls through to the raw data
        // branch at the end.
        std::string kw = typeTok.kind == Tok::Ident ? upperAscii(typeTok.text) : std::string();
        if (kw == "DIALOG" || kw == "DIALOGEX") dialog(name, kw == "DIALOGEX", at);
        else if (kw == "MENU" || kw == "MENUEX") menu(name, kw == "MENUEX", at);
        else if (kw == "ACCELERATORS") accelerators(name, at);
        else if (kw == "TOOLBAR") toolbar(name, at);
        else if (kw == "DLGINIT") dlgInit(name, at);
        else if (kw == "TEXTINCLUDE" || kw == "DESIGNINFO") skipBlock();
        else if (kw == "BITMAP") {
            skipMemoryFlags();
            const Token& f = expectString();
            add(idOf(2), name, language_, bitmapResource(fileBytes(f), toUtf8(f.str)), at);
        } else if (kw == "ICON" || kw == "CURSOR") {
            bool cursor = kw == "CURSOR";
            skipMemoryFlags();
            const Token& f = expectString();
            IconSet set = readIconFile(fileBytes(f), cursor, toUtf8(f.str));
            // The images take consecutive ids from the counter, and the group is built from the
            // first of them. Three images starting at 1 take 1, 2 and 3, and the next icon or
            // cursor starts at 4. Nothing else may draw from the counter between these lines.
            uint16_t first = nextImageId_;
            for (auto& img : set.images) add(idOf(cursor ? 1 : 3), idOf(nextImageId_++), language_, img, at);
            add(idOf(cursor ? 12 : 14), name, language_, set.group(first), at);
        } else {
            // Raw data of a standard or a custom type, from a file or inline.
            ResId type;
            if (kw == "RCDATA") type = idOf(10);
            else if (kw == "HTML") type = idOf(23);
            else if (kw == "MANIFEST") type = idOf(24);
            else if (kw == "FONT") type = idOf(8);
            else if (kw == "VERSIONINFO" || kw == "MESSAGETABLE") fail(typeTok, kw + " resources are not supported");
            else {
                // The type is not a keyword, so step back and let resId read the same token as a
                // number, a defined name or a custom name.
                --p_;
                type = resId();
            }
            skipMemoryFlags();
            // A string here is a file name. Text meant as data has to stand inside a BEGIN block.
            if (peek().kind == Tok::String) add(type, name, language_, fileBytes(next()), at);
            else add(type, name, language_, inlineData(), at);
        }
    }

    uint16_t languageValue() {
        int64_t primary = expr();
        expect(",");
        int64_t sub = expr();
        // The main language takes the low 10 bits and the sublanguage the 6 above. "9, 1" gives (1
        // << 10) | 9 = 0x0409, the same value as the default.
        return (uint16_t)(((sub & 0x3F) << 10) | (primary & 0x3FF));
    }

    void skipBlock() {
        skipMemoryFlags();
        expectBegin();
        // Counts nested blocks so that an inner END does not finish the skipping. The End test is
        // needed because next does not move past the last token.
        for (int depth = 1; depth > 0;) {
            if (peek().kind == Tok::End) fail(peek(), "END missing");
            if (acceptEnd()) --depth;
            else if (acceptKw("BEGIN") || accept("{")) ++depth;
            else next();
        }
    }

    Bytes inlineData() {
        expectBegin();
        Writer w;
        while (!acceptEnd()) {
            if (peek().kind == Tok::End) fail(peek(), "END missing");
            if (peek().kind == Tok::String) {
                // Strings go in as UTF-8 bytes without a terminator; a script that wants one
                // writes it itself.
                for (char c : toUtf8(next().str)) w.u8((uint8_t)c);
            } else {
                // The first token alone settles the width: 1 is written as 01 00 and 1L as 01 00
                // 00 00. It has to be looked at before expr consumes it.
                bool isLong = peek().kind == Tok::Number && peek().isLong;
                int64_t v = expr();
                if (isLong) w.u32((uint32_t)v);
                else w.u16((uint32_t)v);
            }
            accept(",");
        }
        return w.bytes;
    }

    void stringTable() {
        next();
        skipMemoryFlags();
        // A copy, so a LANGUAGE inside the statement applies to this table only.
        uint16_t lang = language_;
        if (acceptKw("LANGUAGE")) lang = languageValue();
        expectBegin();
        while (!acceptEnd()) {
            const Token& at = peek();
            if (at.kind == Tok::End) fail(at, "END missing");
            int64_t id = expr();
            if (id < 0 || id > 0xFFFF) fail(at, "string id out of range");
            accept(",");
            // Adjacent strings are joined into one, which lets a long text span several lines.
            std::u32string text = expectString().str;
            while (peek().kind == Tok::String) text += next().str;
            // Sixteen ids share a block and blocks count from 1. Id 100 goes to block (100 >> 4) +
            // 1 = 7, slot 100 & 15 = 4. The highest id, 65535, goes to block 4096.
            auto key = std::make_pair(lang, (uint16_t)((id >> 4) + 1));
            auto& slot = strings_[key][id & 15];
            // The slot is an optional, so an empty string counts as defined. The same id may
            // appear again under another language, which has its own key.
            if (slot) fail(at, "string " + std::to_string(id) + " is defined twice");
            slot = text;
            if (!stringWhere_.count(key)) stringWhere_[key] = at.where();
        }
    }

    // ---------------------------------------------------------------- dialogs
    void dialog(const ResId& name, bool ex, const Token& at) {
        // Everything is read before the first byte is written, because the header needs the count
        // of controls and the style depends on whether a caption and a font were given.
        skipMemoryFlags();
        int64_t x = expr();
        expect(",");
        int64_t y = expr();
        expect(",");
        int64_t cx = expr();
        expect(",");
        int64_t cy = expr();
        uint32_t helpId = 0;
        if (ex && accept(",")) helpId = (uint32_t)expr();
        uint32_t dlgStyle = 0x80880000;  // WS_POPUP | WS_BORDER | WS_SYSMENU
        bool styleGiven = false, hasCaption = false, hasFont = false, hasMenu = false, hasClass = false;
        uint32_t exStyle = 0;
        std::u32string caption, face;
        int64_t pointSize = 0, weight = 0, italic = 0, charset = 1;
        ResId menuName, className;
        uint16_t lang = language_;
        for (;;) {
            if (acceptKw("STYLE")) {
                // An explicit STYLE replaces the default instead of adding to it, hence the base
                // of 0.
                dlgStyle = style(0);
                styleGiven = true;
            } else if (acceptKw("EXSTYLE")) {
                exStyle = style(0);
            } else if (acceptKw("CAPTION")) {
                caption = expectString().str;
                hasCaption = true;
            } else if (acceptKw("FONT")) {
                pointSize = expr();
                expect(",");
                face = expectString().str;
                hasFont = true;
                if (ex && accept(",")) {
                    weight = expr();
                    if (accept(",")) {
                        italic = expr();
                        if (accept(",")) charset = expr();
                    }
                }
            } else if (acceptKw("MENU")) {
                menuName = resId();
                hasMenu = true;
            } else if (acceptKw("CLASS")) {
                // A quoted class name keeps its case here, while resId would upper-case it.
                className = peek().kind == Tok::String ? nameOfKeepCase(next().str) : resId();
                hasClass = true;
            } else if (acceptKw("LANGUAGE")) {
                lang = languageValue();
            } else if (acceptKw("CHARACTERISTICS") || acceptKw("VERSION")) {
                // Accepted and evaluated so that parsing can go on, but the value does not reach
                // the output.
                expr();
            } else {
                break;
            }
        }
        if (!styleGiven && hasCaption) dlgStyle |= 0x00C00000;  // WS_CAPTION
        // This bit tells the reader that font fields follow the caption, so it has to agree with
        // what is written below. A given STYLE that sets it without a FONT is refused, since the
        // layout would be misread.
        if (hasFont) dlgStyle |= 0x40;                          // DS_SETFONT
        else if (dlgStyle & 0x40) fail(at, "DS_SETFONT without a FONT statement");

        expectBegin();
        std::vector<Control> controls;
        while (!acceptEnd()) {
            if (peek().kind == Tok::End) fail(peek(), "END missing");
            controls.push_back(control(ex));
        }

        Writer w;
        if (ex) {
            // The words 1 and 0xFFFF are the version and signature by which the extended layout is
            // told from the plain one. The two style fields also change places between the
            // layouts.
            w.u16(1);
            w.u16(0xFFFF);
            w.u32(helpId);
            w.u32(exStyle);
            w.u32(dlgStyle);
        } else {
            w.u32(dlgStyle);
            w.u32(exStyle);
        }
        w.u16((uint32_t)controls.size());
        // Negative values keep their two's complement form: -1 becomes 0xFFFF.
        for (int64_t v : {x, y, cx, cy}) w.u16((uint32_t)v);
        // A single zero word stands for "none", both for the menu and for the class. The words
        // cannot be left out, as the fields are found by position.
        if (hasMenu) w.szOrOrd(menuName);
        else w.u16(0);
        if (hasClass) w.szOrOrd(className);
        else w.u16(0);
        w.sz(caption);
        if (hasFont) {
            w.u16((uint32_t)pointSize);
            if (ex) {
                w.u16((uint32_t)weight);
                w.u8((uint32_t)italic);
                w.u8((uint32_t)charset);
            }
            w.sz(face);
        }
        for (const Control& c : controls) {
            // Each control record starts on a multiple of 4 from the start of the resource.
            // Padding goes before a record, so none follows the last one.
            w.align4();
            if (ex) {
                w.u32(c.helpId);
                w.u32(c.exStyle);
                w.u32(c.style);
            } else {
                w.u32(c.style);
                w.u32(c.exStyle);
            }
            for (int64_t v : {c.x, c.y, c.cx, c.cy}) w.u16((uint32_t)v);
            // The extended layout has a 32-bit id, the plain one 16 bits. The id -1 becomes
            // 0xFFFFFFFF or 0xFFFF accordingly.
            if (ex) w.u32((uint32_t)c.id);
            else w.u16((uint32_t)c.id);
            w.szOrOrd(c.cls);
            w.szOrOrd(c.text);
            w.u16(0);  // no creation data
        }
        add(idOf(5), name, lang, w.bytes, at);
    }

    // The six predefined classes are stored as numbers, found in any letter case: "Button" gives
    // 0x80. Other class names are kept as written.
    static ResId atomOf(const std::string& cls) {
        static const std::map<std::string, uint16_t> atoms = {{"button", 0x80},  {"edit", 0x81},
                                                              {"static", 0x82},  {"listbox", 0x83},
                                                              {"scrollbar", 0x84}, {"combobox", 0x85}};
        auto it = atoms.find(lowerAscii(cls));
        if (it != atoms.end()) return idOf(it->second);
        return nameOfKeepCase(fromUtf8(cls));
    }

    Control control(bool ex) {
        struct Kind {
            const char* kw;
            // Whether the statement has a text before the id.
            bool text;
            // Null for CONTROL, which names its class and style in the script.
            const char* cls;
            uint32_t style;
        };
        static const Kind kinds[] = {
            {"LTEXT", true, "static", 0x00020000},            // SS_LEFT | WS_GROUP
            {"RTEXT", true, "static", 0x00020002},            // SS_RIGHT | WS_GROUP
            {"CTEXT", true, "static", 0x00020001},            // SS_CENTER | WS_GROUP
            {"PUSHBUTTON", true, "button", 0x00010000},       // BS_PUSHBUTTON | WS_TABSTOP
            {"DEFPUSHBUTTON", true, "button", 0x00010001},    // BS_DEFPUSHBUTTON | WS_TABSTOP
            {"PUSHBOX", true, "button", 0x0001000A},          // BS_PUSHBOX | WS_TABSTOP
            {"CHECKBOX", true, "button", 0x00010002},         // BS_CHECKBOX | WS_TABSTOP
            {"AUTOCHECKBOX", true, "button", 0x00010003},     // BS_AUTOCHECKBOX | WS_TABSTOP
            {"STATE3", true, "button", 0x00010005},           // BS_3STATE | WS_TABSTOP
            {"AUTO3STATE", true, "button", 0x00010006},       // BS_AUTO3STATE | WS_TABSTOP
            {"RADIOBUTTON", true, "button", 0x00000004},      // BS_RADIOBUTTON
            {"AUTORADIOBUTTON", true, "button", 0x00000009},  // BS_AUTORADIOBUTTON
            {"GROUPBOX", true, "button", 0x00000007},         // BS_GROUPBOX
            {"EDITTEXT", false, "edit", 0x00810000},          // ES_LEFT | WS_BORDER | WS_TABSTOP
            {"COMBOBOX", false, "combobox", 0x00010001},      // CBS_SIMPLE | WS_TABSTOP
            {"LISTBOX", false, "listbox", 0x00800001},        // LBS_NOTIFY | WS_BORDER
            {"SCROLLBAR", false, "scrollbar", 0x00000000},    // SBS_HORZ
            {"ICON", true, "static", 0x00000003},             // SS_ICON
            {"CONTROL", true, nullptr, 0},
        };
        const uint32_t childVisible = 0x50000000;  // WS_CHILD | WS_VISIBLE
        const Token& at = next();
        const Kind* kind = nullptr;
        for (const Kind& k : kinds)
            if (isKw(at, k.kw)) kind = &k;
        if (!kind) fail(at, "unknown control statement '" + describe(at) + "'");
        Control c;
        bool isIcon = std::string(kind->kw) == "ICON", isControl = !kind->cls;
        if (kind->text) {
            c.text = textOrId();
            expect(",");
        } else {
            // Needed because a default ResId is the id 0, which would be written as 0xFFFF and 0
            // instead of an empty string.
            c.text = nameOfKeepCase(U"");
        }
        c.id = expr();
        expect(",");
        uint32_t base = childVisible | kind->style;
        if (isControl) {
            const Token& ct = next();
            if (ct.kind == Tok::String) c.cls = atomOf(toUtf8(ct.str));
            else if (ct.kind == Tok::Ident && defines_.count(ct.text) && defines_.at(ct.text).find('"') != std::string::npos) {
                // The class may be a define whose text is a quoted string. nameValue cannot read
                // that, since it expects a number, so the text goes through a Lexer and its first
                // token is taken.
                std::vector<Line> one{Line{defines_.at(ct.text), "", 0}};
                std::vector<Token> toks = Lexer(one).all();
                if (toks.empty() || toks[0].kind != Tok::String) fail(ct, "class name expected");
                c.cls = atomOf(toUtf8(toks[0].str));
            } else if (ct.kind == Tok::Ident) c.cls = atomOf(ct.text);
            else fail(ct, "class name expected");
            expect(",");
            // Starts from child and visible, so "NOT WS_VISIBLE | WS_TABSTOP" goes from 0x50000000
            // to 0x40000000 and then to 0x40010000.
            base = style(childVisible);
            expect(",");
        } else {
            c.cls = atomOf(kind->cls);
        }
        c.x = expr();
        expect(",");
        c.y = expr();
        bool more = true;  // an ICON without a size has nothing after it
        if (isIcon) {
            // For an icon the size is optional as a pair: a comma after y means that both values
            // follow.
            more = accept(",");
            if (more) {
                c.cx = expr();
                expect(",");
                c.cy = expr();
            }
        } else {
            expect(",");
            c.cx = expr();
            expect(",");
            c.cy = expr();
        }
        c.style = base;
        // An optional style changes the defaults of the statement instead of replacing them. For
        // EDITTEXT, "NOT WS_BORDER" turns 0x50810000 into 0x50010000. CONTROL has had its style
        // already, so its next field is the extended style.
        if (more && !isControl && accept(",")) c.style = style(base);
        if (more && accept(",")) c.exStyle = style(0);
        if (more && accept(",")) {
            c.helpId = (uint32_t)expr();
            if (!ex) fail(at, "a help id needs DIALOGEX");
        }
        return c;
    }

    // ---------------------------------------------------------------- menus
    void menuOptions(uint32_t& flags) {
        for (;;) {
            // The comma before an option is optional. The loop ends at the first word that is no
            // option, which is left for the caller.
            accept(",");
            if (acceptKw("CHECKED")) flags |= 0x0008;
            else if (acceptKw("GRAYED")) flags |= 0x0001;
            else if (acceptKw("INACTIVE")) flags |= 0x0002;
            else if (acceptKw("MENUBARBREAK")) flags |= 0x0020;
            else if (acceptKw("MENUBREAK")) flags |= 0x0040;
            else if (acceptKw("HELP")) flags |= 0x4000;
            else return;
        }
    }

    // MENUEX fields after the text: [, id [, type [, state [, helpId]]]],
    // the help id for popups only.
    void menuExOptions(MenuItem& m, bool popup) {
        // The fields are positional: the first missing comma ends the list, and the remaining ones
        // keep their zero defaults.
        if (!accept(",")) return;
        m.id = expr();
        if (!accept(",")) return;
        m.type = style(0);
        if (!accept(",")) return;
        m.state = style(0);
        if (popup && accept(",")) m.helpId = (uint32_t)expr();
    }

    std::vector<MenuItem> menuItems(bool ex) {
        expectBegin();
        std::vector<MenuItem> items;
        while (!acceptEnd()) {
            const Token& at = peek();
            if (at.kind == Tok::End) fail(at, "END missing");
            MenuItem m;
            if (acceptKw("MENUITEM")) {
                if (acceptKw("SEPARATOR")) {
                    // In the plain layout a separator is simply an item with no flags, id 0 and an
                    // empty text, which are the defaults.
                    if (ex) m.type = 0x800;  // MFT_SEPARATOR
                } else {
                    m.text = expectString().str;
                    if (ex) {
                        menuExOptions(m, false);
                    } else {
                        expect(",");
                        m.id = expr();
                        menuOptions(m.type);
                    }
                }
            } else if (acceptKw("POPUP")) {
                m.popup = true;
                m.text = expectString().str;
                if (ex) {
                    menuExOptions(m, true);
                } else {
                    menuOptions(m.type);
                }
                m.children = menuItems(ex);
                // The end of a level is marked on its last item, so an empty popup would have
                // nothing to carry the mark.
                if (m.children.empty()) fail(at, "a POPUP needs at least one item");
            } else {
                fail(at, "expected MENUITEM or POPUP before '" + describe(at) + "'");
            }
            items.push_back(std::move(m));
        }
        return items;
    }

    static void emitMenu(Writer& w, const std::vector<MenuItem>& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            const MenuItem& m = items[i];
            // Marks the last item of each level. There is no count in the data; this flag alone
            // tells the reader to go back to the parent menu.
            uint32_t flags = m.type | (i + 1 == items.size() ? 0x80 : 0);  // MF_END
            if (m.popup) {
                // A popup has no id field in this layout. Its children follow directly after its
                // text.
                w.u16(flags | 0x10);  // MF_POPUP
                w.sz(m.text);
                emitMenu(w, m.children);
            } else {
                w.u16(flags);
                w.u16((uint32_t)m.id);
                w.sz(m.text);
            }
        }
    }

    static void emitMenuEx(Writer& w, const std::vector<MenuItem>& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            const MenuItem& m = items[i];
            w.u32(m.type);
            w.u32(m.state);
            w.u32((uint32_t)m.id);
            w.u16((i + 1 == items.size() ? 0x80 : 0) | (m.popup ? 0x01 : 0));
            w.sz(m.text);
            // The padding comes after the text, and only then a popup's help id. Each item thus
            // starts on a multiple of 4, as the header is 8 bytes long.
            w.align4();
            if (m.popup) {
                w.u32(m.helpId);
                emitMenuEx(w, m.children);
            }
        }
    }

    void menu(const ResId& name, bool ex, const Token& at) {
        skipMemoryFlags();
        std::vector<MenuItem> items = menuItems(ex);
        Writer w;
        if (ex) {
            w.u16(1);  // version
            w.u16(4);  // offset of the items after this field
            w.u32(0);  // help id
            emitMenuEx(w, items);
        } else {
            w.u16(0);
            w.u16(0);
            emitMenu(w, items);
        }
        add(idOf(4), name, language_, w.bytes, at);
    }

    // ---------------------------------------------------------------- accelerators
    void accelerators(const ResId& name, const Token& at) {
        skipMemoryFlags();
        expectBegin();
        struct Accel {
            uint32_t flags, key, id;
        };
        std::vector<Accel> table;
        while (!acceptEnd()) {
            const Token& ev = peek();
            if (ev.kind == Tok::End) fail(ev, "END missing");
            Accel a{0, 0, 0};
            bool fromText = false, control = false;
            if (ev.kind == Tok::String) {
                next();
                const std::u32string& s = ev.str;
                // A caret with a letter is a control character: "^c" becomes C, and 0x43 - 0x40
                // gives 3. The range from @ to underscore maps to 0..31. A caret on its own is an
                // ordinary key.
                if (s.size() == 2 && s[0] == U'^') {
                    char32_t c = s[1] >= U'a' && s[1] <= U'z' ? s[1] - 32 : s[1];
                    if (c < U'@' || c > U'_') fail(ev, "bad control character");
                    a.key = c - 0x40;
                    control = true;
                } else if (s.size() == 1 && s[0] <= 0xFFFF) {
                    a.key = s[0];
                    fromText = true;
                } else {
                    fail(ev, "an accelerator key is one character");
                }
            } else {
                a.key = (uint32_t)expr();
            }
            expect(",");
            a.id = (uint32_t)expr();
            while (accept(",")) {
                // Without VIRTKEY the key is a character code. When both VIRTKEY and ASCII are
                // given, the later one wins.
                if (acceptKw("VIRTKEY")) a.flags |= 0x01;
                else if (acceptKw("ASCII")) a.flags &= ~0x01u;
                else if (acceptKw("NOINVERT")) a.flags |= 0x02;
                else if (acceptKw("SHIFT")) a.flags |= 0x04;
                else if (acceptKw("CONTROL")) a.flags |= 0x08;
                else if (acceptKw("ALT")) a.flags |= 0x10;
                else fail(peek(), "unknown accelerator option '" + describe(peek()) + "'");
            }
            // Can only be tested here, since the options come after the key in the script.
            if ((a.flags & 0x01) && control) fail(ev, "\"^x\" keys are ASCII keys");
            // A letter as a virtual key is its upper-case character.
            if ((a.flags & 0x01) && fromText && a.key >= 'a' && a.key <= 'z') a.key -= 32;
            table.push_back(a);
        }
        Writer w;
        for (size_t i = 0; i < table.size(); ++i) {
            // The table carries no count; 0x80 on the last entry ends it. An entry is 8 bytes, the
            // last two of them padding.
            w.u16(table[i].flags | (i + 1 == table.size() ? 0x80 : 0));
            w.u16(table[i].key);
            w.u16(table[i].id);
            w.u16(0);
        }
        add(idOf(9), name, language_, w.bytes, at);
    }

    // ---------------------------------------------------------------- toolbars
    void toolbar(const ResId& name, const Token& at) {
        skipMemoryFlags();
        int64_t width = expr();
        expect(",");
        int64_t height = expr();
        expectBegin();
        std::vector<uint32_t> ids;
        while (!acceptEnd()) {
            if (peek().kind == Tok::End) fail(peek(), "END missing");
            // A separator is stored as a button with id 0 and is included in the count below.
            if (acceptKw("SEPARATOR")) ids.push_back(0);
            else if (acceptKw("BUTTON")) ids.push_back((uint32_t)expr());
            else fail(peek(), "expected BUTTON or SEPARATOR before '" + describe(peek()) + "'");
        }
        Writer w;
        w.u16(1);
        w.u16((uint32_t)width);
        w.u16((uint32_t)height);
        w.u16((uint32_t)ids.size());
        for (uint32_t id : ids) w.u16(id);
        add(idOf(241), name, language_, w.bytes, at);
    }

    // ---------------------------------------------------------------- dialog-init data
    Bytes hexBytes(const Token& t) {
        Bytes out;
        // Holds the first digit of a pair, or -1 when none is waiting. "4A 0f" yields 4*16+10 = 74
        // and then 15.
        int half = -1;
        for (char32_t c : t.str) {
            // Separators are skipped anywhere, even between the two digits of a byte.
            if (c == U' ' || c == U'\t' || c == U',') continue;
            int v = c >= U'0' && c <= U'9' ? (int)(c - U'0')
                    : c >= U'a' && c <= U'f' ? (int)(c - U'a' + 10)
                    : c >= U'A' && c <= U'F' ? (int)(c - U'A' + 10)
                                            : -1;
            if (v < 0) fail(t, "not a hex digit in HEX data");
            if (half < 0) half = v;
            else {
                out.push_back((uint8_t)(half * 16 + v));
                half = -1;
            }
        }
        if (half >= 0) fail(t, "odd number of hex digits");
        return out;
    }

    void dlgInit(const ResId& name, const Token& at) {
        skipMemoryFlags();
        expectBegin();
        Writer w;
        while (!acceptEnd()) {
            if (peek().kind == Tok::End) fail(peek(), "END missing");
            int64_t control = expr();
            expect(",");
            int64_t message = expr();
            // Several pieces after one message are joined into a single block, and its total size
            // goes in front of it.
            Bytes data;
            while (accept(",")) {
                if (peek().kind == Tok::String) {
                    const Token& s = next();
                    if (!toAnsi(s.str, data)) fail(s, "text not in the ANSI code page");
                    // The terminator is part of the data and counted in its size: "Ab" gives 41 62
                    // 00 with a length of 3.
                    data.push_back(0);
                } else if (acceptKw("HEX")) {
                    Bytes b = hexBytes(expectString());
                    data.insert(data.end(), b.begin(), b.end());
                } else if (acceptKw("FILE")) {
                    Bytes b = fileBytes(expectString());
                    data.insert(data.end(), b.begin(), b.end());
                } else {
                    fail(peek(), "expected a string, HEX or FILE before '" + describe(peek()) + "'");
                }
            }
            w.u16((uint32_t)control);
            w.u16((uint32_t)message);
            w.u32((uint32_t)data.size());
            w.raw(data);
        }
        // A zero word in the place of the next control id ends the list.
        w.u16(0);
        add(idOf(240), name, language_, w.bytes, at);
    }

    std::vector<Token> t_;
    // Stays a valid index, since next stops at the last token.
    size_t p_ = 0;
    // How many defines are currently being expanded, counted across nested parsers.
    int depth_ = 0;
    const std::map<std::string, std::string>& defines_;
    const Preprocessor& pre_;
    std::vector<std::string>& deps_;
    std::vector<std::unique_ptr<Line>>& store_;
    std::vector<Resource> out_;
    uint16_t language_ = 0x0409;
    // Shared by icons and cursors and not reset between scripts, so no two groups claim the same
    // image id.
    uint16_t nextImageId_ = 1;
    // Keyed by language and block number; the index in the array is the low four bits of the
    // string id.
    std::map<std::pair<uint16_t, uint16_t>, std::array<std::optional<std::u32string>, 16>> strings_;
    std::map<std::pair<uint16_t, uint16_t>, std::string> stringWhere_;
};

}  // namespace

// Works in two passes: the preprocessor runs over all scripts and collects lines and defines, then
// one parser reads the joined text. Statements therefore look names up in the table as it stands
// after the last script.
std::vector<Resource> compileScripts(const std::vector<std::string>& scripts, const Options& options,
                                     std::vector<std::string>& dependencies) {
    std::map<std::string, std::string> defines;
    // A define given without a value counts as 1, so it can be used in an #if as well as an
    // #ifdef.
    for (const auto& [k, v] : options.defines) defines[k] = v.empty() ? "1" : v;
    // Owns the collected lines and has to outlive the pointers in the list below.
    std::vector<std::unique_ptr<Line>> store;
    Preprocessor pre(options, defines, dependencies, store);
    std::vector<std::string> noDeps;
    // Captures the locals of this function by reference, so it may be called only while they
    // exist; pre is one of them and ends with them.
    pre.evalCondition = [&](const std::string& text, const Line& at) -> bool {
        std::vector<Line> one{Line{text, at.file, at.number}};
        std::vector<Token> toks = Lexer(one).all();
        for (auto& t : toks) t.line = &at;
        Parser p(toks, defines, pre, noDeps, store);
        p.conditionMode = true;
        return p.evaluate() != 0;
    };
    std::vector<const Line*> lines;
    // The scripts run in order and share the defines, so a later one sees what an earlier one has
    // defined.
    for (const auto& s : scripts) pre.run(s, true, lines);
    // The Lexer wants the lines in one vector. The tokens keep pointers into it, so it must stay
    // unchanged until the parser has finished.
    std::vector<Line> flat;
    flat.reserve(lines.size());
    for (const Line* l : lines) flat.push_back(*l);
    std::vector<Token> toks = Lexer(flat).all();
    Parser parser(std::move(toks), defines, pre, dependencies, store);
    return parser.run();
}

}  // namespace rescomp
