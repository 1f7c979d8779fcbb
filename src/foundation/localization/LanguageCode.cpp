/*
 * Converts between the English name of a language and its short code, by searching one fixed table
 * in either direction. An unknown name or code gives an empty string, so callers can test for that
 * instead of catching an error.
 */
#include "foundation/localization/LanguageCode.h"

#include <algorithm>

#include "engine/base/Letters.h"
#include "foundation/core/Texts.h"

namespace Redadaz {
namespace {

// Both views point to string literals, which last as long as the program, so an entry owns
// nothing.
struct Entry {
    std::string_view name;
    std::string_view code;
};

// Names must be in lower case, because `GetCode` lowers its input before comparing. The rows are
// not strictly in alphabetical order ("gaelic" follows "samoan"), so a binary search would miss
// some. Codes have two letters or three, as "haw" does. Each name and each code occurs once, so a
// conversion there and back ends at the same row.
constexpr Entry kCodes[] = {
    {"afrikaans", "af"},   {"albanian", "sq"},  {"amharic", "am"},    {"arabic", "ar"},     {"armenian", "hy"},
    {"azerbaijani", "az"}, {"basque", "eu"},    {"belarusian", "be"}, {"bengali", "bn"},    {"bosnian", "bs"},
    {"bulgarian", "bg"},   {"catalan", "ca"},   {"cebuano", "ceb"},   {"chinese", "zh"},    {"corsican", "co"},
    {"croatian", "hr"},    {"czech", "cs"},     {"danish", "da"},     {"dutch", "nl"},      {"english", "en"},
    {"esperanto", "eo"},   {"estonian", "et"},  {"finnish", "fi"},    {"french", "fr"},     {"frisian", "fy"},
    {"galician", "gl"},    {"georgian", "ka"},  {"german", "de"},     {"greek", "el"},      {"gujarati", "gu"},
    {"haitian", "ht"},     {"hausa", "ha"},     {"hawaiian", "haw"},  {"hebrew", "he"},     {"hindi", "hi"},
    {"hmong", "hmn"},      {"hungarian", "hu"}, {"icelandic", "is"},  {"igbo", "ig"},       {"indonesian", "id"},
    {"irish", "ga"},       {"italian", "it"},   {"japanese", "ja"},   {"javanese", "jw"},   {"kannada", "kn"},
    {"kazakh", "kk"},      {"khmer", "km"},     {"korean", "ko"},     {"kurdish", "ku"},    {"kyrgyz", "ky"},
    {"lao", "lo"},         {"latin", "la"},     {"latvian", "lv"},    {"lithuanian", "lt"}, {"luxembourgish", "lb"},
    {"macedonian", "mk"},  {"malagasy", "mg"},  {"malay", "ms"},      {"malayalam", "ml"},  {"maltese", "mt"},
    {"maori", "mi"},       {"marathi", "mr"},   {"mongolian", "mn"},  {"myanmar", "my"},    {"nepali", "ne"},
    {"norwegian", "no"},   {"nyanja", "ny"},    {"pashto", "ps"},     {"persian", "fa"},    {"polish", "pl"},
    {"portuguese", "pt"},  {"punjabi", "pa"},   {"romanian", "ro"},   {"russian", "ru"},    {"samoan", "sm"},
    {"gaelic", "gd"},      {"serbian", "sr"},   {"sesotho", "st"},    {"shona", "sn"},      {"sindhi", "sd"},
    {"sinhala", "si"},     {"slovak", "sk"},    {"slovenian", "sl"},  {"somali", "so"},     {"spanish", "es"},
    {"sundanese", "su"},   {"swahili", "sw"},   {"swedish", "sv"},    {"tagalog", "tl"},    {"tajik", "tg"},
    {"tamil", "ta"},       {"telugu", "te"},    {"thai", "th"},       {"turkish", "tr"},    {"ukrainian", "uk"},
    {"urdu", "ur"},        {"uzbek", "uz"},     {"vietnamese", "vi"}, {"welsh", "cy"},      {"xhosa", "xh"},
    {"yiddish", "yi"},     {"yoruba", "yo"},    {"zulu", "zu"},
};

}  // namespace

std::string LanguageCode::GetCode(std::string_view languageName) {
    // The whole name must match: "German" gives "de", but "Swiss German" gives nothing.
    const Entry* entry = std::ranges::find(kCodes, Engine::ToLower(languageName), &Entry::name);
    return entry != std::end(kCodes) ? std::string(entry->code) : "";
}

std::string LanguageCode::GetName(std::string_view languageCode) {
    // The code is compared as it is given, so "de" is found while "DE" and "de-AT" are not.
    const Entry* entry = std::ranges::find(kCodes, languageCode, &Entry::code);
    // The end of the table means that nothing was found and must not be read. The lower-case name
    // is turned into a title for display, so "de" gives "German".
    return entry != std::end(kCodes) ? Core::ToTitle(entry->name) : "";
}

}  // namespace Redadaz
