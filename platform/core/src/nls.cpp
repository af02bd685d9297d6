/*
 * Serves locale data and what is built on it: date, time, number and currency text, string
 * comparison and the C runtime's locale name. A request first resolves its locale id; Lookup then
 * searches the overrides, the environment's data and the built-in tables in turn, and the
 * formatters turn those values into text that CopyOut delivers under the buffer rules. The default
 * locale and the overrides live in one State behind a non-recursive mutex, so helpers that lock
 * it, such as DefaultLcid, must run before their caller takes the lock. Comparison uses character
 * weights of its own and no locale data.
 */
#include "core/nls.h"

#include "core/codepage.h"
#include "core/datetime.h"
#include "core/nlsenv.h"
#include "userlocale.h"

#include <array>
#include <cstring>
#include <cwchar>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// One locale value. Numeric values are held as text too; GetLocaleInfoW converts them when a
// number is asked for, and IntValue does so for the formatters.
struct Entry {
    LCTYPE type;
    const wchar_t* text;
};

// Also the last resort: Lookup comes here for names the invariant table lacks and for an
// environment locale whose language has no table. A value removed here is therefore lost to those
// locales as well.
const Entry kEnglishUS[] = {
    {LOCALE_ILANGUAGE, L"0409"},
    {LOCALE_SLANGUAGE, L"English (United States)"},
    {LOCALE_SENGLANGUAGE, L"English"},
    {LOCALE_SABBREVLANGNAME, L"ENU"},
    {LOCALE_SNATIVELANGNAME, L"English"},
    {LOCALE_ICOUNTRY, L"1"},
    {LOCALE_SCOUNTRY, L"United States"},
    {LOCALE_SENGCOUNTRY, L"United States"},
    {LOCALE_SABBREVCTRYNAME, L"USA"},
    {LOCALE_SNATIVECTRYNAME, L"United States"},
    {LOCALE_IDEFAULTLANGUAGE, L"0409"},
    {LOCALE_IDEFAULTCOUNTRY, L"1"},
    {LOCALE_IDEFAULTCODEPAGE, L"437"},
    {LOCALE_IDEFAULTANSICODEPAGE, L"1252"},
    {LOCALE_SLIST, L","},
    {LOCALE_IMEASURE, L"1"},
    {LOCALE_SDECIMAL, L"."},
    {LOCALE_STHOUSAND, L","},
    {LOCALE_SGROUPING, L"3;0"},
    {LOCALE_IDIGITS, L"2"},
    {LOCALE_ILZERO, L"1"},
    {LOCALE_INEGNUMBER, L"1"},
    {LOCALE_SNATIVEDIGITS, L"0123456789"},
    {LOCALE_SCURRENCY, L"$"},
    {LOCALE_SINTLSYMBOL, L"USD"},
    {LOCALE_SMONDECIMALSEP, L"."},
    {LOCALE_SMONTHOUSANDSEP, L","},
    {LOCALE_SMONGROUPING, L"3;0"},
    {LOCALE_ICURRDIGITS, L"2"},
    {LOCALE_IINTLCURRDIGITS, L"2"},
    {LOCALE_ICURRENCY, L"0"},
    {LOCALE_INEGCURR, L"0"},
    {LOCALE_SDATE, L"/"},
    {LOCALE_STIME, L":"},
    {LOCALE_SSHORTDATE, L"M/d/yyyy"},
    {LOCALE_SLONGDATE, L"dddd, MMMM dd, yyyy"},
    {LOCALE_STIMEFORMAT, L"h:mm:ss tt"},
    {LOCALE_SYEARMONTH, L"MMMM, yyyy"},
    {LOCALE_IDATE, L"0"},
    {LOCALE_ILDATE, L"0"},
    {LOCALE_ITIME, L"0"},
    {LOCALE_ITIMEMARKPOSN, L"0"},
    {LOCALE_ICENTURY, L"1"},
    {LOCALE_ITLZERO, L"0"},
    {LOCALE_IDAYLZERO, L"0"},
    {LOCALE_IMONLZERO, L"0"},
    {LOCALE_S1159, L"AM"},
    {LOCALE_S2359, L"PM"},
    {LOCALE_ICALENDARTYPE, L"1"},
    {LOCALE_IOPTIONALCALENDAR, L"0"},
    {LOCALE_IFIRSTDAYOFWEEK, L"6"},
    {LOCALE_IFIRSTWEEKOFYEAR, L"0"},
    {LOCALE_SDAYNAME1, L"Monday"},
    {LOCALE_SDAYNAME2, L"Tuesday"},
    {LOCALE_SDAYNAME3, L"Wednesday"},
    {LOCALE_SDAYNAME4, L"Thursday"},
    {LOCALE_SDAYNAME5, L"Friday"},
    {LOCALE_SDAYNAME6, L"Saturday"},
    {LOCALE_SDAYNAME7, L"Sunday"},
    {LOCALE_SABBREVDAYNAME1, L"Mon"},
    {LOCALE_SABBREVDAYNAME2, L"Tue"},
    {LOCALE_SABBREVDAYNAME3, L"Wed"},
    {LOCALE_SABBREVDAYNAME4, L"Thu"},
    {LOCALE_SABBREVDAYNAME5, L"Fri"},
    {LOCALE_SABBREVDAYNAME6, L"Sat"},
    {LOCALE_SABBREVDAYNAME7, L"Sun"},
    {LOCALE_SMONTHNAME1, L"January"},
    {LOCALE_SMONTHNAME2, L"February"},
    {LOCALE_SMONTHNAME3, L"March"},
    {LOCALE_SMONTHNAME4, L"April"},
    {LOCALE_SMONTHNAME5, L"May"},
    {LOCALE_SMONTHNAME6, L"June"},
    {LOCALE_SMONTHNAME7, L"July"},
    {LOCALE_SMONTHNAME8, L"August"},
    {LOCALE_SMONTHNAME9, L"September"},
    {LOCALE_SMONTHNAME10, L"October"},
    {LOCALE_SMONTHNAME11, L"November"},
    {LOCALE_SMONTHNAME12, L"December"},
    {LOCALE_SMONTHNAME13, L""},
    {LOCALE_SABBREVMONTHNAME1, L"Jan"},
    {LOCALE_SABBREVMONTHNAME2, L"Feb"},
    {LOCALE_SABBREVMONTHNAME3, L"Mar"},
    {LOCALE_SABBREVMONTHNAME4, L"Apr"},
    {LOCALE_SABBREVMONTHNAME5, L"May"},
    {LOCALE_SABBREVMONTHNAME6, L"Jun"},
    {LOCALE_SABBREVMONTHNAME7, L"Jul"},
    {LOCALE_SABBREVMONTHNAME8, L"Aug"},
    {LOCALE_SABBREVMONTHNAME9, L"Sep"},
    {LOCALE_SABBREVMONTHNAME10, L"Oct"},
    {LOCALE_SABBREVMONTHNAME11, L"Nov"},
    {LOCALE_SABBREVMONTHNAME12, L"Dec"},
    {LOCALE_SABBREVMONTHNAME13, L""},
    {LOCALE_SPOSITIVESIGN, L""},
    {LOCALE_SNEGATIVESIGN, L"-"},
    {LOCALE_IPOSSIGNPOSN, L"3"},
    {LOCALE_INEGSIGNPOSN, L"0"},
    {LOCALE_IPOSSYMPRECEDES, L"1"},
    {LOCALE_IPOSSEPBYSPACE, L"0"},
    {LOCALE_INEGSYMPRECEDES, L"1"},
    {LOCALE_INEGSEPBYSPACE, L"0"},
    {LOCALE_SISO639LANGNAME, L"en"},
    {LOCALE_SISO3166CTRYNAME, L"US"},
    {LOCALE_SNAME, L"en-US"},
    {LOCALE_SENGCURRNAME, L"US Dollar"},
    {LOCALE_SNATIVECURRNAME, L"US Dollar"},
    {LOCALE_IPAPERSIZE, L"1"},
    {LOCALE_IDIGITSUBSTITUTION, L"1"},
};

// The order codes work together with the separators: LOCALE_INEGCURR 8 puts the sign first and the
// symbol last after a blank, so -1234.5 becomes "-1.234,50 €". The two day-half markers are empty,
// so a "tt" in a caller's own picture adds nothing.
const Entry kGermanDE[] = {
    {LOCALE_ILANGUAGE, L"0407"},
    {LOCALE_SLANGUAGE, L"German (Germany)"},
    {LOCALE_SENGLANGUAGE, L"German"},
    {LOCALE_SABBREVLANGNAME, L"DEU"},
    {LOCALE_SNATIVELANGNAME, L"Deutsch"},
    {LOCALE_ICOUNTRY, L"49"},
    {LOCALE_SCOUNTRY, L"Germany"},
    {LOCALE_SENGCOUNTRY, L"Germany"},
    {LOCALE_SABBREVCTRYNAME, L"DEU"},
    {LOCALE_SNATIVECTRYNAME, L"Deutschland"},
    {LOCALE_IDEFAULTLANGUAGE, L"0407"},
    {LOCALE_IDEFAULTCOUNTRY, L"49"},
    {LOCALE_IDEFAULTCODEPAGE, L"850"},
    {LOCALE_IDEFAULTANSICODEPAGE, L"1252"},
    {LOCALE_SLIST, L";"},
    {LOCALE_IMEASURE, L"0"},
    {LOCALE_SDECIMAL, L","},
    {LOCALE_STHOUSAND, L"."},
    {LOCALE_SGROUPING, L"3;0"},
    {LOCALE_IDIGITS, L"2"},
    {LOCALE_ILZERO, L"1"},
    {LOCALE_INEGNUMBER, L"1"},
    {LOCALE_SNATIVEDIGITS, L"0123456789"},
    {LOCALE_SCURRENCY, L"\u20AC"},
    {LOCALE_SINTLSYMBOL, L"EUR"},
    {LOCALE_SMONDECIMALSEP, L","},
    {LOCALE_SMONTHOUSANDSEP, L"."},
    {LOCALE_SMONGROUPING, L"3;0"},
    {LOCALE_ICURRDIGITS, L"2"},
    {LOCALE_IINTLCURRDIGITS, L"2"},
    {LOCALE_ICURRENCY, L"3"},
    {LOCALE_INEGCURR, L"8"},
    {LOCALE_SDATE, L"."},
    {LOCALE_STIME, L":"},
    {LOCALE_SSHORTDATE, L"dd.MM.yyyy"},
    {LOCALE_SLONGDATE, L"dddd, d. MMMM yyyy"},
    {LOCALE_STIMEFORMAT, L"HH:mm:ss"},
    {LOCALE_SYEARMONTH, L"MMMM yyyy"},
    {LOCALE_IDATE, L"1"},
    {LOCALE_ILDATE, L"1"},
    {LOCALE_ITIME, L"1"},
    {LOCALE_ITIMEMARKPOSN, L"0"},
    {LOCALE_ICENTURY, L"1"},
    {LOCALE_ITLZERO, L"1"},
    {LOCALE_IDAYLZERO, L"1"},
    {LOCALE_IMONLZERO, L"1"},
    {LOCALE_S1159, L""},
    {LOCALE_S2359, L""},
    {LOCALE_ICALENDARTYPE, L"1"},
    {LOCALE_IOPTIONALCALENDAR, L"0"},
    {LOCALE_IFIRSTDAYOFWEEK, L"0"},
    {LOCALE_IFIRSTWEEKOFYEAR, L"2"},
    {LOCALE_SDAYNAME1, L"Montag"},
    {LOCALE_SDAYNAME2, L"Dienstag"},
    {LOCALE_SDAYNAME3, L"Mittwoch"},
    {LOCALE_SDAYNAME4, L"Donnerstag"},
    {LOCALE_SDAYNAME5, L"Freitag"},
    {LOCALE_SDAYNAME6, L"Samstag"},
    {LOCALE_SDAYNAME7, L"Sonntag"},
    {LOCALE_SABBREVDAYNAME1, L"Mo"},
    {LOCALE_SABBREVDAYNAME2, L"Di"},
    {LOCALE_SABBREVDAYNAME3, L"Mi"},
    {LOCALE_SABBREVDAYNAME4, L"Do"},
    {LOCALE_SABBREVDAYNAME5, L"Fr"},
    {LOCALE_SABBREVDAYNAME6, L"Sa"},
    {LOCALE_SABBREVDAYNAME7, L"So"},
    {LOCALE_SMONTHNAME1, L"Januar"},
    {LOCALE_SMONTHNAME2, L"Februar"},
    {LOCALE_SMONTHNAME3, L"M\u00E4rz"},
    {LOCALE_SMONTHNAME4, L"April"},
    {LOCALE_SMONTHNAME5, L"Mai"},
    {LOCALE_SMONTHNAME6, L"Juni"},
    {LOCALE_SMONTHNAME7, L"Juli"},
    {LOCALE_SMONTHNAME8, L"August"},
    {LOCALE_SMONTHNAME9, L"September"},
    {LOCALE_SMONTHNAME10, L"Oktober"},
    {LOCALE_SMONTHNAME11, L"November"},
    {LOCALE_SMONTHNAME12, L"Dezember"},
    {LOCALE_SMONTHNAME13, L""},
    {LOCALE_SABBREVMONTHNAME1, L"Jan"},
    {LOCALE_SABBREVMONTHNAME2, L"Feb"},
    {LOCALE_SABBREVMONTHNAME3, L"Mrz"},
    {LOCALE_SABBREVMONTHNAME4, L"Apr"},
    {LOCALE_SABBREVMONTHNAME5, L"Mai"},
    {LOCALE_SABBREVMONTHNAME6, L"Jun"},
    {LOCALE_SABBREVMONTHNAME7, L"Jul"},
    {LOCALE_SABBREVMONTHNAME8, L"Aug"},
    {LOCALE_SABBREVMONTHNAME9, L"Sep"},
    {LOCALE_SABBREVMONTHNAME10, L"Okt"},
    {LOCALE_SABBREVMONTHNAME11, L"Nov"},
    {LOCALE_SABBREVMONTHNAME12, L"Dez"},
    {LOCALE_SABBREVMONTHNAME13, L""},
    {LOCALE_SPOSITIVESIGN, L""},
    {LOCALE_SNEGATIVESIGN, L"-"},
    {LOCALE_IPOSSIGNPOSN, L"1"},
    {LOCALE_INEGSIGNPOSN, L"1"},
    {LOCALE_IPOSSYMPRECEDES, L"0"},
    {LOCALE_IPOSSEPBYSPACE, L"1"},
    {LOCALE_INEGSYMPRECEDES, L"0"},
    {LOCALE_INEGSEPBYSPACE, L"1"},
    {LOCALE_SISO639LANGNAME, L"de"},
    {LOCALE_SISO3166CTRYNAME, L"DE"},
    {LOCALE_SNAME, L"de-DE"},
    {LOCALE_SENGCURRNAME, L"Euro"},
    {LOCALE_SNATIVECURRNAME, L"Euro"},
    {LOCALE_IPAPERSIZE, L"9"},
    {LOCALE_IDIGITSUBSTITUTION, L"1"},
};

// Thousands are parted by a no-break space (U+00A0), not a plain blank, so text compared with
// formatted output must use the same character. The language id "040c" is hexadecimal text.
const Entry kFrenchFR[] = {
    {LOCALE_ILANGUAGE, L"040c"},
    {LOCALE_SLANGUAGE, L"French (France)"},
    {LOCALE_SENGLANGUAGE, L"French"},
    {LOCALE_SABBREVLANGNAME, L"FRA"},
    {LOCALE_SNATIVELANGNAME, L"fran\u00E7ais"},
    {LOCALE_ICOUNTRY, L"33"},
    {LOCALE_SCOUNTRY, L"France"},
    {LOCALE_SENGCOUNTRY, L"France"},
    {LOCALE_SABBREVCTRYNAME, L"FRA"},
    {LOCALE_SNATIVECTRYNAME, L"France"},
    {LOCALE_IDEFAULTLANGUAGE, L"040c"},
    {LOCALE_IDEFAULTCOUNTRY, L"33"},
    {LOCALE_IDEFAULTCODEPAGE, L"850"},
    {LOCALE_IDEFAULTANSICODEPAGE, L"1252"},
    {LOCALE_SLIST, L";"},
    {LOCALE_IMEASURE, L"0"},
    {LOCALE_SDECIMAL, L","},
    {LOCALE_STHOUSAND, L"\u00A0"},
    {LOCALE_SGROUPING, L"3;0"},
    {LOCALE_IDIGITS, L"2"},
    {LOCALE_ILZERO, L"1"},
    {LOCALE_INEGNUMBER, L"1"},
    {LOCALE_SNATIVEDIGITS, L"0123456789"},
    {LOCALE_SCURRENCY, L"\u20AC"},
    {LOCALE_SINTLSYMBOL, L"EUR"},
    {LOCALE_SMONDECIMALSEP, L","},
    {LOCALE_SMONTHOUSANDSEP, L"\u00A0"},
    {LOCALE_SMONGROUPING, L"3;0"},
    {LOCALE_ICURRDIGITS, L"2"},
    {LOCALE_IINTLCURRDIGITS, L"2"},
    {LOCALE_ICURRENCY, L"3"},
    {LOCALE_INEGCURR, L"8"},
    {LOCALE_SDATE, L"/"},
    {LOCALE_STIME, L":"},
    {LOCALE_SSHORTDATE, L"dd/MM/yyyy"},
    {LOCALE_SLONGDATE, L"dddd d MMMM yyyy"},
    {LOCALE_STIMEFORMAT, L"HH:mm:ss"},
    {LOCALE_SYEARMONTH, L"MMMM yyyy"},
    {LOCALE_IDATE, L"1"},
    {LOCALE_ILDATE, L"1"},
    {LOCALE_ITIME, L"1"},
    {LOCALE_ITIMEMARKPOSN, L"0"},
    {LOCALE_ICENTURY, L"1"},
    {LOCALE_ITLZERO, L"1"},
    {LOCALE_IDAYLZERO, L"1"},
    {LOCALE_IMONLZERO, L"1"},
    {LOCALE_S1159, L""},
    {LOCALE_S2359, L""},
    {LOCALE_ICALENDARTYPE, L"1"},
    {LOCALE_IOPTIONALCALENDAR, L"0"},
    {LOCALE_IFIRSTDAYOFWEEK, L"0"},
    {LOCALE_IFIRSTWEEKOFYEAR, L"2"},
    {LOCALE_SDAYNAME1, L"lundi"},
    {LOCALE_SDAYNAME2, L"mardi"},
    {LOCALE_SDAYNAME3, L"mercredi"},
    {LOCALE_SDAYNAME4, L"jeudi"},
    {LOCALE_SDAYNAME5, L"vendredi"},
    {LOCALE_SDAYNAME6, L"samedi"},
    {LOCALE_SDAYNAME7, L"dimanche"},
    {LOCALE_SABBREVDAYNAME1, L"lun."},
    {LOCALE_SABBREVDAYNAME2, L"mar."},
    {LOCALE_SABBREVDAYNAME3, L"mer."},
    {LOCALE_SABBREVDAYNAME4, L"jeu."},
    {LOCALE_SABBREVDAYNAME5, L"ven."},
    {LOCALE_SABBREVDAYNAME6, L"sam."},
    {LOCALE_SABBREVDAYNAME7, L"dim."},
    {LOCALE_SMONTHNAME1, L"janvier"},
    {LOCALE_SMONTHNAME2, L"f\u00E9vrier"},
    {LOCALE_SMONTHNAME3, L"mars"},
    {LOCALE_SMONTHNAME4, L"avril"},
    {LOCALE_SMONTHNAME5, L"mai"},
    {LOCALE_SMONTHNAME6, L"juin"},
    {LOCALE_SMONTHNAME7, L"juillet"},
    {LOCALE_SMONTHNAME8, L"ao\u00FBt"},
    {LOCALE_SMONTHNAME9, L"septembre"},
    {LOCALE_SMONTHNAME10, L"octobre"},
    {LOCALE_SMONTHNAME11, L"novembre"},
    {LOCALE_SMONTHNAME12, L"d\u00E9cembre"},
    {LOCALE_SMONTHNAME13, L""},
    {LOCALE_SABBREVMONTHNAME1, L"janv."},
    {LOCALE_SABBREVMONTHNAME2, L"f\u00E9vr."},
    {LOCALE_SABBREVMONTHNAME3, L"mars"},
    {LOCALE_SABBREVMONTHNAME4, L"avr."},
    {LOCALE_SABBREVMONTHNAME5, L"mai"},
    {LOCALE_SABBREVMONTHNAME6, L"juin"},
    {LOCALE_SABBREVMONTHNAME7, L"juil."},
    {LOCALE_SABBREVMONTHNAME8, L"ao\u00FBt"},
    {LOCALE_SABBREVMONTHNAME9, L"sept."},
    {LOCALE_SABBREVMONTHNAME10, L"oct."},
    {LOCALE_SABBREVMONTHNAME11, L"nov."},
    {LOCALE_SABBREVMONTHNAME12, L"d\u00E9c."},
    {LOCALE_SABBREVMONTHNAME13, L""},
    {LOCALE_SPOSITIVESIGN, L""},
    {LOCALE_SNEGATIVESIGN, L"-"},
    {LOCALE_IPOSSIGNPOSN, L"1"},
    {LOCALE_INEGSIGNPOSN, L"1"},
    {LOCALE_IPOSSYMPRECEDES, L"0"},
    {LOCALE_IPOSSEPBYSPACE, L"1"},
    {LOCALE_INEGSYMPRECEDES, L"0"},
    {LOCALE_INEGSEPBYSPACE, L"1"},
    {LOCALE_SISO639LANGNAME, L"fr"},
    {LOCALE_SISO3166CTRYNAME, L"FR"},
    {LOCALE_SNAME, L"fr-FR"},
    {LOCALE_SENGCURRNAME, L"Euro"},
    {LOCALE_SNATIVECURRNAME, L"euro"},
    {LOCALE_IPAPERSIZE, L"9"},
    {LOCALE_IDIGITSUBSTITUTION, L"1"},
};

// Japanese month names are numbers with the month sign; the abbreviated
// forms are the bare numbers.
const Entry kJapaneseJP[] = {
    {LOCALE_ILANGUAGE, L"0411"},
    {LOCALE_SLANGUAGE, L"Japanese (Japan)"},
    {LOCALE_SENGLANGUAGE, L"Japanese"},
    {LOCALE_SABBREVLANGNAME, L"JPN"},
    {LOCALE_SNATIVELANGNAME, L"\u65E5\u672C\u8A9E"},
    {LOCALE_ICOUNTRY, L"81"},
    {LOCALE_SCOUNTRY, L"Japan"},
    {LOCALE_SENGCOUNTRY, L"Japan"},
    {LOCALE_SABBREVCTRYNAME, L"JPN"},
    {LOCALE_SNATIVECTRYNAME, L"\u65E5\u672C"},
    {LOCALE_IDEFAULTLANGUAGE, L"0411"},
    {LOCALE_IDEFAULTCOUNTRY, L"81"},
    {LOCALE_IDEFAULTCODEPAGE, L"932"},
    {LOCALE_IDEFAULTANSICODEPAGE, L"932"},
    {LOCALE_SLIST, L","},
    {LOCALE_IMEASURE, L"0"},
    {LOCALE_SDECIMAL, L"."},
    {LOCALE_STHOUSAND, L","},
    {LOCALE_SGROUPING, L"3;0"},
    {LOCALE_IDIGITS, L"2"},
    {LOCALE_ILZERO, L"1"},
    {LOCALE_INEGNUMBER, L"1"},
    {LOCALE_SNATIVEDIGITS, L"0123456789"},
    {LOCALE_SCURRENCY, L"\u00A5"},
    {LOCALE_SINTLSYMBOL, L"JPY"},
    {LOCALE_SMONDECIMALSEP, L"."},
    {LOCALE_SMONTHOUSANDSEP, L","},
    {LOCALE_SMONGROUPING, L"3;0"},
    {LOCALE_ICURRDIGITS, L"0"},
    {LOCALE_IINTLCURRDIGITS, L"0"},
    {LOCALE_ICURRENCY, L"0"},
    {LOCALE_INEGCURR, L"1"},
    {LOCALE_SDATE, L"/"},
    {LOCALE_STIME, L":"},
    {LOCALE_SSHORTDATE, L"yyyy/MM/dd"},
    {LOCALE_SLONGDATE, L"yyyy'\u5E74'M'\u6708'd'\u65E5'"},
    {LOCALE_STIMEFORMAT, L"tt h:mm:ss"},
    {LOCALE_SYEARMONTH, L"yyyy'\u5E74'M'\u6708'"},
    {LOCALE_IDATE, L"2"},
    {LOCALE_ILDATE, L"2"},
    {LOCALE_ITIME, L"0"},
    {LOCALE_ITIMEMARKPOSN, L"1"},
    {LOCALE_ICENTURY, L"1"},
    {LOCALE_ITLZERO, L"0"},
    {LOCALE_IDAYLZERO, L"1"},
    {LOCALE_IMONLZERO, L"1"},
    {LOCALE_S1159, L"\u5348\u524D"},
    {LOCALE_S2359, L"\u5348\u5F8C"},
    {LOCALE_ICALENDARTYPE, L"1"},
    {LOCALE_IOPTIONALCALENDAR, L"0"},
    {LOCALE_IFIRSTDAYOFWEEK, L"6"},
    {LOCALE_IFIRSTWEEKOFYEAR, L"0"},
    {LOCALE_SDAYNAME1, L"\u6708\u66DC\u65E5"},
    {LOCALE_SDAYNAME2, L"\u706B\u66DC\u65E5"},
    {LOCALE_SDAYNAME3, L"\u6C34\u66DC\u65E5"},
    {LOCALE_SDAYNAME4, L"\u6728\u66DC\u65E5"},
    {LOCALE_SDAYNAME5, L"\u91D1\u66DC\u65E5"},
    {LOCALE_SDAYNAME6, L"\u571F\u66DC\u65E5"},
    {LOCALE_SDAYNAME7, L"\u65E5\u66DC\u65E5"},
    {LOCALE_SABBREVDAYNAME1, L"\u6708"},
    {LOCALE_SABBREVDAYNAME2, L"\u706B"},
    {LOCALE_SABBREVDAYNAME3, L"\u6C34"},
    {LOCALE_SABBREVDAYNAME4, L"\u6728"},
    {LOCALE_SABBREVDAYNAME5, L"\u91D1"},
    {LOCALE_SABBREVDAYNAME6, L"\u571F"},
    {LOCALE_SABBREVDAYNAME7, L"\u65E5"},
    {LOCALE_SMONTHNAME1, L"1\u6708"},
    {LOCALE_SMONTHNAME2, L"2\u6708"},
    {LOCALE_SMONTHNAME3, L"3\u6708"},
    {LOCALE_SMONTHNAME4, L"4\u6708"},
    {LOCALE_SMONTHNAME5, L"5\u6708"},
    {LOCALE_SMONTHNAME6, L"6\u6708"},
    {LOCALE_SMONTHNAME7, L"7\u6708"},
    {LOCALE_SMONTHNAME8, L"8\u6708"},
    {LOCALE_SMONTHNAME9, L"9\u6708"},
    {LOCALE_SMONTHNAME10, L"10\u6708"},
    {LOCALE_SMONTHNAME11, L"11\u6708"},
    {LOCALE_SMONTHNAME12, L"12\u6708"},
    {LOCALE_SMONTHNAME13, L""},
    {LOCALE_SABBREVMONTHNAME1, L"1"},
    {LOCALE_SABBREVMONTHNAME2, L"2"},
    {LOCALE_SABBREVMONTHNAME3, L"3"},
    {LOCALE_SABBREVMONTHNAME4, L"4"},
    {LOCALE_SABBREVMONTHNAME5, L"5"},
    {LOCALE_SABBREVMONTHNAME6, L"6"},
    {LOCALE_SABBREVMONTHNAME7, L"7"},
    {LOCALE_SABBREVMONTHNAME8, L"8"},
    {LOCALE_SABBREVMONTHNAME9, L"9"},
    {LOCALE_SABBREVMONTHNAME10, L"10"},
    {LOCALE_SABBREVMONTHNAME11, L"11"},
    {LOCALE_SABBREVMONTHNAME12, L"12"},
    {LOCALE_SABBREVMONTHNAME13, L""},
    {LOCALE_SPOSITIVESIGN, L""},
    {LOCALE_SNEGATIVESIGN, L"-"},
    {LOCALE_IPOSSIGNPOSN, L"3"},
    {LOCALE_INEGSIGNPOSN, L"0"},
    {LOCALE_IPOSSYMPRECEDES, L"1"},
    {LOCALE_IPOSSEPBYSPACE, L"0"},
    {LOCALE_INEGSYMPRECEDES, L"1"},
    {LOCALE_INEGSEPBYSPACE, L"0"},
    {LOCALE_SISO639LANGNAME, L"ja"},
    {LOCALE_SISO3166CTRYNAME, L"JP"},
    {LOCALE_SNAME, L"ja-JP"},
    {LOCALE_SENGCURRNAME, L"Japanese Yen"},
    {LOCALE_SNATIVECURRNAME, L"\u5186"},
    {LOCALE_IPAPERSIZE, L"9"},
    {LOCALE_IDIGITSUBSTITUTION, L"1"},
};

// The invariant locale: English names, ISO-like numeric conventions.
const Entry kInvariant[] = {
    {LOCALE_ILANGUAGE, L"007f"},
    {LOCALE_SLANGUAGE, L"Invariant Language (Invariant Country)"},
    {LOCALE_SENGLANGUAGE, L"Invariant Language"},
    {LOCALE_SABBREVLANGNAME, L"IVL"},
    {LOCALE_SNATIVELANGNAME, L"Invariant Language"},
    {LOCALE_ICOUNTRY, L"1"},
    {LOCALE_SCOUNTRY, L"Invariant Country"},
    {LOCALE_SENGCOUNTRY, L"Invariant Country"},
    {LOCALE_SABBREVCTRYNAME, L"IVC"},
    {LOCALE_SNATIVECTRYNAME, L"Invariant Country"},
    {LOCALE_IDEFAULTLANGUAGE, L"0409"},
    {LOCALE_IDEFAULTCOUNTRY, L"1"},
    {LOCALE_IDEFAULTCODEPAGE, L"437"},
    {LOCALE_IDEFAULTANSICODEPAGE, L"1252"},
    {LOCALE_SLIST, L","},
    {LOCALE_IMEASURE, L"0"},
    {LOCALE_SDECIMAL, L"."},
    {LOCALE_STHOUSAND, L","},
    {LOCALE_SGROUPING, L"3;0"},
    {LOCALE_IDIGITS, L"2"},
    {LOCALE_ILZERO, L"1"},
    {LOCALE_INEGNUMBER, L"1"},
    {LOCALE_SNATIVEDIGITS, L"0123456789"},
    {LOCALE_SCURRENCY, L"\u00A4"},
    {LOCALE_SINTLSYMBOL, L"XDR"},
    {LOCALE_SMONDECIMALSEP, L"."},
    {LOCALE_SMONTHOUSANDSEP, L","},
    {LOCALE_SMONGROUPING, L"3;0"},
    {LOCALE_ICURRDIGITS, L"2"},
    {LOCALE_IINTLCURRDIGITS, L"2"},
    {LOCALE_ICURRENCY, L"0"},
    {LOCALE_INEGCURR, L"0"},
    {LOCALE_SDATE, L"/"},
    {LOCALE_STIME, L":"},
    {LOCALE_SSHORTDATE, L"MM/dd/yyyy"},
    {LOCALE_SLONGDATE, L"dddd, dd MMMM yyyy"},
    {LOCALE_STIMEFORMAT, L"HH:mm:ss"},
    {LOCALE_SYEARMONTH, L"yyyy MMMM"},
    {LOCALE_IDATE, L"0"},
    {LOCALE_ILDATE, L"1"},
    {LOCALE_ITIME, L"1"},
    {LOCALE_ITIMEMARKPOSN, L"0"},
    {LOCALE_ICENTURY, L"1"},
    {LOCALE_ITLZERO, L"1"},
    {LOCALE_IDAYLZERO, L"1"},
    {LOCALE_IMONLZERO, L"1"},
    {LOCALE_S1159, L"AM"},
    {LOCALE_S2359, L"PM"},
    {LOCALE_ICALENDARTYPE, L"1"},
    {LOCALE_IOPTIONALCALENDAR, L"0"},
    {LOCALE_IFIRSTDAYOFWEEK, L"6"},
    {LOCALE_IFIRSTWEEKOFYEAR, L"0"},
    {LOCALE_SPOSITIVESIGN, L"+"},
    {LOCALE_SNEGATIVESIGN, L"-"},
    {LOCALE_IPOSSIGNPOSN, L"3"},
    {LOCALE_INEGSIGNPOSN, L"0"},
    {LOCALE_IPOSSYMPRECEDES, L"1"},
    {LOCALE_IPOSSEPBYSPACE, L"0"},
    {LOCALE_INEGSYMPRECEDES, L"1"},
    {LOCALE_INEGSEPBYSPACE, L"0"},
    {LOCALE_SISO639LANGNAME, L"iv"},
    {LOCALE_SISO3166CTRYNAME, L"IV"},
    {LOCALE_SNAME, L""},
    {LOCALE_SENGCURRNAME, L"International Monetary Fund"},
    {LOCALE_SNATIVECURRNAME, L"International Monetary Fund"},
    {LOCALE_IPAPERSIZE, L"9"},
    {LOCALE_IDIGITSUBSTITUTION, L"1"},
};

// Ties a locale id to its entries; the count is kept because the tables differ in length.
struct LocaleTable {
    LCID lcid;
    const Entry* entries;
    size_t count;
};

// The order matters: a search by primary language takes the first match, and RuntimeLocales offers
// the locales in this order. A new table needs a row here to be found.
const LocaleTable kTables[] = {
    {0x0409, kEnglishUS, sizeof(kEnglishUS) / sizeof(Entry)},
    {0x0407, kGermanDE, sizeof(kGermanDE) / sizeof(Entry)},
    {0x040C, kFrenchFR, sizeof(kFrenchFR) / sizeof(Entry)},
    {0x0411, kJapaneseJP, sizeof(kJapaneseJP) / sizeof(Entry)},
    {0x007F, kInvariant, sizeof(kInvariant) / sizeof(Entry)},
};

// Process-wide settings. The mutex guards the fields below it and is not recursive, so code that
// holds it must not call Resolve, Lookup or DefaultLcid.
struct State {
    std::mutex lock;
    // English (United States) until the environment has been read or a default has been set.
    LCID defaultLcid = 0x0409;
    // Keyed by the resolved locale id and the type without its flag bits. An entry here wins over
    // the environment's data and the tables.
    std::map<std::pair<LCID, LCTYPE>, std::wstring> overrides;
    // The environment's locale, read once on first use.
    bool userRead = false;
    // Its values count only while its loaded flag is set; InstallUser clears them otherwise.
    TavUserLocale user;
};

// A function-local static, so the first caller constructs it, and the language makes that
// construction thread-safe.
State& GetState() {
    static State s;
    return s;
}

// The thread's own choice, stored as it was passed; 0 means none, and GetThreadLocale then gives
// the default.
thread_local LCID t_threadLocale = 0;

// Exact match on the id, with no language fallback; null when there is no such table.
const LocaleTable* FindTable(LCID lcid) {
    for (const LocaleTable& t : kTables)
        if (t.lcid == lcid) return &t;
    return nullptr;
}


// Linear search of one table, without overrides or the environment. A value that is present but
// empty, such as the thirteenth month's name, counts as found; on false the output is left as it
// was.
bool TableValue(LCID id, LCTYPE type, std::wstring& out) {
    const LocaleTable* t = FindTable(id);
    if (!t) return false;
    for (size_t i = 0; i < t->count; ++i)
        if (t->entries[i].type == type) {
            out = t->entries[i].text;
            return true;
        }
    return false;
}

// The reader that is handed to TavReadUserLocale. It touches the constant tables and not State, so
// it needs no lock. A missing value comes back empty.
std::wstring TableText(LCID id, LCTYPE type) {
    std::wstring v;
    TableValue(id, type, v);
    return v;
}

// Makes the environment's locale the default; one whose data the C library
// lacks falls back to its table, or to English (United States).
void InstallUser(State& s, TavUserLocale user) {
    // Call with the lock held. Setting this flag is what stops DefaultLcid from reading the
    // environment again.
    s.userRead = true;
    s.user = std::move(user);
    if (!s.user.loaded) s.user.values.clear();
    // An id is accepted when its data was loaded or when a table can stand in for it. With
    // neither, and likewise with id 0, the default becomes 0x0409.
    if (s.user.lcid && (s.user.loaded || FindTable(s.user.lcid))) s.defaultLcid = s.user.lcid;
    else s.defaultLcid = 0x0409;
}

// The default locale id, the environment read on first use. Call unlocked.
LCID DefaultLcid() {
    State& s = GetState();
    {
        // The quick path: once the environment has been read, the answer takes one short lock.
        std::lock_guard<std::mutex> g(s.lock);
        if (s.userRead) return s.defaultLcid;
    }
    // Read without the lock, so other threads are not held up meanwhile. Two threads may both get
    // here on first use.
    TavUserLocale user = TavReadUserLocale(TableText);
    std::lock_guard<std::mutex> g(s.lock);
    // Checked again because another thread may have installed its result, or a default may have
    // been set, since the first check. The late result is then dropped.
    if (!s.userRead) InstallUser(s, std::move(user));
    return s.defaultLcid;
}

// The environment's locale when its data is in use, else 0.
LCID UserLcid() {
    // Called for its effect: it makes sure the environment has been read. It must come before the
    // lock below, which it takes itself.
    DefaultLcid();
    State& s = GetState();
    std::lock_guard<std::mutex> g(s.lock);
    return s.user.loaded ? s.user.lcid : 0;
}

// A locale counts as known when it has a table or is the environment's loaded locale. The test for
// 0 is needed because UserLcid returns 0 when there is none.
bool Known(LCID id) { return FindTable(id) || (id && id == UserLcid()); }

// Resolves the default locale ids to a table's id; 0 when unknown.
LCID Resolve(LCID lcid) {
    // Drops the sort order held in the upper bits, so one language with different sort ids
    // resolves to the same locale.
    LANGID lang = LANGIDFROMLCID(lcid);
    if (lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT || lcid == LOCALE_NEUTRAL || lang == 0x0400 ||
        lang == 0x0800 || lang == 0)
        return DefaultLcid();
    if (lang == LANG_INVARIANT) return 0x007F;
    // A neutral sublanguage picks the language's table.
    if (SUBLANGID(lang) == SUBLANG_NEUTRAL) {
        // Language 0x0007, German without a country, becomes 0x0407. When no table has the
        // language, the id still goes through the Known test below.
        for (const LocaleTable& t : kTables)
            if (PRIMARYLANGID(t.lcid) == PRIMARYLANGID(lang)) return t.lcid;
    }
    // A specific country is not replaced by its neighbour: 0x0C07, German for Austria, gives 0
    // unless it is the environment's loaded locale.
    return Known(lang) ? lang : 0;
}


// Looks a value up: overrides first, then the environment's locale data,
// then the table (a locale without one borrows from its language's table or
// from English).
bool Lookup(LCID lcid, LCTYPE type, std::wstring& out) {
    // Resolved before the lock is taken, because resolving a default id or testing an unknown one
    // locks State itself.
    LCID id = Resolve(lcid);
    if (!id) return false;
    {
        State& s = GetState();
        std::lock_guard<std::mutex> g(s.lock);
        // The key uses the resolved id, so an override set through LOCALE_USER_DEFAULT is also
        // found through the explicit id.
        auto it = s.overrides.find({id, type});
        if (it != s.overrides.end()) {
            out = it->second;
            return true;
        }
        // The environment's data answers for its own locale alone. A type it does not hold falls
        // through to the tables.
        if (s.user.loaded && s.user.lcid == id) {
            auto v = s.user.values.find(type);
            if (v != s.user.values.end()) {
                out = v->second;
                return true;
            }
        }
    }
    // Outside the block above, so the lock is free again by the time the invariant case calls
    // Lookup a second time. That second call also sees overrides set for English.
    if (TableValue(id, type, out)) return true;
    // The invariant table borrows its names from English.
    if (id == 0x007F) return Lookup(0x0409, type, out);
    // Only an environment locale gets this far without a table. Loaded data for 0x0C07 that lacks
    // a type borrows it from the German table; a language without a table borrows from English.
    if (!FindTable(id)) {
        for (const LocaleTable& t : kTables)
            if (t.lcid != 0x007F && PRIMARYLANGID(t.lcid) == PRIMARYLANGID(id)) return TableValue(t.lcid, type, out);
        return TableValue(0x0409, type, out);
    }
    // The locale has a table but the type is not in it, which GetLocaleInfoW reports as an invalid
    // flag.
    return false;
}

// Lookup for callers that can do with an empty string when the locale or the type is unknown.
std::wstring Value(LCID lcid, LCTYPE type) {
    std::wstring v;
    Lookup(lcid, type, v);
    return v;
}

// Sets the error and gives 0, which serves both as the "nothing written" count and as FALSE, so
// callers of either kind can return it directly.
int NlsFail(DWORD code) {
    SetLastError(code);
    return 0;
}

// Copies text (with its NUL) to a caller's buffer with the usual size rules.
int CopyOut(const std::wstring& text, LPWSTR buffer, int cch) {
    // The count includes the NUL: "Mon" needs 4. A size of 0 asks for that count and writes
    // nothing, and a buffer that is too small is refused without a partial copy.
    int need = (int)text.size() + 1;
    if (cch < 0 || (cch > 0 && !buffer)) return NlsFail(ERROR_INVALID_PARAMETER);
    if (cch == 0) return need;
    if (cch < need) return NlsFail(ERROR_INSUFFICIENT_BUFFER);
    std::wmemcpy(buffer, text.c_str(), (size_t)need);
    return need;
}

} // namespace

// ---------------------------------------------------------------- locale ids
LCID GetUserDefaultLCID() { return DefaultLcid(); }
// The system's locale and the user's are one and the same here.
LCID GetSystemDefaultLCID() { return GetUserDefaultLCID(); }
// Without a choice of its own, a thread keeps following the default even when that changes later.
LCID GetThreadLocale() { return t_threadLocale ? t_threadLocale : GetUserDefaultLCID(); }
BOOL SetThreadLocale(LCID locale) {
    // Tested, but stored unresolved. Passing 0 resolves to the default and so succeeds, and
    // storing it takes the thread back to following the default.
    if (!Resolve(locale)) return NlsFail(ERROR_INVALID_PARAMETER);
    t_threadLocale = locale;
    return TRUE;
}
LANGID GetUserDefaultLangID() { return LANGIDFROMLCID(GetUserDefaultLCID()); }
LANGID GetSystemDefaultLangID() { return LANGIDFROMLCID(GetSystemDefaultLCID()); }
LANGID GetUserDefaultUILanguage() { return GetUserDefaultLangID(); }
LANGID GetSystemDefaultUILanguage() { return GetSystemDefaultLangID(); }
// Valid means that Resolve finds data for it, so the default ids count as well; the second
// argument takes no part.
BOOL IsValidLocale(LCID locale, DWORD) { return Resolve(locale) != 0; }

// ---------------------------------------------------------------- test hooks
BOOL TavSetDefaultLocale(LCID locale) {
    // Accepts only locales with a built-in table, whatever the environment holds. The sort bits
    // are dropped in the test and in the stored id alike.
    if (!FindTable(LANGIDFROMLCID(locale))) return FALSE;
    State& s = GetState();
    std::lock_guard<std::mutex> g(s.lock);
    // Marks the environment as read although it was not; otherwise the next DefaultLcid call would
    // replace the default set here.
    s.userRead = true;
    s.user = TavUserLocale();
    s.defaultLcid = LANGIDFROMLCID(locale);
    return TRUE;
}

LCID TavLoadUserLocale() {
    // Reads the environment even if that was done before, and installs the result unconditionally,
    // unlike DefaultLcid. The read comes before the lock, as it does there.
    TavUserLocale user = TavReadUserLocale(TableText);
    State& s = GetState();
    std::lock_guard<std::mutex> g(s.lock);
    InstallUser(s, std::move(user));
    return s.defaultLcid;
}

void TavSetLocaleValue(LCID locale, LCTYPE type, LPCWSTR text) {
    // Before the lock, since Resolve may take it. An unknown locale is ignored without an error.
    LCID id = Resolve(locale);
    if (!id) return;
    State& s = GetState();
    std::lock_guard<std::mutex> g(s.lock);
    // Lookups use the bare type, so a flag bit left in the key would make the override impossible
    // to find.
    type &= ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER);
    // A null text removes the override and brings back the value underneath; an empty text is an
    // override in its own right.
    if (text) s.overrides[{id, type}] = text;
    else s.overrides.erase({id, type});
}

// Leaves a fixed state that does not depend on the environment: English (United States), no
// overrides, and the environment marked as read. The thread locale is cleared for the calling
// thread alone.
void TavResetLocale() {
    State& s = GetState();
    std::lock_guard<std::mutex> g(s.lock);
    s.userRead = true;
    s.user = TavUserLocale();
    s.defaultLcid = 0x0409;
    s.overrides.clear();
    t_threadLocale = 0;
}

// ---------------------------------------------------------------- locale information
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int cchData) {
    bool asNumber = (type & LOCALE_RETURN_NUMBER) != 0;
    // The tables and overrides are keyed by bare types, so the modifier bits come off before the
    // search.
    LCTYPE t = type & ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER);
    // Tested apart from Lookup so that an unknown locale and an unknown type give different
    // errors.
    if (!Resolve(locale)) return NlsFail(ERROR_INVALID_PARAMETER);
    std::wstring text;
    if (!Lookup(locale, t, text)) return NlsFail(ERROR_INVALID_FLAGS);
    if (asNumber) {
        // Only the numeric (I…) values have a number form.
        if (text.empty()) return NlsFail(ERROR_INVALID_FLAGS);
        DWORD v = 0;
        // The two language ids are stored in hexadecimal and the rest in decimal: "040c" gives
        // 1036, while the country code "49" gives 49. A character that is not a digit in that base
        // fails the call.
        bool hex = t == LOCALE_ILANGUAGE || t == LOCALE_IDEFAULTLANGUAGE;
        for (wchar_t c : text) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return NlsFail(ERROR_INVALID_FLAGS);
            v = v * (hex ? 16 : 10) + (DWORD)d;
        }
        // The size of a DWORD in WCHAR units, rounded up: 1 where WCHAR has four bytes, 2 where it
        // has two. This is what the caller gets as the length.
        const int units = (int)((sizeof(DWORD) + sizeof(WCHAR) - 1) / sizeof(WCHAR));
        if (cchData == 0) return units;
        if (!data) return NlsFail(ERROR_INVALID_PARAMETER);
        if (cchData < units) return NlsFail(ERROR_INSUFFICIENT_BUFFER);
        // Copied as bytes, because the caller's text buffer receives the raw number and not its
        // digits.
        std::memcpy(data, &v, sizeof(DWORD));
        return units;
    }
    return CopyOut(text, data, cchData);
}

int GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int cchData) {
    // The number form is counted in bytes here, so the wide call writes to a local buffer and its
    // unit count is replaced by 4. Running that call first lets its errors for the locale or the
    // type come through.
    if (type & LOCALE_RETURN_NUMBER) {
        DWORD v;
        WCHAR tmp[4];
        if (!GetLocaleInfoW(locale, type, tmp, 4)) return 0;
        std::memcpy(&v, tmp, sizeof v);
        if (cchData == 0) return (int)sizeof(DWORD);
        if (!data) return NlsFail(ERROR_INVALID_PARAMETER);
        if (cchData < (int)sizeof(DWORD)) return NlsFail(ERROR_INSUFFICIENT_BUFFER);
        std::memcpy(data, &v, sizeof v);
        return (int)sizeof(DWORD);
    }
    // Asks for the length, fetches the text and then converts it. The final call applies the
    // caller's size, which may differ from the wide length in a multibyte code page.
    int n = GetLocaleInfoW(locale, type, nullptr, 0);
    if (!n) return 0;
    std::wstring w((size_t)n, L'\0');
    GetLocaleInfoW(locale, type, w.data(), n);
    return WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, data, cchData, nullptr, nullptr);
}

namespace {
// Replaces a separator in a picture, outside quoted text.
std::wstring ReplaceSeparator(const std::wstring& picture, const std::wstring& from, const std::wstring& to) {
    // An empty separator would match at every position without moving forward, and the loop would
    // not end.
    if (from.empty()) return picture;
    std::wstring out;
    bool quoted = false;
    for (size_t i = 0; i < picture.size();) {
        // Quotes are copied and flip the state, so "h:mm 'a:b'" with ":" changed to "." becomes
        // "h.mm 'a:b'". A doubled quote flips it twice and leaves it as it was.
        if (picture[i] == L'\'') {
            quoted = !quoted;
            out.push_back(picture[i++]);
        } else if (!quoted && picture.compare(i, from.size(), from) == 0) {
            out += to;
            i += from.size();
        } else {
            out.push_back(picture[i++]);
        }
    }
    return out;
}
} // namespace

// Stores an override for the process; nothing is written to the host's settings. A new date
// separator reaches the short picture, not the long one.
BOOL SetLocaleInfoW(LCID locale, LCTYPE type, LPCWSTR data) {
    if (!data || !Resolve(locale)) return NlsFail(ERROR_INVALID_PARAMETER);
    type &= ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP);
    // A new separator goes into the locale's own picture as well.
    if (type == LOCALE_STIME)
        TavSetLocaleValue(locale, LOCALE_STIMEFORMAT,
                          ReplaceSeparator(Value(locale, LOCALE_STIMEFORMAT), Value(locale, LOCALE_STIME), data).c_str());
    if (type == LOCALE_SDATE)
        TavSetLocaleValue(locale, LOCALE_SSHORTDATE,
                          ReplaceSeparator(Value(locale, LOCALE_SSHORTDATE), Value(locale, LOCALE_SDATE), data).c_str());
    // Stored last: the replacements above need the old separator, which Value would no longer
    // return once this override is in place. Setting the time separator to "." turns "h:mm:ss tt"
    // into "h.mm.ss tt".
    TavSetLocaleValue(locale, type, data);
    return TRUE;
}

// ---------------------------------------------------------------- dates and times
namespace {

// Gregorian rule: 2000 is a leap year, 1900 is not.
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the array directly; ValidDate tests it before calling.
int MonthDays(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// 0 = Sunday.
int DayOfWeek(int y, int m, int d) {
    static const int t[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so a leap day takes effect from March on.
    // For 15 March 2024 the sum is 2024 + 506 - 20 + 5 + 2 + 15 = 2532, which leaves 5, a Friday.
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

// The local time used when a caller passes no date or time. Milliseconds stay 0.
SYSTEMTIME Now() {
    std::time_t t = TavNowTime();
    std::tm tm{};
    localtime_r(&t, &tm);
    SYSTEMTIME st{};
    st.wYear = (WORD)(tm.tm_year + 1900);
    st.wMonth = (WORD)(tm.tm_mon + 1);
    st.wDay = (WORD)tm.tm_mday;
    st.wDayOfWeek = (WORD)tm.tm_wday;
    st.wHour = (WORD)tm.tm_hour;
    st.wMinute = (WORD)tm.tm_min;
    // The C library may report second 60 for a leap second, which ValidTime would refuse.
    st.wSecond = (WORD)(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    return st;
}

// Pads with zeros but does not cut: 7 with two digits gives "07", and 12 with one digit stays
// "12".
std::wstring Number(int v, int minDigits) {
    std::wstring r = std::to_wstring(v);
    while ((int)r.size() < minDigits) r.insert(r.begin(), L'0');
    return r;
}

// One piece of a picture: a field (letter and count) or literal text.
struct Piece {
    wchar_t letter; // 0 for literal text
    // How often the letter is repeated. Text has 0, or -1 when GetTimeFormatW has marked it as the
    // suffix of the field before it.
    int count;
    std::wstring text;
};

// Splits a picture into runs of the given letters and the text between them: "dd.MM.yyyy" gives d
// twice, ".", M twice, "." and y four times. Letters not in the set are literal text, so dates and
// times share this parser.
std::vector<Piece> ParsePicture(const wchar_t* p, const wchar_t* letters) {
    std::vector<Piece> out;
    auto literal = [&](wchar_t c) {
        // Starts a new text piece only after a field or at the beginning, so quoted and plain text
        // side by side join into one piece.
        if (out.empty() || out.back().letter) out.push_back({0, 0, L""});
        out.back().text.push_back(c);
    };
    while (*p) {
        if (*p == L'\'') {
            ++p;
            for (;;) {
                // A quote that is not closed runs to the end of the picture and is no error.
                if (!*p) break;
                if (*p == L'\'') {
                    // Inside quotes a doubled quote stands for one: "'o''clock'" gives "o'clock".
                    if (p[1] == L'\'') {
                        literal(L'\'');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                literal(*p++);
            }
            continue;
        }
        // wcschr would also match the terminating NUL; the loop condition has already ruled that
        // out.
        if (std::wcschr(letters, *p)) {
            wchar_t c = *p;
            int n = 0;
            // A change of letter ends the field, so "ddM" is two fields. The NUL ends it too,
            // since it differs from the letter.
            while (*p == c) {
                ++n;
                ++p;
            }
            out.push_back({c, n, L""});
            continue;
        }
        literal(*p++);
    }
    return out;
}

// The month test comes before the day test because MonthDays relies on it. The day of the week is
// not checked, as GetDateFormatW works it out itself.
bool ValidDate(const SYSTEMTIME& st) {
    return st.wYear >= 1 && st.wYear <= 9999 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 &&
           st.wDay <= MonthDays(st.wYear, st.wMonth);
}
bool ValidTime(const SYSTEMTIME& st) {
    return st.wHour <= 23 && st.wMinute <= 59 && st.wSecond <= 59 && st.wMilliseconds <= 999;
}

} // namespace

int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer, int cchDate) {
    // Checked up front so that bad arguments fail before any text is built. A size of 0 with a
    // null buffer is allowed and asks for the length.
    if (!Resolve(locale) || cchDate < 0 || (cchDate > 0 && !buffer)) return NlsFail(ERROR_INVALID_PARAMETER);
    DWORD kinds = flags & (DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH);
    // Nonzero when more than one kind is set: removing the lowest set bit leaves another. No kind
    // at all is fine and means the short date.
    if (kinds & (kinds - 1)) return NlsFail(ERROR_INVALID_FLAGS);
    // A caller's own picture and a request for one of the locale's pictures exclude each other.
    if (format && kinds) return NlsFail(ERROR_INVALID_FLAGS);
    SYSTEMTIME st = date ? *date : Now();
    if (!ValidDate(st)) return NlsFail(ERROR_INVALID_PARAMETER);
    std::wstring picture;
    if (format) picture = format;
    else picture = Value(locale, kinds == DATE_LONGDATE ? LOCALE_SLONGDATE
                                 : kinds == DATE_YEARMONTH ? LOCALE_SYEARMONTH
                                                           : LOCALE_SSHORTDATE);
    // Taken from the date itself; the wDayOfWeek in the caller's structure has no influence on the
    // name printed.
    int dow = DayOfWeek(st.wYear, st.wMonth, st.wDay);
    std::wstring out;
    for (const Piece& pc : ParsePicture(picture.c_str(), L"dMyg")) {
        switch (pc.letter) {
        case 0: out += pc.text; break;
        case L'd':
            // One or two letters give the number, three the short name and more the full name. Day
            // names start at Monday while dow starts at Sunday, hence the shift: Sunday, 0,
            // becomes offset 6. This needs the seven type constants to be consecutive.
            if (pc.count <= 2) out += Number(st.wDay, pc.count);
            else out += Value(locale, (pc.count == 3 ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1) + (dow + 6) % 7);
            break;
        case L'M':
            // The same rule for months, where month 1 is offset 0 from the first name.
            if (pc.count <= 2) out += Number(st.wMonth, pc.count);
            else out += Value(locale, (pc.count == 3 ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1) + st.wMonth - 1);
            break;
        case L'y':
            // For the year 2005, "y" gives "5", "yy" gives "05", and three or more letters give
            // "2005".
            if (pc.count == 1) out += Number(st.wYear % 100, 1);
            else if (pc.count == 2) out += Number(st.wYear % 100, 2);
            else out += Number(st.wYear, 1);
            break;
        // The resolved id is tested, so a default or neutral id that leads to German also gets the
        // German era text.
        case L'g': out += PRIMARYLANGID(Resolve(locale)) == LANG_GERMAN ? L"n. Chr." : L"A.D."; break;
        }
    }
    return CopyOut(out, buffer, cchDate);
}

int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int cchTime) {
    if (!Resolve(locale) || cchTime < 0 || (cchTime > 0 && !buffer)) return NlsFail(ERROR_INVALID_PARAMETER);
    const DWORD known = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT |
                        LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;
    // Flags outside this set are refused rather than ignored.
    if (flags & ~known) return NlsFail(ERROR_INVALID_FLAGS);
    if (format && (flags & LOCALE_NOUSEROVERRIDE)) return NlsFail(ERROR_INVALID_FLAGS);
    SYSTEMTIME st = time ? *time : Now();
    if (!ValidTime(st)) return NlsFail(ERROR_INVALID_PARAMETER);
    std::wstring picture = format ? std::wstring(format) : Value(locale, LOCALE_STIMEFORMAT);
    // A word right after a field is that field's own suffix ("時" after the
    // hour): it goes with its field.
    std::vector<Piece> pieces;
    // Sorts the text into suffixes and separators before anything is dropped. Just a text piece
    // directly behind a field is examined, so leading text stays ordinary.
    for (Piece& p : ParsePicture(picture.c_str(), L"hHmst")) {
        if (!p.letter && !pieces.empty() && pieces.back().letter) {
            const size_t n = TavFieldSuffixLength(p.text);
            if (n > 0) {
                // The count of -1 marks the suffix; whatever follows it in the same piece becomes
                // an ordinary separator with 0.
                pieces.push_back({0, -1, p.text.substr(0, n)});
                if (n < p.text.size()) pieces.push_back({0, 0, p.text.substr(n)});
                continue;
            }
        }
        pieces.push_back(p);
    }
    // Fields the flags take out go together with their suffix and the text
    // that separates them from the field before (or, for a leading field,
    // after).
    bool force24 = (flags & TIME_FORCE24HOURFORMAT) != 0;
    // Leaving out the minutes leaves out the seconds too, and the 24-hour form has no use for a
    // day-half marker.
    auto dropped = [&](const Piece& p) {
        if (p.letter == L'm') return (flags & TIME_NOMINUTESORSECONDS) != 0;
        if (p.letter == L's') return (flags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS)) != 0;
        if (p.letter == L't') return (flags & TIME_NOTIMEMARKER) != 0 || force24;
        return false;
    };
    std::vector<Piece> kept;
    // These carry a dropped field's effect forward: one takes the separator after a leading field,
    // the other the field's own suffix.
    bool dropNextLiteral = false, dropSuffix = false;
    // In "h:mm:ss tt" without seconds, dropping "ss" also removes the ":" kept before it, which
    // leaves "h:mm tt". In "tt h:mm:ss" without the marker no field stands before "tt", so the
    // blank after it goes instead.
    for (const Piece& p : pieces) {
        const bool suffix = !p.letter && p.count < 0;
        if (suffix && dropSuffix) {
            dropSuffix = false;
            continue;
        }
        dropSuffix = false;
        if (p.letter && dropped(p)) {
            // Text at the very start is not enough: only a field that was kept means there is a
            // separator to take back.
            bool hadField = false;
            for (const Piece& k : kept)
                if (k.letter) hadField = true;
            if (hadField) {
                // A suffix at the end belongs to the field before and stays; only ordinary text is
                // removed.
                if (!kept.empty() && !kept.back().letter && kept.back().count >= 0) kept.pop_back();
            } else {
                dropNextLiteral = true;
            }
            dropSuffix = true;
            continue;
        }
        if (!p.letter && !suffix && dropNextLiteral) {
            dropNextLiteral = false;
            continue;
        }
        // A field that is kept ends the wait, so a separator further on is not removed by mistake.
        if (p.letter) dropNextLiteral = false;
        kept.push_back(p);
    }
    // Hours 0 to 11 take the first marker and 12 to 23 the second, so noon already counts as
    // afternoon.
    std::wstring marker = Value(locale, st.wHour < 12 ? LOCALE_S1159 : LOCALE_S2359);
    std::wstring out;
    for (const Piece& p : kept) {
        // More than two letters behave like two: "hhh" pads to two digits.
        int n = p.count > 2 ? 2 : p.count;
        switch (p.letter) {
        case 0: out += p.text; break;
        case L'h':
            // Forcing 24 hours turns the picture's "h" into the full hour. Otherwise 0 and 12 both
            // show as 12, and 13 shows as 1.
            if (force24) out += Number(st.wHour, n);
            else out += Number(st.wHour % 12 == 0 ? 12 : st.wHour % 12, n);
            break;
        case L'H': out += Number(st.wHour, n); break;
        case L'm': out += Number(st.wMinute, n); break;
        case L's': out += Number(st.wSecond, n); break;
        case L't':
            // One "t" gives the marker's first character, for example "P". An empty marker is fine
            // here and adds nothing.
            if (n == 1) out += marker.substr(0, 1);
            else out += marker;
            break;
        }
    }
    return CopyOut(out, buffer, cchTime);
}

// ---------------------------------------------------------------- numbers and currency
namespace {

// What number and currency formatting have in common, filled either from a caller's structure or
// from locale values. Sign and symbol placement are kept apart from it.
struct NumberStyle {
    int digits;
    bool leadingZero;
    std::vector<int> grouping; // group sizes from the right; a trailing 0 repeats the one before
    std::wstring decimal, thousand;
};

// Reads the locale's text form: "3;0" gives 3 and 0, "3;2;0" gives 3, 2 and 0. Characters other
// than digits and semicolons are skipped, and text without a number gives an empty list, which
// means no grouping.
std::vector<int> GroupingFromText(const std::wstring& text) {
    std::vector<int> g;
    int cur = 0;
    bool any = false;
    for (wchar_t c : text) {
        if (c >= '0' && c <= '9') {
            cur = cur * 10 + (c - '0');
            any = true;
        } else if (c == ';') {
            g.push_back(cur);
            cur = 0;
            any = false;
        }
    }
    // The last number has no semicolon behind it and is added here; a trailing semicolon adds
    // nothing.
    if (any) g.push_back(cur);
    return g;
}

// The structure's form: 3 is "3;0", 32 is "3;2;0", 0 is no grouping.
std::vector<int> GroupingFromValue(UINT v) {
    std::vector<int> g;
    if (v == 0) return g;
    std::wstring digits = std::to_wstring(v);
    for (wchar_t c : digits) g.push_back(c - '0');
    g.push_back(0);
    return g;
}

// Splits "-123.456" into sign, integer digits and fraction digits rounded
// to `digits` places. False when the text is not a plain number.
bool ParsePlain(LPCWSTR value, int digits, bool& neg, std::string& whole, std::string& frac) {
    // A null text counts as a malformed number, which both formatters report as an invalid
    // parameter.
    if (!value) return false;
    const wchar_t* p = value;
    neg = false;
    // A minus is the one sign accepted, and the point is "." in every locale: the input is plain
    // text, not text in the locale's own form.
    if (*p == '-') {
        neg = true;
        ++p;
    }
    whole.clear();
    frac.clear();
    while (*p >= '0' && *p <= '9') whole.push_back((char)*p++);
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') frac.push_back((char)*p++);
    }
    // Text left over fails, and so does a lone "." or "-". Digits on one side of the point are
    // enough, so "5." and ".5" pass.
    if (*p || (whole.empty() && frac.empty())) return false;
    // Decided before the cut, from the first digit that falls away: 5 or more rounds away from
    // zero. At two places 1.005 becomes 1.01, with no binary rounding involved.
    bool roundUp = (int)frac.size() > digits && frac[(size_t)digits] >= '5';
    frac.resize((size_t)digits, '0');
    if (roundUp) {
        // Both parts are joined so that a carry can cross the point. At two places "9.996" gives
        // "999", which turns into "000", gains a leading 1 and splits into "10" and "00".
        std::string all = whole + frac;
        int i = (int)all.size() - 1;
        for (; i >= 0; --i) {
            if (all[(size_t)i] == '9') {
                all[(size_t)i] = '0';
            } else {
                all[(size_t)i] += 1;
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
        whole = all.substr(0, all.size() - (size_t)digits);
        frac = all.substr(all.size() - (size_t)digits);
    }
    // "007" becomes "7" and "0" becomes empty. PlainNumber then decides whether a zero is shown
    // before the point.
    size_t nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? "" : whole.substr(nz);
    // A value that rounds to nothing loses its sign: "-0.004" at two places is plain zero.
    if (whole.empty() && frac.find_first_not_of('0') == std::string::npos) neg = false;
    return true;
}

// Cuts groups from the right. "1234567" with sizes 3 and 0 gives 567, 234 and 1, so "1,234,567";
// with 3, 2 and 0 it gives 567, 34 and 12, so "12,34,567".
std::wstring Grouped(const std::string& whole, const std::vector<int>& grouping, const std::wstring& sep) {
    std::wstring digits(whole.begin(), whole.end());
    if (grouping.empty() || grouping[0] == 0) return digits;
    std::vector<std::wstring> parts; // from the right
    size_t end = digits.size();
    size_t gi = 0;
    int size = grouping[0];
    while (end > 0) {
        if (size == 0) {
            parts.push_back(digits.substr(0, end));
            break;
        }
        size_t take = end > (size_t)size ? (size_t)size : end;
        parts.push_back(digits.substr(end - take, take));
        end -= take;
        // Moves to the next size after each group. Without a trailing 0 the sizes run out and the
        // remaining digits stay together: a lone 3 gives "1234,567".
        if (gi + 1 < grouping.size()) {
            // A trailing 0 repeats the current size.
            if (grouping[gi + 1] != 0) size = grouping[++gi];
        } else {
            size = 0; // the rest is one group
        }
    }
    std::wstring out;
    // The parts were collected from the right, so they are joined backwards, with a separator
    // after each one but the last.
    for (size_t i = parts.size(); i-- > 0;) {
        out += parts[i];
        if (i) out += sep;
    }
    return out;
}

std::wstring PlainNumber(const NumberStyle& st, const std::string& whole, const std::string& frac) {
    // An empty integer part shows "0" when the style wants a leading zero, and also when there are
    // no decimals, since nothing would be left otherwise. Half without a leading zero is ".50".
    std::wstring r = whole.empty() ? (st.leadingZero || st.digits == 0 ? L"0" : L"") : Grouped(whole, st.grouping, st.thousand);
    if (st.digits > 0) {
        r += st.decimal;
        r += std::wstring(frac.begin(), frac.end());
    }
    return r;
}

// Reads a numeric locale value in decimal. A missing or non-numeric value counts as 0.
UINT IntValue(LCID lcid, LCTYPE t) { return (UINT)std::wcstoul(Value(lcid, t).c_str(), nullptr, 10); }

// The style an explicit NUMBERFMTW or CURRENCYFMTW gives.
template <class Format>
NumberStyle StyleOf(const Format& format) {
    // The caller must have checked the two separator pointers first, because a null one cannot be
    // turned into a string.
    NumberStyle st;
    st.digits = (int)format.NumDigits;
    st.leadingZero = format.LeadingZero != 0;
    st.grouping = GroupingFromValue(format.Grouping);
    st.decimal = format.lpDecimalSep;
    st.thousand = format.lpThousandSep;
    return st;
}

// The style of a locale, from its values of the given types.
NumberStyle StyleOf(LCID lcid, LCTYPE digits, LCTYPE grouping, LCTYPE decimal, LCTYPE thousand) {
    NumberStyle st;
    st.digits = (int)IntValue(lcid, digits);
    // Numbers and currency share this one setting; the other values come from the types passed in.
    st.leadingZero = IntValue(lcid, LOCALE_ILZERO) != 0;
    st.grouping = GroupingFromText(Value(lcid, grouping));
    st.decimal = Value(lcid, decimal);
    st.thousand = Value(lcid, thousand);
    return st;
}

} // namespace

int GetNumberFormatW(LCID locale, DWORD flags, LPCWSTR value, const NUMBERFMTW* format, LPWSTR buffer, int cchNumber) {
    if (!Resolve(locale) || cchNumber < 0 || (cchNumber > 0 && !buffer)) return NlsFail(ERROR_INVALID_PARAMETER);
    // The flags concern the locale's own settings, so they make no sense beside an explicit
    // format.
    if (format && flags) return NlsFail(ERROR_INVALID_FLAGS);
    NumberStyle st;
    UINT negOrder;
    if (format) {
        // Checked before StyleOf reads the pointers. The digit limit also keeps the later cast to
        // int small.
        if (!format->lpDecimalSep || !format->lpThousandSep || format->NumDigits > 9 || format->NegativeOrder > 4)
            return NlsFail(ERROR_INVALID_PARAMETER);
        st = StyleOf(*format);
        negOrder = format->NegativeOrder;
    } else {
        st = StyleOf(locale, LOCALE_IDIGITS, LOCALE_SGROUPING, LOCALE_SDECIMAL, LOCALE_STHOUSAND);
        negOrder = IntValue(locale, LOCALE_INEGNUMBER);
    }
    bool neg;
    std::string whole, frac;
    // Rounding takes the style's digit count, so the style has to be known before the text is
    // parsed.
    if (!ParsePlain(value, st.digits, neg, whole, frac)) return NlsFail(ERROR_INVALID_PARAMETER);
    std::wstring num = PlainNumber(st, whole, frac);
    // The sign comes from the locale even when the caller supplies a format, as that structure has
    // no field for it.
    std::wstring sign = Value(locale, LOCALE_SNEGATIVESIGN);
    std::wstring out;
    // The number itself is built without a sign, and the order code places it: 0 gives "(1.50)", 1
    // gives "-1.50" and 3 gives "1.50-". A code from the locale that is not listed is treated as
    // 1.
    if (!neg) out = num;
    else switch (negOrder) {
        case 0: out = L"(" + num + L")"; break;
        case 2: out = sign + L" " + num; break;
        case 3: out = num + sign; break;
        case 4: out = num + L" " + sign; break;
        default: out = sign + num; break;
        }
    return CopyOut(out, buffer, cchNumber);
}

int GetCurrencyFormatW(LCID locale, DWORD flags, LPCWSTR value, const CURRENCYFMTW* format, LPWSTR buffer,
                       int cchCurrency) {
    if (!Resolve(locale) || cchCurrency < 0 || (cchCurrency > 0 && !buffer)) return NlsFail(ERROR_INVALID_PARAMETER);
    if (format && flags) return NlsFail(ERROR_INVALID_FLAGS);
    NumberStyle st;
    UINT negOrder, posOrder;
    std::wstring sym;
    if (format) {
        // The symbol pointer is needed as well, and the limits match the orders handled below: 0
        // to 15 for negative amounts, 0 to 3 for positive ones.
        if (!format->lpDecimalSep || !format->lpThousandSep || !format->lpCurrencySymbol || format->NumDigits > 9 ||
            format->NegativeOrder > 15 || format->PositiveOrder > 3)
            return NlsFail(ERROR_INVALID_PARAMETER);
        st = StyleOf(*format);
        negOrder = format->NegativeOrder;
        posOrder = format->PositiveOrder;
        sym = format->lpCurrencySymbol;
    } else {
        // Money has its own digit count, grouping and separators. Japanese amounts therefore have
        // no decimals although plain numbers there have two.
        st = StyleOf(locale, LOCALE_ICURRDIGITS, LOCALE_SMONGROUPING, LOCALE_SMONDECIMALSEP, LOCALE_SMONTHOUSANDSEP);
        negOrder = IntValue(locale, LOCALE_INEGCURR);
        posOrder = IntValue(locale, LOCALE_ICURRENCY);
        sym = Value(locale, LOCALE_SCURRENCY);
    }
    bool neg;
    std::string whole, frac;
    if (!ParsePlain(value, st.digits, neg, whole, frac)) return NlsFail(ERROR_INVALID_PARAMETER);
    std::wstring n = PlainNumber(st, whole, frac);
    std::wstring m = Value(locale, LOCALE_SNEGATIVESIGN);
    std::wstring out;
    // Code 0 puts the symbol in front and is the default branch. For 1234.5, English gives
    // "$1,234.50" and German, with code 3, "1.234,50 €".
    if (!neg) {
        switch (posOrder) {
        case 1: out = n + sym; break;
        case 2: out = sym + L" " + n; break;
        case 3: out = n + L" " + sym; break;
        default: out = sym + n; break;
        }
    } else {
        // With code 0 brackets replace the sign, so English gives "($1,234.50)" for -1234.5. The
        // default branch is code 15, the highest one an explicit format may ask for.
        switch (negOrder) {
        case 0: out = L"(" + sym + n + L")"; break;
        case 1: out = m + sym + n; break;
        case 2: out = sym + m + n; break;
        case 3: out = sym + n + m; break;
        case 4: out = L"(" + n + sym + L")"; break;
        case 5: out = m + n + sym; break;
        case 6: out = n + m + sym; break;
        case 7: out = n + sym + m; break;
        case 8: out = m + n + L" " + sym; break;
        case 9: out = m + sym + L" " + n; break;
        case 10: out = n + L" " + sym + m; break;
        case 11: out = sym + L" " + n + m; break;
        case 12: out = sym + L" " + m + n; break;
        case 13: out = n + m + L" " + sym; break;
        case 14: out = L"(" + sym + L" " + n + L")"; break;
        default: out = L"(" + n + L" " + sym + L")"; break;
        }
    }
    return CopyOut(out, buffer, cchCurrency);
}

// ---------------------------------------------------------------- comparison
namespace {

// Base letters of Latin-1 and Latin Extended-A, lower case ('\0' = itself).
const char kLatin1Base[64] = {
    'a', 'a', 'a', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i', 'd', 'n', 'o', 'o', 'o', 'o',
    'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   's', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'e',
    'i', 'i', 'i', 'i', 'd', 'n', 'o', 'o', 'o', 'o', 'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   'y',
};
// One base letter per character from U+0100 to U+017F, found by its offset, so the two lines
// together must stay 128 characters long.
const char kNlsLatinExtABase[] =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkklllllll"
    "lllnnnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";

// A character's rank, split by comparison level. CompareStringW looks at group and primary for the
// whole string first, then at accent, then at upper, so an early difference in case cannot
// outweigh a later difference in letters.
struct Weights {
    unsigned group;   // 1 symbols, 2 digits, 3 letters, 4 everything else
    unsigned primary; // order inside the group
    unsigned accent;  // the character folded to lower case (0 for none)
    unsigned upper;   // 1 for an upper-case letter
};

Weights WeighUncached(wchar_t c) {
    Weights w{};
    // Everything but the upper flag is derived from the lower-case form, so both cases of a letter
    // agree at the first two levels.
    wchar_t lower = TavToLower(c);
    w.upper = lower != c ? 1 : 0;
    unsigned base = 0;
    if (lower >= 'a' && lower <= 'z') base = (unsigned)lower;
    else if (lower >= 0xC0 && lower <= 0xFF && kLatin1Base[lower - 0xC0]) base = (unsigned)(unsigned char)kLatin1Base[lower - 0xC0];
    else if (lower >= 0x100 && lower <= 0x17F) base = (unsigned)(unsigned char)kNlsLatinExtABase[lower - 0x100];
    // "É" gets the primary of "e", its own lower-case code as accent and the upper flag, while "e"
    // has 0 in both. They differ from the second level on, and a plain letter sorts before its
    // accented forms.
    if (base) {
        w.group = 3;
        w.primary = base;
        w.accent = base == (unsigned)lower ? 0 : (unsigned)lower;
    } else if (c >= '0' && c <= '9') {
        w.group = 2;
        w.primary = (unsigned)c;
    } else if (TavIsAlpha(c)) {
        w.group = 3;
        // The offset places letters without a Latin base, such as Greek ones, behind a to z within
        // the letter group.
        w.primary = 0x10000 + (unsigned)lower;
    } else if (c < 0x80 || (c >= 0xA0 && c < 0xC0) || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c < 0x2070)) {
        // Symbols keep their code order. 0xD7 and 0xF7 are the multiplication and division signs,
        // which lie among the Latin-1 letters and are named one by one for that reason.
        w.group = 1;
        w.primary = (unsigned)c;
    } else {
        w.group = 4;
        w.primary = (unsigned)lower;
    }
    return w;
}

// Latin-1 and Latin Extended-A, the characters of nearly every name
// compared, weighed once.
constexpr wchar_t kWeighedAhead = 0x180;

// The table is built on the first call, and the language makes that thread-safe. Characters beyond
// it are weighed afresh each time.
Weights Weigh(wchar_t c) {
    static const auto table = [] {
        std::array<Weights, kWeighedAhead> t{};
        for (wchar_t ch = 0; ch < kWeighedAhead; ++ch) t[ch] = WeighUncached(ch);
        return t;
    }();
    return c < kWeighedAhead ? table[c] : WeighUncached(c);
}

// Walks a string's sort elements one level at a time, without building
// keys: hyphens and apostrophes (unless string sort) weigh only at the
// last level, symbols drop out when ignored.
class SortWalk {
public:
    // Keeps the caller's pointer without copying, so the text must outlive the walk. One object
    // serves either Next or NextSpecial, because both move the same position.
    SortWalk(const wchar_t* s, size_t n, DWORD flags) : s_(s), n_(n), flags_(flags) {}

    // The plain hyphen and apostrophe, the two Unicode hyphens U+2010 and U+2011, and the soft
    // hyphen.
    static bool IsSpecial(wchar_t c) { return c == '-' || c == '\'' || c == 0x2010 || c == 0x2011 || c == 0x00AD; }

    // The next element's weights; false at the end.
    bool Next(Weights& w) {
        const bool stringSort = (flags_ & SORT_STRINGSORT) != 0;
        while (i_ < n_) {
            const wchar_t c = s_[i_++];
            // Skipped here and left to CompareSpecials, so "co-op" is first compared as "coop".
            if (!stringSort && IsSpecial(c)) continue;
            w = Weigh(c);
            // Ignored symbols yield no element at all, so the characters after them move up and
            // meet the other string's next element.
            if ((flags_ & NORM_IGNORESYMBOLS) && w.group == 1) continue;
            if (flags_ & NORM_IGNORENONSPACE) w.accent = 0;
            return true;
        }
        return false;
    }
    // The next special character and its position; false at the end.
    bool NextSpecial(unsigned& pos, unsigned& ch) {
        // In a string sort Next has already weighed these characters as ordinary symbols, so there
        // is nothing left to report.
        if (flags_ & SORT_STRINGSORT) return false;
        while (i_ < n_) {
            // The position counts from the start of the text, including the characters that are
            // passed over.
            const size_t at = i_++;
            if (IsSpecial(s_[at])) {
                pos = (unsigned)at;
                ch = (unsigned)s_[at];
                return true;
            }
        }
        return false;
    }

private:
    const wchar_t* s_;
    size_t n_;
    DWORD flags_;
    size_t i_ = 0;
};

// Needs no more than "less than", so it serves plain numbers and pairs alike; pairs compare their
// first member first.
template <typename T>
int CompareValues(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

// One level of the two strings' elements compared in order; a string whose
// elements run out first sorts first.
template <typename Level>
int CompareLevel(const wchar_t* s1, size_t n1, const wchar_t* s2, size_t n2, DWORD flags, Level level) {
    // Fresh walks for each level, moved in step. The level function picks the weight to compare,
    // so skipping rules are the same at each level.
    SortWalk a(s1, n1, flags), b(s2, n2, flags);
    Weights wa{}, wb{};
    for (;;) {
        const bool moreA = a.Next(wa), moreB = b.Next(wb);
        // Both ended together means equal at this level; otherwise the string with elements left
        // is the greater one.
        if (!moreA || !moreB) return moreA == moreB ? 0 : moreA ? 1 : -1;
        if (const int r = CompareValues(level(wa), level(wb))) return r;
    }
}

int CompareSpecials(const wchar_t* s1, size_t n1, const wchar_t* s2, size_t n2, DWORD flags) {
    SortWalk a(s1, n1, flags), b(s2, n2, flags);
    unsigned pa = 0, ca = 0, pb = 0, cb = 0;
    for (;;) {
        const bool moreA = a.NextSpecial(pa, ca), moreB = b.NextSpecial(pb, cb);
        if (!moreA || !moreB) return moreA == moreB ? 0 : moreA ? 1 : -1;
        // Position goes before character: "a-bc" sorts before "ab-c" because its hyphen comes
        // earlier. A string without specials sorts before one that has them, so "coop" comes
        // before "co-op".
        if (const int r = CompareValues(std::make_pair(pa, ca), std::make_pair(pb, cb))) return r;
    }
}

} // namespace

// Compares level by level and stops at the first level that differs. The locale takes no part: the
// order is the same for each id, and an unknown id is no error.
int CompareStringW(LCID locale, DWORD flags, LPCWSTR s1, int cch1, LPCWSTR s2, int cch2) {
    // -1 asks for the length up to the NUL; lower values are refused. Zero is a valid count and
    // means an empty string.
    if (!s1 || !s2 || cch1 < -1 || cch2 < -1) return NlsFail(ERROR_INVALID_PARAMETER);
    const DWORD known = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | NORM_IGNOREKANATYPE |
                        NORM_IGNOREWIDTH | SORT_STRINGSORT | LINGUISTIC_IGNORECASE;
    if (flags & ~known) return NlsFail(ERROR_INVALID_FLAGS);
    size_t n1 = cch1 < 0 ? std::wcslen(s1) : (size_t)cch1;
    size_t n2 = cch2 < 0 ? std::wcslen(s2) : (size_t)cch2;
    // A counted string ends at an embedded NUL as well.
    for (size_t i = 0; i < n1; ++i)
        if (!s1[i]) {
            n1 = i;
            break;
        }
    for (size_t i = 0; i < n2; ++i)
        if (!s2[i]) {
            n2 = i;
            break;
        }
    // The same characters weigh the same at every level.
    if (n1 == n2 && std::wmemcmp(s1, s2, n1) == 0) return CSTR_EQUAL;
    // The group decides before the order inside it: symbols come before digits, and digits before
    // letters.
    int r = CompareLevel(s1, n1, s2, n2, flags, [](const Weights& w) { return std::make_pair(w.group, w.primary); });
    // Accents outrank case, because case is looked at only when this level is equal too: "role"
    // and "Role" both come before "rôle".
    if (!r) r = CompareLevel(s1, n1, s2, n2, flags, [](const Weights& w) { return w.accent; });
    // Lower case comes first, as its weight is 0. Either of the two ignore flags skips this level.
    if (!r && !(flags & (NORM_IGNORECASE | LINGUISTIC_IGNORECASE)))
        r = CompareLevel(s1, n1, s2, n2, flags, [](const Weights& w) { return w.upper; });
    // The last tie-breaker, reached when the strings agree in everything but their hyphens and
    // apostrophes.
    if (!r) r = CompareSpecials(s1, n1, s2, n2, flags);
    // CSTR_EQUAL lies between the other two results, and 0 stays free to signal failure.
    return r < 0 ? CSTR_LESS_THAN : r > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

int CompareStringA(LCID locale, DWORD flags, LPCSTR s1, int cch1, LPCSTR s2, int cch2) {
    if (!s1 || !s2 || cch1 < -1 || cch2 < -1) return NlsFail(ERROR_INVALID_PARAMETER);
    size_t n1 = cch1 < 0 ? std::strlen(s1) : (size_t)cch1;
    size_t n2 = cch2 < 0 ? std::strlen(s2) : (size_t)cch2;
    std::wstring w1, w2;
    // Converted byte by byte, so each string keeps its count, and the wide function applies its
    // own stop at an embedded NUL.
    for (size_t i = 0; i < n1; ++i) w1.push_back(TavAnsiToWide((unsigned char)s1[i]));
    for (size_t i = 0; i < n2; ++i) w2.push_back(TavAnsiToWide((unsigned char)s2[i]));
    return CompareStringW(locale, flags, w1.c_str(), (int)w1.size(), w2.c_str(), (int)w2.size());
}

// Null sorts before any string and equals another null, so null is settled before CompareStringW
// would refuse it. Subtracting CSTR_EQUAL turns the three results into -1, 0 and 1.
int lstrcmpW(LPCWSTR a, LPCWSTR b) {
    if (!a || !b) return !a && !b ? 0 : !a ? -1 : 1;
    return CompareStringW(LOCALE_USER_DEFAULT, 0, a, -1, b, -1) - CSTR_EQUAL;
}
// Differs from lstrcmpW in skipping the case level; accents still count.
int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
    if (!a || !b) return !a && !b ? 0 : !a ? -1 : 1;
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, -1, b, -1) - CSTR_EQUAL;
}
// The same null rules as the wide form; the bytes are widened in CompareStringA.
int lstrcmpA(LPCSTR a, LPCSTR b) {
    if (!a || !b) return !a && !b ? 0 : !a ? -1 : 1;
    return CompareStringA(LOCALE_USER_DEFAULT, 0, a, -1, b, -1) - CSTR_EQUAL;
}
int lstrcmpiA(LPCSTR a, LPCSTR b) {
    if (!a || !b) return !a && !b ? 0 : !a ? -1 : 1;
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, -1, b, -1) - CSTR_EQUAL;
}

// ---------------------------------------------------------------- runtime locale name
namespace {

// Two empty texts do not match, so a locale value that is missing cannot match an empty part of a
// name. Case is ignored.
bool SameText(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && a.size() == b.size() && TavCompareNoCase(a.c_str(), b.c_str()) == 0;
}

// The locales the runtime's setting can name: the user's own first (when
// its data is in use), then the tables.
std::vector<LCID> RuntimeLocales() {
    // The user's locale goes first so that a bare language name finds the user's country before
    // the built-in one.
    std::vector<LCID> ids;
    if (LCID user = UserLcid()) ids.push_back(user);
    // Leaves out the invariant locale and the one already in front, so no id appears twice. With
    // 0x0407 as the user's locale the order is 0x0407, 0x0409, 0x040C, 0x0411.
    for (const LocaleTable& t : kTables)
        if (t.lcid != 0x007F && (ids.empty() || t.lcid != ids.front())) ids.push_back(t.lcid);
    return ids;
}

// "Language_Country.codepage" for a locale with a table.
std::wstring RuntimeName(LCID lcid, const std::wstring& codePage) {
    // The full form that TavRuntimeLocale later takes apart again: "German_Germany.1252". A
    // missing code page becomes 1252 for each locale.
    return Value(lcid, LOCALE_SENGLANGUAGE) + L"_" + Value(lcid, LOCALE_SENGCOUNTRY) + L"." +
           (codePage.empty() ? L"1252" : codePage);
}

// Accepts "German_Germany.1252", "German", "deu", "de-DE", "de_DE.utf8" and
// the like for the locales with a table; empty when the name is unknown.
std::wstring NormaliseRuntimeName(const std::wstring& name) {
    // These two names are matched exactly, including their case.
    if (name == L"C" || name == L"POSIX") return L"C";
    if (name.empty()) return RuntimeName(GetUserDefaultLCID(), L"");
    // "de_DE.utf8" splits into "de", "DE" and "utf8" and comes out as "German_Germany.utf8". The
    // code page is passed on as written, without a check.
    size_t dot = name.find(L'.');
    std::wstring base = name.substr(0, dot);
    std::wstring codePage = dot == std::wstring::npos ? L"" : name.substr(dot + 1);
    size_t cut = base.find_first_of(L"_-");
    std::wstring lang = base.substr(0, cut);
    std::wstring country = cut == std::wstring::npos ? L"" : base.substr(cut + 1);
    for (LCID id : RuntimeLocales()) {
        // The language may be given by its English name, its two-letter code or its three-letter
        // abbreviation, and the country likewise. The forms may be mixed, as in "German_DE".
        bool langOk = SameText(lang, Value(id, LOCALE_SENGLANGUAGE)) ||
                      SameText(lang, Value(id, LOCALE_SISO639LANGNAME)) ||
                      SameText(lang, Value(id, LOCALE_SABBREVLANGNAME));
        bool countryOk = country.empty() || SameText(country, Value(id, LOCALE_SENGCOUNTRY)) ||
                         SameText(country, Value(id, LOCALE_SISO3166CTRYNAME)) ||
                         SameText(country, Value(id, LOCALE_SABBREVCTRYNAME));
        // The first locale that fits both parts wins. A name without a country fits on its
        // language alone.
        if (langOk && countryOk) return RuntimeName(id, codePage);
    }
    return L"";
}

} // namespace

namespace {
// The C runtime's locale, kept apart from the default locale id: changing one does not change the
// other. It starts as "C", as the C standard has it.
struct RuntimeSetting {
    std::mutex lock;
    std::wstring current = L"C";
    // What the caller's pointer refers to. It is a copy, so text written through that pointer does
    // not alter the setting itself.
    std::wstring answer;
};
RuntimeSetting& Runtime() {
    static RuntimeSetting r;
    return r;
}
} // namespace

// One setting serves every category, so the category argument has no effect. A null name just asks
// for the current setting. While this lock is held the name lookup takes State's lock, so code
// that holds State's lock must not call in here.
wchar_t* _wsetlocale(int category, const wchar_t* locale) {
    RuntimeSetting& r = Runtime();
    std::lock_guard<std::mutex> g(r.lock);
    if (locale) {
        std::wstring name = NormaliseRuntimeName(locale);
        // An unknown name leaves the setting as it was.
        if (name.empty()) return nullptr;
        r.current = name;
    }
    // Overwrites the previous answer, so a pointer from an earlier call must not be relied on
    // after a new one.
    r.answer = r.current;
    return r.answer.data();
}

// Gives the locale id behind the runtime's setting; 0 stands for "C" and for a name that no longer
// matches a locale.
LCID TavRuntimeLocale() {
    std::wstring name;
    {
        RuntimeSetting& r = Runtime();
        std::lock_guard<std::mutex> g(r.lock);
        // Copied under the lock and compared after it is released, because the lookups below take
        // State's lock.
        name = r.current;
    }
    if (name == L"C") return 0;
    // The code page does not take part. The rest is compared with names rebuilt from the current
    // values, exactly and with case, which works because NormaliseRuntimeName stored it in that
    // same form.
    const std::wstring base = name.substr(0, name.find(L'.'));
    for (LCID id : RuntimeLocales())
        if (base == Value(id, LOCALE_SENGLANGUAGE) + L"_" + Value(id, LOCALE_SENGCOUNTRY)) return id;
    return 0;
}
