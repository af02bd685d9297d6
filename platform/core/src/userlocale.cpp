/*
 * Works out the user's regional settings from the locale environment variables and the C library's
 * locale data, as a map from LCTYPE to text. TavReadUserLocale picks a name per category, opens
 * each as a locale_t and hands it to the Read functions, which fill one shared map. A value the
 * library cannot supply is mostly left out of the map instead of being guessed. Dates and times
 * take a longer path: strftime formats become Tokens, are edited as tokens, and are written out as
 * pictures such as "dd.MM.yyyy".
 */
#include "userlocale.h"

#include <cctype>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <langinfo.h>
#include <locale.h>
#include <vector>

namespace {

struct NamedLcid {
    const char* name;
    LCID lcid;
};

// Locale ids of the usual language and country pairs.
const NamedLcid kLcids[] = {
    {"ar_SA", 0x0401}, {"bg_BG", 0x0402}, {"ca_ES", 0x0403}, {"zh_TW", 0x0404}, {"cs_CZ", 0x0405},
    {"da_DK", 0x0406}, {"de_DE", 0x0407}, {"el_GR", 0x0408}, {"en_US", 0x0409}, {"fi_FI", 0x040B},
    {"fr_FR", 0x040C}, {"he_IL", 0x040D}, {"hu_HU", 0x040E}, {"is_IS", 0x040F}, {"it_IT", 0x0410},
    {"ja_JP", 0x0411}, {"ko_KR", 0x0412}, {"nl_NL", 0x0413}, {"nb_NO", 0x0414}, {"pl_PL", 0x0415},
    {"pt_BR", 0x0416}, {"ro_RO", 0x0418}, {"ru_RU", 0x0419}, {"hr_HR", 0x041A}, {"sk_SK", 0x041B},
    {"sv_SE", 0x041D}, {"th_TH", 0x041E}, {"tr_TR", 0x041F}, {"uk_UA", 0x0422}, {"sl_SI", 0x0424},
    {"et_EE", 0x0425}, {"lv_LV", 0x0426}, {"lt_LT", 0x0427}, {"vi_VN", 0x042A}, {"hi_IN", 0x0439},
    {"zh_CN", 0x0804}, {"de_CH", 0x0807}, {"en_GB", 0x0809}, {"es_MX", 0x080A}, {"fr_BE", 0x080C},
    {"it_CH", 0x0810}, {"nl_BE", 0x0813}, {"nn_NO", 0x0814}, {"pt_PT", 0x0816}, {"sv_FI", 0x081D},
    {"zh_HK", 0x0C04}, {"de_AT", 0x0C07}, {"en_AU", 0x0C09}, {"es_ES", 0x0C0A}, {"fr_CA", 0x0C0C},
    {"de_LU", 0x1007}, {"en_CA", 0x1009}, {"fr_CH", 0x100C}, {"en_NZ", 0x1409}, {"en_IE", 0x1809},
    {"en_ZA", 0x1C09}, {"en_IN", 0x4009},
};

// The id of a locale without a number of its own.
constexpr LCID kCustomLcid = 0x1000;

// A name counts as plain when it carries no regional choice, "C.UTF-8" included through the "C."
// prefix. Open gives no locale for such a name, and TavReadUserLocale passes over it when it looks
// for the user's locale.
bool IsPlainC(const std::string& name) {
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// The locale name the environment gives a category.
std::string NameFor(const char* categoryVariable) {
    // The order is the POSIX one: LC_ALL overrides the category's own variable, and LANG is the
    // fallback. A variable set to an empty string counts as unset. With LC_TIME=de_DE.UTF-8 and
    // LANG=en_US.UTF-8, dates are German and the other categories American.
    for (const char* v : {"LC_ALL", categoryVariable, "LANG"}) {
        const char* s = std::getenv(v);
        if (s && *s) return s;
    }
    return "C";
}

// "de_DE.UTF-8@euro" -> language "de", country "DE".
void SplitName(const std::string& name, std::string& language, std::string& country) {
    const size_t end = name.find_first_of(".@");
    const std::string base = name.substr(0, end);
    const size_t cut = base.find('_');
    // Without an underscore, cut is npos and substr takes the whole base, so "eo" gives language
    // "eo" and an empty country.
    language = base.substr(0, cut);
    country = cut == std::string::npos ? "" : base.substr(cut + 1);
}

// The character set and modifier play no part in the match: "de_DE.UTF-8" is looked up as "de_DE"
// and gives 0x0407. A bare "de" becomes the key "de_", which matches no entry, and so gets
// kCustomLcid.
LCID LcidOf(const std::string& name) {
    std::string language, country;
    SplitName(name, language, country);
    const std::string key = language + "_" + country;
    for (const NamedLcid& n : kLcids)
        if (key == n.name) return n.lcid;
    return kCustomLcid;
}

// Text of the C library in the locale's own character set.
std::wstring Widen(const char* text, locale_t loc) {
    if (!text || !*text) return std::wstring();
    // mbsrtowcs takes no locale argument and decodes by the calling thread's current one, so that
    // is switched for the conversion. Both branches below must reach the uselocale(old) at the
    // end, or the thread would go on running in this locale.
    locale_t old = uselocale(loc);
    std::mbstate_t state{};
    const char* src = text;
    std::wstring out;
    // With a null destination this only counts the wide characters and leaves src alone;
    // (size_t)-1 means an invalid byte sequence.
    const size_t n = std::mbsrtowcs(nullptr, &src, 0, &state);
    if (n != (size_t)-1) {
        out.resize(n);
        state = std::mbstate_t{};
        src = text;
        std::mbsrtowcs(out.data(), &src, n, &state);
    } else {
        // Bytes that are not text in the locale's set: keep the ASCII.
        for (const char* p = text; *p; ++p)
            if ((unsigned char)*p < 0x80) out.push_back((wchar_t)*p);
    }
    uselocale(old);
    return out;
}

// For the _NL_W items the library returns wide text behind a char pointer, hence the cast. Such
// items must not go through Widen, which would read them as bytes and stop at the first zero byte.
std::wstring WideItem(nl_item item, locale_t loc) {
    const wchar_t* w = reinterpret_cast<const wchar_t*>(nl_langinfo_l(item, loc));
    return w ? std::wstring(w) : std::wstring();
}

// The no-break space is tested by itself because iswspace need not count it as a space.
std::wstring Trimmed(std::wstring s) {
    while (!s.empty() && (std::iswspace((wint_t)s.back()) || s.back() == 0xA0)) s.pop_back();
    size_t i = 0;
    while (i < s.size() && (std::iswspace((wint_t)s[i]) || s[i] == 0xA0)) ++i;
    return s.substr(i);
}

// For items whose data is one small number held in a byte. Null gives -1, and a category that
// leaves the number unspecified gives CHAR_MAX, so callers check the range or compare with an
// exact value.
int ByteItem(nl_item item, locale_t loc) {
    const char* p = nl_langinfo_l(item, loc);
    return p ? (int)(signed char)*p : -1;
}

// For items where the library puts the number in the returned pointer itself. It must not be
// dereferenced; the casts recover the integer.
int IntItem(nl_item item, locale_t loc) { return (int)(intptr_t)nl_langinfo_l(item, loc); }

// "\3\3" -> "3;0", "\3\2" -> "3;2;0", "\3\177" -> "3".
std::wstring GroupingText(const char* g) {
    // An empty string, or CHAR_MAX at the start, means no grouping at all.
    if (!g || !*g || *g == CHAR_MAX) return L"0";
    std::wstring out;
    const char* p = g;
    for (; *p && *p != CHAR_MAX; ++p) {
        if (!out.empty()) out += L";";
        out += std::to_wstring((int)*p);
    }
    // Ending on the zero byte means the last size goes on repeating, which the result shows as
    // ";0". Ending on CHAR_MAX means that grouping stops, so nothing is added. For "\3\3" the loop
    // builds "3;3", the doubled size is cut to "3", and the result is "3;0".
    if (*p == 0) {
        // The last size repeats; a last size given twice says the same.
        if (p - g >= 2 && p[-1] == p[-2]) out.erase(out.rfind(L';'));
        out += L";0";
    }
    return out;
}

// 0 = Sunday.
int WeekDay(int y, int m, int d) {
    static const int t[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the year before, so that a leap day falls at the end
    // of the counted year. For 30 November 1997 the sum is 1997 + 499 - 19 + 4 + 2 + 30 = 2513,
    // which 7 divides evenly: a Sunday.
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

// One field or literal of a picture.
struct Token {
    // The picture letter of a field, or L'?' for a field that a picture cannot express.
    wchar_t letter; // 0: literal
    // For a field, how often the letter is repeated. For a literal it is 0, or 1 while Without
    // works on a field's suffix that must stay a token of its own.
    int count;
    std::wstring text;
};

// Neighbouring pieces of literal text are merged into one token, so the text between two fields is
// a single token. SeparatorBetween relies on this when it looks at field, literal, field.
void AddLiteral(std::vector<Token>& out, const std::wstring& text) {
    if (text.empty()) return;
    if (out.empty() || out.back().letter) out.push_back({0, 0, L""});
    out.back().text += text;
}

// Turns a strftime format into tokens appended to `out`. Composite conversions are expanded in
// place by recursion: "%d.%m.%Y" gives dd, ".", MM, ".", yyyy, and "%T" gives the same tokens as
// "%H:%M:%S".
void Tokenise(const std::wstring& f, const std::map<wchar_t, std::wstring>& expand, std::vector<Token>& out,
              int depth) {
    for (size_t i = 0; i < f.size(); ++i) {
        // A percent sign that ends the format has no conversion to introduce and stays as text.
        if (f[i] != L'%' || i + 1 >= f.size()) {
            AddLiteral(out, std::wstring(1, f[i]));
            continue;
        }
        ++i;
        bool trim = false;
        // Of the flags, only "-" and "_" matter here: both drop the leading zero, so "%-d" gives
        // "d" where "%d" gives "dd". The others are skipped.
        while (i < f.size() && (f[i] == L'-' || f[i] == L'_' || f[i] == L'0' || f[i] == L'^' || f[i] == L'#')) {
            if (f[i] == L'-' || f[i] == L'_') trim = true;
            ++i;
        }
        // The E and O modifiers ask for alternative eras or digits. They are skipped, so "%Ey" is
        // read as "%y".
        if (i < f.size() && (f[i] == L'E' || f[i] == L'O')) ++i;
        if (i >= f.size()) break;
        const wchar_t c = f[i];
        auto field = [&](wchar_t letter, int count) { out.push_back({letter, count, L""}); };
        switch (c) {
        case L'a': field(L'd', 3); break;
        case L'A': field(L'd', 4); break;
        case L'b':
        case L'h': field(L'M', 3); break;
        case L'B': field(L'M', 4); break;
        case L'd': field(L'd', trim ? 1 : 2); break;
        case L'e': field(L'd', 1); break;
        case L'm': field(L'M', trim ? 1 : 2); break;
        case L'y': field(L'y', 2); break;
        case L'Y':
        case L'G': field(L'y', 4); break;
        case L'H': field(L'H', trim ? 1 : 2); break;
        case L'k': field(L'H', 1); break;
        case L'I': field(L'h', trim ? 1 : 2); break;
        case L'l': field(L'h', 1); break;
        case L'M': field(L'm', 2); break;
        case L'S': field(L's', 2); break;
        case L'p':
        case L'P': field(L't', 2); break;
        case L'T': Tokenise(L"%H:%M:%S", expand, out, depth + 1); break;
        case L'R': Tokenise(L"%H:%M", expand, out, depth + 1); break;
        case L'D': Tokenise(L"%m/%d/%y", expand, out, depth + 1); break;
        case L'F': Tokenise(L"%Y-%m-%d", expand, out, depth + 1); break;
        case L'n':
        case L't': AddLiteral(out, L" "); break;
        case L'%': AddLiteral(out, L"%"); break;
        case L'c':
        case L'x':
        case L'X':
        case L'r': {
            auto it = expand.find(c);
            // These formats come from the locale and could name each other or themselves. The
            // depth limit ends such a cycle; the fixed expansions above hold plain fields only and
            // need no check.
            if (it != expand.end() && depth < 4) Tokenise(it->second, expand, out, depth + 1);
            break;
        }
        default:
            // Zone, week and day numbers have no place in a picture.
            out.push_back({L'?', 0, L""});
            break;
        }
    }
}

std::vector<Token> Tokens(const std::wstring& f, const std::map<wchar_t, std::wstring>& expand) {
    std::vector<Token> out;
    Tokenise(f, expand, out, 0);
    return out;
}

// Separator text may hold blanks, punctuation and brackets but no letter or digit. Without uses
// this to keep words: ", " goes with a dropped field, while " de " stays.
bool IsSeparatorText(const std::wstring& s) {
    for (wchar_t c : s)
        if (std::iswalnum((wint_t)c)) return false;
    return true;
}

// A field's suffix split off the literal that follows it, into a literal
// of its own right after the field.
std::vector<Token> WithSuffixesApart(const std::vector<Token>& in) {
    std::vector<Token> out;
    for (const Token& t : in) {
        // Only a literal directly after a real field can hold that field's suffix; text after a
        // L'?' token is left whole.
        if (!t.letter && !out.empty() && out.back().letter && out.back().letter != L'?') {
            const size_t n = TavFieldSuffixLength(t.text);
            if (n > 0) {
                out.push_back({0, 1, t.text.substr(0, n)});
                if (n < t.text.size()) out.push_back({0, 0, t.text.substr(n)});
                continue;
            }
        }
        out.push_back(t);
    }
    return out;
}

bool IsClosingBracket(wchar_t c) { return c == L')' || c == L']' || c == 0xFF09; }

// Removes the fields `drop` names, each with its own suffix and the
// separator text before it (after it for a leading field), and brackets
// left empty; then blanks at either end.
std::vector<Token> Without(const std::vector<Token>& in, const wchar_t* drop) {
    const std::vector<Token> split = WithSuffixesApart(in);
    std::vector<Token> out;
    // What is still to be removed after a dropped field: the separator after it if it was leading,
    // its suffix, and the closing bracket whose opening one has gone.
    bool eatNext = false, eatSuffix = false, eatClosing = false;
    for (const Token& t : split) {
        // The letter is tested for zero first because wcschr also finds the terminating zero,
        // which would make each literal count as a dropped field.
        const bool gone = t.letter && (t.letter == L'?' || std::wcschr(drop, t.letter));
        if (gone) {
            bool field = false;
            for (const Token& o : out)
                if (o.letter) field = true;
            // A separator goes only if a field was kept before it. Dropping the time from
            // "dd.MM.yyyy HH:mm" removes " " with HH and ":" with mm, leaving "dd.MM.yyyy".
            if (!out.empty() && !out.back().letter && out.back().count == 0 && IsSeparatorText(out.back().text) &&
                field) {
                const std::wstring before = out.back().text;
                out.pop_back();
                eatClosing = before.find_first_of(L"([\xFF08") != std::wstring::npos;
            } else if (!field) {
                // No field has been kept yet, so the separator to remove is the one that follows.
                // For "HH:mm dd.MM" both ":" and " " go this way, and the result starts at dd.
                eatNext = true;
            }
            eatSuffix = true;
            continue;
        }
        if (!t.letter && t.count == 1 && eatSuffix) {
            eatSuffix = false;
            continue;
        }
        eatSuffix = false;
        Token kept = t;
        if (!t.letter && eatClosing) {
            eatClosing = false;
            size_t n = 0;
            while (n < kept.text.size() && IsClosingBracket(kept.text[n])) ++n;
            // Only the bracket goes and the rest of the literal stays: dropping ddd from "yyyy
            // (ddd) HH" takes " (" away before it and ")" after it, leaving "yyyy HH".
            kept.text.erase(0, n);
            if (kept.text.empty()) continue;
        }
        if (!t.letter && eatNext) {
            eatNext = false;
            if (IsSeparatorText(t.text)) continue;
        }
        // A kept field ends the reach of a dropped one, so later separators and brackets are left
        // alone.
        if (t.letter) eatNext = eatClosing = false;
        // A suffix stays a literal of its own until the end.
        if (!kept.letter && kept.count == 0 && !out.empty() && !out.back().letter && out.back().count == 0)
            out.back().text += kept.text;
        else
            out.push_back(kept);
    }
    while (!out.empty() && !out.back().letter && Trimmed(out.back().text).empty()) out.pop_back();
    while (!out.empty() && !out.front().letter && Trimmed(out.front().text).empty()) out.erase(out.begin());
    for (Token& t : out)
        if (!t.letter) t.count = 0;
    // Suffix and the text after it are one literal again.
    std::vector<Token> joined;
    for (const Token& t : out) {
        if (!t.letter && !joined.empty() && !joined.back().letter) joined.back().text += t.text;
        else joined.push_back(t);
    }
    return joined;
}

// Text of tokens as a picture; letters of literal text are quoted.
std::wstring Picture(const std::vector<Token>& tokens) {
    std::wstring out;
    for (const Token& t : tokens) {
        if (t.letter == L'?') continue;
        if (t.letter) {
            out.append((size_t)t.count, t.letter);
            continue;
        }
        bool quoted = false;
        for (wchar_t c : t.text) {
            // Letters must be quoted or they would be read as fields, and text beyond ASCII is
            // quoted too. " de " becomes " 'de' ", with the blanks outside the quotes.
            const bool needs = std::iswalpha((wint_t)c) || c == L'\'' || c > 0x7F;
            if (needs != quoted) {
                out += L'\'';
                quoted = needs;
            }
            out += c;
            // A quote mark is itself quoted text and is doubled there, so "o'c" is written as
            // 'o''c'.
            if (c == L'\'') out += L'\'';
        }
        if (quoted) out += L'\'';
    }
    return out;
}

// Days and months of three or four letters are names, not numbers, and do not count; a year counts
// at any length.
bool IsNumberField(const Token& t, const wchar_t* kinds) {
    return t.letter && std::wcschr(kinds, t.letter) && (t.letter == L'y' || t.count <= 2);
}

// The first mark between two number fields of the given kinds; `usual`
// where the locale writes each field with a suffix of its own instead.
std::wstring SeparatorBetween(const std::vector<Token>& tokens, const wchar_t* kinds, const wchar_t* usual) {
    for (size_t i = 0; i + 2 < tokens.size(); ++i)
        if (IsNumberField(tokens[i], kinds) && !tokens[i + 1].letter && IsNumberField(tokens[i + 2], kinds) &&
            TavFieldSuffixLength(tokens[i + 1].text) == 0)
            return tokens[i + 1].text;
    return usual;
}

// The default counts of 1 to 2 find numeric fields and pass over names such as ddd or MMMM. The
// pointer leads into `tokens` and is valid only while that vector is unchanged.
const Token* FindField(const std::vector<Token>& tokens, wchar_t letter, int minCount = 1, int maxCount = 2) {
    for (const Token& t : tokens)
        if (t.letter == letter && t.count >= minCount && t.count <= maxCount) return &t;
    return nullptr;
}

// 0 month-day-year, 1 day-month-year, 2 year-month-day.
int FieldOrder(const std::vector<Token>& tokens) {
    // The first field that decides wins. A weekday name is passed over, so "ddd dd.MM.yyyy" gives
    // 1, not an answer based on ddd.
    for (const Token& t : tokens) {
        if (t.letter == L'M') return 0;
        if (t.letter == L'd' && t.count <= 2) return 1;
        if (t.letter == L'y') return 2;
    }
    return 0;
}

std::wstring Flag(bool b) { return b ? L"1" : L"0"; }

// The locale's data for one category (and its character set), or null.
locale_t Open(int mask, const std::string& name) {
    // Null stands both for a plain name and for a locale the library cannot load; callers treat
    // the two alike. LC_CTYPE is added to the mask because Widen decodes text by the character set
    // of this same locale.
    if (IsPlainC(name)) return (locale_t)0;
    return newlocale(mask | LC_CTYPE_MASK, name.c_str(), (locale_t)0);
}

void ReadTime(locale_t loc, std::map<LCTYPE, std::wstring>& v) {
    for (int i = 0; i < 7; ++i) {
        // The table's day names start on Monday, the library's on Sunday.
        const int lib = (i + 1) % 7;
        v[LOCALE_SDAYNAME1 + i] = WideItem(_NL_WDAY_1 + lib, loc);
        v[LOCALE_SABBREVDAYNAME1 + i] = WideItem(_NL_WABDAY_1 + lib, loc);
    }
    for (int i = 0; i < 12; ++i) {
        // Names standing alone (not the forms used inside a date).
        std::wstring full = WideItem(_NL_WALTMON_1 + i, loc);
        if (full.empty()) full = WideItem(_NL_WMON_1 + i, loc);
        std::wstring abbrev = WideItem(_NL_WABALTMON_1 + i, loc);
        if (abbrev.empty()) abbrev = WideItem(_NL_WABMON_1 + i, loc);
        v[LOCALE_SMONTHNAME1 + i] = Trimmed(full);
        v[LOCALE_SABBREVMONTHNAME1 + i] = Trimmed(abbrev);
    }
    v[LOCALE_SMONTHNAME13] = L"";
    v[LOCALE_SABBREVMONTHNAME13] = L"";

    std::map<wchar_t, std::wstring> expand;
    expand[L'x'] = WideItem(_NL_WD_FMT, loc);
    expand[L'X'] = WideItem(_NL_WT_FMT, loc);
    expand[L'r'] = WideItem(_NL_WT_FMT_AMPM, loc);
    expand[L'c'] = WideItem(_NL_WD_T_FMT, loc);

    const std::vector<Token> shortDate = Tokens(expand[L'x'], expand);
    std::vector<Token> time = Tokens(expand[L'X'], expand);
    // A time format with no hour, or none at all, is replaced by the 24-hour one, so the time
    // values below always have an hour to describe.
    if (!FindField(time, L'H') && !FindField(time, L'h')) time = Tokens(L"%H:%M:%S", expand);
    if (!shortDate.empty()) {
        v[LOCALE_SSHORTDATE] = Picture(shortDate);
        v[LOCALE_SDATE] = SeparatorBetween(shortDate, L"dMy", L"/");
        v[LOCALE_IDATE] = std::to_wstring(FieldOrder(shortDate));
        v[LOCALE_ICENTURY] = Flag(FindField(shortDate, L'y', 4, 4) != nullptr);
        v[LOCALE_IDAYLZERO] = Flag(FindField(shortDate, L'd', 2, 2) != nullptr);
        v[LOCALE_IMONLZERO] = Flag(FindField(shortDate, L'M', 2, 2) != nullptr);
    }

    // The long date: the library's full date text without its time and
    // zone, with full day and month names.
    std::vector<Token> longDate = Without(Tokens(WideItem(_NL_W_DATE_FMT, loc), expand), L"hHmst");
    // The long date must hold a day number and a year. If taking out the time and zone leaves
    // less, the short date serves instead.
    if (!FindField(longDate, L'd') || !FindField(longDate, L'y', 2, 4)) longDate = shortDate;
    for (Token& t : longDate)
        if ((t.letter == L'd' || t.letter == L'M') && t.count == 3) t.count = 4;
    if (!longDate.empty()) {
        v[LOCALE_SLONGDATE] = Picture(longDate);
        v[LOCALE_ILDATE] = std::to_wstring(FieldOrder(longDate));
        // Dropping L'd' removes weekday name and day number together: "dddd, d MMMM yyyy" becomes
        // "MMMM yyyy". The value is set only if both month and year are left.
        std::vector<Token> yearMonth = Without(longDate, L"d");
        if (FindField(yearMonth, L'M', 1, 4) && FindField(yearMonth, L'y', 2, 4))
            v[LOCALE_SYEARMONTH] = Picture(yearMonth);
    }

    v[LOCALE_STIMEFORMAT] = Picture(time);
    v[LOCALE_STIME] = SeparatorBetween(time, L"hHms", L":");
    const Token* hour = FindField(time, L'H');
    if (!hour) hour = FindField(time, L'h');
    v[LOCALE_ITIME] = Flag(hour && hour->letter == L'H');
    v[LOCALE_ITLZERO] = Flag(hour && hour->count == 2);
    // Both positions start at time.size(), meaning not found, and keep the first match. Without an
    // AM/PM field the marker stays past the hour and the flag is 0; "tt h:mm" has marker 0 and
    // hour 2, which gives 1.
    size_t marker = time.size(), hourAt = time.size();
    for (size_t i = 0; i < time.size(); ++i) {
        if (time[i].letter == L't' && marker == time.size()) marker = i;
        if ((time[i].letter == L'h' || time[i].letter == L'H') && hourAt == time.size()) hourAt = i;
    }
    v[LOCALE_ITIMEMARKPOSN] = Flag(marker < hourAt);
    v[LOCALE_S1159] = WideItem(_NL_WAM_STR, loc);
    v[LOCALE_S2359] = WideItem(_NL_WPM_STR, loc);

    // The first day of the week counts from the day the week's table starts.
    const int start = IntItem(_NL_TIME_WEEK_1STDAY, loc);
    const int first = ByteItem(_NL_TIME_FIRST_WEEKDAY, loc);
    // The start day is a date written as yyyymmdd, so a smaller number is no usable date, and the
    // values are then left unset.
    if (start > 10000000 && first >= 1 && first <= 7) {
        // With start 19971130, a Sunday, and first 2, sunday0 is (0 + 2 - 1) % 7 = 1, Monday. The
        // stored value counts from Monday instead, so the next line gives (1 + 6) % 7 = 0.
        const int sunday0 = (WeekDay(start / 10000, start / 100 % 100, start % 100) + first - 1) % 7;
        v[LOCALE_IFIRSTDAYOFWEEK] = std::to_wstring((sunday0 + 6) % 7);
    }
    // Days the first week of the year must have: 4 (ISO), 7 (a full week),
    // 1 (the week of 1 January).
    const int minDays = ByteItem(_NL_TIME_WEEK_1STWEEK, loc);
    if (minDays >= 1 && minDays <= 7) v[LOCALE_IFIRSTWEEKOFYEAR] = minDays == 7 ? L"1" : minDays >= 4 ? L"2" : L"0";
}

void ReadNumeric(locale_t loc, std::map<LCTYPE, std::wstring>& v) {
    const std::wstring decimal = Widen(nl_langinfo_l(RADIXCHAR, loc), loc);
    // An empty decimal sign is not stored, but an empty thousands separator is, since a locale may
    // well write numbers without one.
    if (!decimal.empty()) v[LOCALE_SDECIMAL] = decimal;
    v[LOCALE_STHOUSAND] = Widen(nl_langinfo_l(THOUSEP, loc), loc);
    v[LOCALE_SGROUPING] = GroupingText(nl_langinfo_l(GROUPING, loc));
    // Lists are separated by a semicolon where the comma is the decimal sign.
    v[LOCALE_SLIST] = decimal == L"," ? L";" : L",";
}

// Folds symbol side, spacing and the POSIX sign position into the single Windows negative-currency
// number. Position 0 means parentheses. The default covers position 1, the sign in front of
// everything, and unspecified values too. Symbol after, a space and position 1 give 8, the form
// "-1.1 $".
int CurrencyNegativeOrder(int precedes, int space, int position) {
    switch (position) {
    case 0: return precedes ? (space ? 14 : 0) : (space ? 15 : 4);
    case 2: return precedes ? (space ? 11 : 3) : (space ? 10 : 7);
    case 3: return precedes ? (space ? 9 : 1) : (space ? 13 : 6);
    case 4: return precedes ? (space ? 12 : 2) : (space ? 10 : 7);
    default: return precedes ? (space ? 9 : 1) : (space ? 8 : 5);
    }
}

void ReadMonetary(locale_t loc, std::map<LCTYPE, std::wstring>& v) {
    const std::wstring symbol = Widen(nl_langinfo_l(CURRENCY_SYMBOL, loc), loc);
    // Without a currency symbol the monetary data is taken as absent, and no currency value is
    // set.
    if (symbol.empty()) return;
    v[LOCALE_SCURRENCY] = symbol;
    // The C library's international symbol ends with the character that separates it from the
    // amount, as in "EUR ", so it is trimmed to the code.
    v[LOCALE_SINTLSYMBOL] = Trimmed(Widen(nl_langinfo_l(INT_CURR_SYMBOL, loc), loc));
    v[LOCALE_SMONDECIMALSEP] = Widen(nl_langinfo_l(MON_DECIMAL_POINT, loc), loc);
    v[LOCALE_SMONTHOUSANDSEP] = Widen(nl_langinfo_l(MON_THOUSANDS_SEP, loc), loc);
    v[LOCALE_SMONGROUPING] = GroupingText(nl_langinfo_l(MON_GROUPING, loc));
    v[LOCALE_SPOSITIVESIGN] = Widen(nl_langinfo_l(POSITIVE_SIGN, loc), loc);
    const std::wstring minus = Widen(nl_langinfo_l(NEGATIVE_SIGN, loc), loc);
    v[LOCALE_SNEGATIVESIGN] = minus.empty() ? L"-" : minus;
    const int digits = ByteItem(FRAC_DIGITS, loc), intlDigits = ByteItem(INT_FRAC_DIGITS, loc);
    // The range check also keeps out CHAR_MAX, the library's mark for an unspecified count.
    if (digits >= 0 && digits < 10) v[LOCALE_ICURRDIGITS] = std::to_wstring(digits);
    if (intlDigits >= 0 && intlDigits < 10) v[LOCALE_IINTLCURRDIGITS] = std::to_wstring(intlDigits);
    // Comparing with 1 turns an unspecified value into 0. A spacing value of 2, where the space
    // belongs to the sign, also counts as no space before the symbol.
    const int pPre = ByteItem(P_CS_PRECEDES, loc) == 1, pSpace = ByteItem(P_SEP_BY_SPACE, loc) == 1;
    const int nPre = ByteItem(N_CS_PRECEDES, loc) == 1, nSpace = ByteItem(N_SEP_BY_SPACE, loc) == 1;
    v[LOCALE_ICURRENCY] = std::to_wstring(pPre ? (pSpace ? 2 : 0) : (pSpace ? 3 : 1));
    v[LOCALE_INEGCURR] = std::to_wstring(CurrencyNegativeOrder(nPre, nSpace, ByteItem(N_SIGN_POSN, loc)));
    v[LOCALE_IPOSSYMPRECEDES] = std::to_wstring(pPre);
    v[LOCALE_IPOSSEPBYSPACE] = std::to_wstring(pSpace);
    v[LOCALE_INEGSYMPRECEDES] = std::to_wstring(nPre);
    v[LOCALE_INEGSEPBYSPACE] = std::to_wstring(nSpace);
    const int pPos = ByteItem(P_SIGN_POSN, loc), nPos = ByteItem(N_SIGN_POSN, loc);
    if (pPos >= 0 && pPos <= 4) v[LOCALE_IPOSSIGNPOSN] = std::to_wstring(pPos);
    if (nPos >= 0 && nPos <= 4) v[LOCALE_INEGSIGNPOSN] = std::to_wstring(nPos);
}

// Either locale may be null, and its part is then skipped. The two come from different environment
// variables, so the paper size need not match the system of measurement.
void ReadMeasures(locale_t measurement, locale_t paper, std::map<LCTYPE, std::wstring>& v) {
    if (measurement) {
        const int m = ByteItem(_NL_MEASUREMENT_MEASUREMENT, measurement);
        if (m == 1 || m == 2) v[LOCALE_IMEASURE] = m == 2 ? L"1" : L"0";
    }
    if (paper) {
        const int h = IntItem(_NL_PAPER_HEIGHT, paper), w = IntItem(_NL_PAPER_WIDTH, paper);
        // Sizes are in millimetres, height first: Letter, Legal and A4. Any other size leaves the
        // value unset.
        if (h == 279 && w == 216) v[LOCALE_IPAPERSIZE] = L"1";
        else if (h == 356 && w == 216) v[LOCALE_IPAPERSIZE] = L"5";
        else if (h == 297 && w == 210) v[LOCALE_IPAPERSIZE] = L"9";
    }
}

// Names and codes of a locale that has no built-in table.
void ReadNames(locale_t loc, LCID lcid, const std::string& name, std::wstring (*tableValue)(LCID, LCTYPE),
               std::map<LCTYPE, std::wstring>& v) {
    std::string language, country;
    SplitName(name, language, country);
    // Copying byte by byte is enough for the ASCII letters of language and country codes.
    const std::wstring lang(language.begin(), language.end()), ctry(country.begin(), country.end());
    v[LOCALE_SISO639LANGNAME] = lang;
    v[LOCALE_SISO3166CTRYNAME] = ctry;
    v[LOCALE_SNAME] = ctry.empty() ? lang : lang + L"-" + ctry;
    wchar_t hex[8];
    std::swprintf(hex, 8, L"%04x", (unsigned)LANGIDFROMLCID(lcid));
    v[LOCALE_ILANGUAGE] = hex;
    v[LOCALE_IDEFAULTLANGUAGE] = hex;
    // The codes above need only the name, so they are set even if the locale could not be opened;
    // the rest needs the library's data.
    if (!loc) return;
    // The library names some languages after the country ("British
    // English"); the language's table has the plain name.
    std::wstring english = tableValue(MAKELANGID(PRIMARYLANGID(lcid), SUBLANG_DEFAULT), LOCALE_SENGLANGUAGE);
    // kCustomLcid has primary language 0, so the table's answer for it says nothing about this
    // locale, and the library's language name is used instead.
    if (english.empty() || lcid == kCustomLcid) english = Widen(nl_langinfo_l(_NL_IDENTIFICATION_LANGUAGE, loc), loc);
    const std::wstring territory = Widen(nl_langinfo_l(_NL_IDENTIFICATION_TERRITORY, loc), loc);
    if (!english.empty()) {
        v[LOCALE_SENGLANGUAGE] = english;
        v[LOCALE_SLANGUAGE] = territory.empty() ? english : english + L" (" + territory + L")";
    }
    if (!territory.empty()) {
        v[LOCALE_SENGCOUNTRY] = territory;
        v[LOCALE_SCOUNTRY] = territory;
    }
    const std::wstring nativeLanguage = Widen(nl_langinfo_l(_NL_ADDRESS_LANG_NAME, loc), loc);
    const std::wstring nativeCountry = Widen(nl_langinfo_l(_NL_ADDRESS_COUNTRY_NAME, loc), loc);
    if (!nativeLanguage.empty()) v[LOCALE_SNATIVELANGNAME] = nativeLanguage;
    if (!nativeCountry.empty()) v[LOCALE_SNATIVECTRYNAME] = nativeCountry;
    std::wstring ab3 = Widen(nl_langinfo_l(_NL_ADDRESS_COUNTRY_AB3, loc), loc);
    if (!ab3.empty()) v[LOCALE_SABBREVCTRYNAME] = ab3;
    std::wstring term = Widen(nl_langinfo_l(_NL_ADDRESS_LANG_TERM, loc), loc);
    for (wchar_t& c : term) c = (wchar_t)std::towupper((wint_t)c);
    if (!term.empty()) v[LOCALE_SABBREVLANGNAME] = term;
    const std::wstring prefix = Widen(nl_langinfo_l(_NL_TELEPHONE_INT_PREFIX, loc), loc);
    if (!prefix.empty()) {
        v[LOCALE_ICOUNTRY] = prefix;
        v[LOCALE_IDEFAULTCOUNTRY] = prefix;
    }
}

} // namespace

TavUserLocale TavReadUserLocale(std::wstring (*tableValue)(LCID, LCTYPE)) {
    TavUserLocale u;
    const std::string timeName = NameFor("LC_TIME"), numericName = NameFor("LC_NUMERIC");
    const std::string monetaryName = NameFor("LC_MONETARY");
    // The formats' locale names the user's locale.
    for (const std::string* n : {&timeName, &numericName, &monetaryName})
        if (!IsPlainC(*n)) {
            u.name = *n;
            break;
        }
    if (u.name.empty()) return u;
    u.lcid = LcidOf(u.name);

    locale_t time = Open(LC_TIME_MASK, timeName);
    locale_t numeric = Open(LC_NUMERIC_MASK, numericName);
    locale_t monetary = Open(LC_MONETARY_MASK, monetaryName);
    locale_t measurement = Open(LC_MEASUREMENT_MASK, NameFor("LC_MEASUREMENT"));
    locale_t paper = Open(LC_PAPER_MASK, NameFor("LC_PAPER"));
    locale_t names = Open(LC_IDENTIFICATION_MASK | LC_ADDRESS_MASK | LC_TELEPHONE_MASK, u.name);
    // Name and id can be set while this is false, for instance when the environment names a locale
    // that is not installed.
    u.loaded = time || numeric || monetary;
    if (time) ReadTime(time, u.values);
    if (numeric) ReadNumeric(numeric, u.values);
    if (monetary) ReadMonetary(monetary, u.values);
    ReadMeasures(measurement, paper, u.values);
    // Names are read only for an id the caller's table does not know, as shown by its empty
    // LOCALE_SNAME.
    if (tableValue(u.lcid, LOCALE_SNAME).empty()) ReadNames(names, u.lcid, u.name, tableValue, u.values);
    // The locales can be freed here because the map holds copies of the text, not the library's
    // pointers. Null entries are skipped, since freelocale needs a valid locale.
    for (locale_t l : {time, numeric, monetary, measurement, paper, names})
        if (l) freelocale(l);
    return u;
}
