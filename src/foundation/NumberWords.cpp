/*
 * Writes numbers as cardinal and ordinal words in German, Spanish, French and English, and as
 * digits with an ordinal ending for more languages. The public functions pick the language from
 * the primary part of its identifier, fall back to digits outside the range HasWords allows, and
 * capitalise the first character of the words. Each language builds its words from tables of units
 * and tens, helpers for values below a hundred and below a thousand, and a cardinal that joins the
 * thousand groups. Ordinals rewrite the cardinal's last word or its ending. A language without
 * words of its own gets English words.
 */
#include "foundation/NumberWords.h"

#include <array>
#include <string_view>

namespace {

constexpr int32_t LangCatalan = 3;
constexpr int32_t LangCzech = 5;
constexpr int32_t LangDanish = 6;
constexpr int32_t LangGerman = 7;
constexpr int32_t LangSpanish = 10;
constexpr int32_t LangFinnish = 11;
constexpr int32_t LangFrench = 12;
constexpr int32_t LangItalian = 16;
constexpr int32_t LangDutch = 19;
constexpr int32_t LangNorwegian = 20;
constexpr int32_t LangPortuguese = 22;
constexpr int32_t LangSwedish = 29;

constexpr int32_t PrimaryLanguage(int32_t language)
{
    // Keeps the low ten bits, so identifiers that differ only above them choose the same words and
    // endings.
    return language & 0x3FF;
}

// Words are in code page 1252: "\xFC" is u-umlaut, "\xDF" sharp s, "\xE9" e-acute and so on.

constexpr std::array<std::string_view, 20> GermanUnits {
    "null",     "eins",        "zwei",     "drei",     "vier",     "f\xFCnf",  "sechs",
    "sieben",   "acht",        "neun",     "zehn",     "elf",      "zw\xF6lf", "dreizehn",
    "vierzehn", "f\xFCnfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"
};
// Indexed by the tens digit minus 2, from 20 up; EnglishTens is indexed the same way.
constexpr std::array<std::string_view, 8> GermanTens { "zwanzig",    "drei\xDFig", "vierzig",
                                                       "f\xFCnfzig", "sechzig",    "siebzig",
                                                       "achtzig",    "neunzig" };

constexpr std::array<std::string_view, 20> EnglishUnits {
    "zero",     "one",     "two",     "three",     "four",     "five",    "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"
};
constexpr std::array<std::string_view, 8> EnglishTens { "twenty", "thirty",  "forty",  "fifty",
                                                        "sixty",  "seventy", "eighty", "ninety" };

// The table holds every value below 30 as one entry, so the tens table starts at 30 and is indexed
// by the tens digit minus 3.
constexpr std::array<std::string_view, 30> SpanishUnits {
    "cero",         "uno",         "dos",           "tres",        "cuatro",       "cinco",
    "seis",         "siete",       "ocho",          "nueve",       "diez",         "once",
    "doce",         "trece",       "catorce",       "quince",      "diecis\xE9is", "diecisiete",
    "dieciocho",    "diecinueve",  "veinte",        "veintiuno",   "veintid\xF3s", "veintitr\xE9s",
    "veinticuatro", "veinticinco", "veintis\xE9is", "veintisiete", "veintiocho",   "veintinueve"
};
constexpr std::array<std::string_view, 7> SpanishTens { "treinta", "cuarenta", "cincuenta",
                                                        "sesenta", "setenta",  "ochenta",
                                                        "noventa" };
// By the hundreds digit; 100 is "cien" alone and "ciento" before more.
constexpr std::array<std::string_view, 10> SpanishHundreds {
    "",           "ciento",      "doscientos",  "trescientos", "cuatrocientos",
    "quinientos", "seiscientos", "setecientos", "ochocientos", "novecientos"
};

constexpr std::array<std::string_view, 20> FrenchUnits {
    "z\xE9ro",  "un",     "deux",  "trois",    "quatre",   "cinq",    "six",
    "sept",     "huit",   "neuf",  "dix",      "onze",     "douze",   "treize",
    "quatorze", "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf"
};
// By the tens digit 2 to 5.
constexpr std::array<std::string_view, 6> FrenchTens { "",       "",         "vingt",
                                                       "trente", "quarante", "cinquante" };

struct TWordPair
{
    std::string_view From;
    std::string_view To;
};

// Checked in this order against the end of the text.
constexpr std::array<TWordPair, 7> GermanOrdinalEndings { {
    { "null", "nullte" },
    { "eins", "erste" },
    { "drei", "dritte" },
    { "acht", "achte" },
    { "ig", "igste" },
    { "hundert", "hundertste" },
    { "tausend", "tausendste" },
} };

// Ordinals that are not the cardinal followed by "th".
constexpr std::array<TWordPair, 15> EnglishOrdinalWords { {
    { "one", "first" },
    { "two", "second" },
    { "three", "third" },
    { "five", "fifth" },
    { "eight", "eighth" },
    { "nine", "ninth" },
    { "twelve", "twelfth" },
    { "twenty", "twentieth" },
    { "thirty", "thirtieth" },
    { "forty", "fortieth" },
    { "fifty", "fiftieth" },
    { "sixty", "sixtieth" },
    { "seventy", "seventieth" },
    { "eighty", "eightieth" },
    { "ninety", "ninetieth" },
} };

std::string Str(std::string_view text)
{
    return std::string(text);
}

void AppendWithBlank(std::string& text, std::string_view part)
{
    // The blank goes only between parts and never before the first one.
    if (!text.empty())
        text += ' ';
    text += part;
}

bool EndsWith(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// Upper case of one code page 1252 character.
char AnsiUpper(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Letters a to z and the bytes 0xE0 to 0xFE other than 0xF7 are lowered by 0x20; the switch
    // handles the few lower-case letters outside that pattern.
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
        return static_cast<char>(u - 0x20);
    switch (u) {
    case 0x9A: // s caron
    case 0x9C: // oe
    case 0x9E: // z caron
        return static_cast<char>(u - 0x10);
    case 0xFF: // y diaeresis
        return static_cast<char>(0x9F);
    default:
        return c;
    }
}

std::string UpperFirst(std::string text)
{
    // Only the first byte changes, so the other words of a multi-word text stay lower-case.
    if (!text.empty())
        text[0] = AnsiUpper(text[0]);
    return text;
}

// --- English ---------------------------------------------------------------------------

std::string EnglishBelowThousand(int32_t m)
{
    std::string text;
    if (m >= 100)
        text = Str(EnglishUnits[m / 100]) + " hundred";
    const int32_t r = m % 100;
    if (r == 0)
        return text;
    if (r < 20) {
        AppendWithBlank(text, EnglishUnits[r]);
        return text;
    }
    AppendWithBlank(text, EnglishTens[r / 10 - 2]);
    if (r % 10 != 0)
        text += Str("-") + Str(EnglishUnits[r % 10]);
    return text;
}

std::string EnglishCardinal(int32_t n)
{
    if (n == 0)
        return Str(EnglishUnits[0]);
    struct TGroup
    {
        int32_t Size;
        std::string_view Name;
    };
    static constexpr std::array<TGroup, 3> groups { {
        { 1'000'000'000, " billion" },
        { 1'000'000, " million" },
        { 1'000, " thousand" },
    } };
    std::string text;
    for (const TGroup& group : groups) {
        // Each group takes its three digits: 2147483647 gives 2 billion, 147 million and 483
        // thousand, with 647 left over. Zero groups are skipped, so 1000005 is "one million five".
        const int32_t count = n / group.Size % 1000;
        if (count != 0)
            AppendWithBlank(text, EnglishBelowThousand(count) + Str(group.Name));
    }
    if (n % 1000 != 0)
        AppendWithBlank(text, EnglishBelowThousand(n % 1000));
    return text;
}

std::string EnglishOrdinal(int32_t n)
{
    std::string text = EnglishCardinal(n);
    size_t wordStart = text.size();
    // Bytes above 64 count as letters here, and the blank and the hyphen stop the scan. So
    // "twenty-one" ends in the word "one" and becomes "twenty-first".
    while (wordStart > 0 && static_cast<unsigned char>(text[wordStart - 1]) > 64)
        --wordStart;
    const std::string_view lastWord = std::string_view(text).substr(wordStart);
    for (const TWordPair& pair : EnglishOrdinalWords) {
        if (lastWord == pair.From) {
            text.replace(wordStart, std::string::npos, pair.To);
            return text;
        }
    }
    // Words that are not in the table, such as "eleven" or "hundred", just take "th".
    return text + "th";
}

// --- German ----------------------------------------------------------------------------

std::string GermanBelowHundred(int32_t m)
{
    if (m < 20)
        return Str(GermanUnits[m]);
    std::string text;
    const int32_t unit = m % 10;
    if (unit != 0)
        text = (unit == 1 ? Str("ein") : Str(GermanUnits[unit])) + "und";
    return text + Str(GermanTens[m / 10 - 2]);
}

// "hundert" alone stands for 100; inside a larger number it is "einhundert".
std::string GermanBelowThousand(int32_t m, bool alone)
{
    std::string text;
    const int32_t hundreds = m / 100;
    if (hundreds == 1)
        text = alone ? "hundert" : "einhundert";
    else if (hundreds > 1)
        text = Str(GermanUnits[hundreds]) + "hundert";
    if (m % 100 != 0)
        text += GermanBelowHundred(m % 100);
    return text;
}

std::string GermanCardinal(int32_t n)
{
    if (n == 0)
        return Str(GermanUnits[0]);
    std::string text;
    const int32_t thousands = n / 1000;
    if (thousands != 0) {
        // The thousands count is built as if it stood alone and is then corrected. For 1000 "eins"
        // is cut to "ein", and for 100000 "hundert" is widened to "einhundert", before "tausend"
        // is appended.
        text = GermanBelowThousand(thousands, true);
        // A count in front of "tausend" takes "ein", not "eins" (einundzwanzigtausend).
        if (EndsWith(text, "eins"))
            text.pop_back();
        else if (text == "hundert")
            text = "einhundert";
        text += "tausend";
    }
    if (n % 1000 != 0)
        text += GermanBelowThousand(n % 1000, thousands == 0);
    return text;
}

std::string GermanOrdinal(int32_t n)
{
    std::string text = GermanCardinal(n);
    // The first matching ending wins: "dreihundertdrei" ends in "drei" and becomes
    // "dreihundertdritte", while "dreizehn" matches none and gets "te".
    for (const TWordPair& pair : GermanOrdinalEndings) {
        if (EndsWith(text, pair.From)) {
            text.replace(text.size() - pair.From.size(), std::string::npos, pair.To);
            return text;
        }
    }
    return text + "te";
}

// --- Spanish ---------------------------------------------------------------------------

std::string SpanishBelowHundred(int32_t m)
{
    if (m < 30)
        return Str(SpanishUnits[m]);
    std::string text = Str(SpanishTens[m / 10 - 3]);
    if (m % 10 != 0)
        text += Str(" y ") + Str(SpanishUnits[m % 10]);
    return text;
}

std::string SpanishBelowThousand(int32_t m)
{
    std::string text;
    const int32_t hundreds = m / 100;
    const int32_t rest = m % 100;
    // 100 on its own is "cien", while 101 is "ciento uno".
    if (hundreds == 1)
        text = rest == 0 ? "cien" : "ciento";
    else if (hundreds > 1)
        text = Str(SpanishHundreds[hundreds]);
    if (rest != 0)
        AppendWithBlank(text, SpanishBelowHundred(rest));
    return text;
}

std::string SpanishCardinal(int32_t n)
{
    if (n == 0)
        return Str(SpanishUnits[0]);
    std::string text;
    const int32_t thousands = n / 1000;
    // A count of one thousand is "mil" alone; larger counts are written as words before " mil".
    if (thousands > 1) {
        text = SpanishBelowThousand(thousands);
        // "uno" in front of a noun is cut to "un" (veintiún mil, treinta y un mil).
        if (EndsWith(text, "veintiuno"))
            text.replace(text.size() - 3, 3, "\xFAn");
        else if (EndsWith(text, "uno"))
            text.pop_back();
        text += " mil";
    } else if (thousands == 1) {
        text = "mil";
    }
    if (n % 1000 != 0)
        AppendWithBlank(text, SpanishBelowThousand(n % 1000));
    return text;
}

// --- French ----------------------------------------------------------------------------

// plural: whether 80 and whole hundreds take their "s"; a count in front of "mille" does not.
std::string FrenchBelowHundred(int32_t r, bool plural)
{
    if (r < 20)
        return Str(FrenchUnits[r]);
    const int32_t tens = r / 10;
    if (tens >= 8) {
        // 80 through 99 build on "quatre-vingt", taking r - 80 from the units table: 91 gives
        // "quatre-vingt-onze".
        if (r == 80)
            return plural ? "quatre-vingts" : "quatre-vingt";
        return Str("quatre-vingt-") + Str(FrenchUnits[r - 80]);
    }
    std::string text;
    int32_t unit = r % 10;
    // 60 through 79 build on "soixante" with r - 60 as the unit, so 71 gives "soixante et onze"
    // and 77 gives "soixante-dix-sept".
    if (tens >= 6) {
        text = "soixante";
        unit = r - 60;
    } else {
        text = Str(FrenchTens[tens]);
    }
    if (unit > 0)
        text += Str(unit == 1 || unit == 11 ? " et " : "-") + Str(FrenchUnits[unit]);
    return text;
}

std::string FrenchBelowThousand(int32_t m, bool plural)
{
    std::string text;
    const int32_t hundreds = m / 100;
    const int32_t rest = m % 100;
    // One hundred is "cent" with no count. 200 is "deux cents" only when plural is set and nothing
    // follows; 201 is "deux cent un".
    if (hundreds == 1)
        text = "cent";
    else if (hundreds > 1)
        text = Str(FrenchUnits[hundreds]) + (rest == 0 && plural ? " cents" : " cent");
    if (rest != 0)
        AppendWithBlank(text, FrenchBelowHundred(rest, plural));
    return text;
}

std::string FrenchCardinal(int32_t n)
{
    if (n == 0)
        return Str(FrenchUnits[0]);
    std::string text;
    const int32_t thousands = n / 1000;
    if (thousands != 0) {
        // One thousand is "mille" alone. Other counts are built without plurals, so 200000 is
        // "deux cent mille" and 80000 is "quatre-vingt mille".
        if (thousands != 1)
            text = FrenchBelowThousand(thousands, false);
        AppendWithBlank(text, "mille");
    }
    if (n % 1000 != 0)
        AppendWithBlank(text, FrenchBelowThousand(n % 1000, true));
    return text;
}

std::string FrenchOrdinal(int32_t n)
{
    if (n == 0)
        return Str(FrenchUnits[0]);
    // Only the whole number 1 is "premier"; 21 still ends in "unième".
    if (n == 1)
        return "premier";
    std::string text = FrenchCardinal(n);
    // The plural "s" of "cents" and "quatre-vingts" goes (deux centième).
    if (EndsWith(text, "cents") || EndsWith(text, "vingts"))
        text.pop_back();
    // The last letter shapes the ending before the suffix is appended: "quatre" drops its "e",
    // "neuf" becomes "neuv", and "cinq" gains a "u".
    switch (text.back()) {
    case 'e':
        text.pop_back();
        break;
    case 'f':
        text.back() = 'v';
        break;
    case 'q':
        text += 'u';
        break;
    default:
        break;
    }
    return text + "i\xE8me";
}

// --- Choosing the language -------------------------------------------------------------

constexpr int32_t EnglishMaximum = 2'147'483'647;
constexpr int32_t OtherMaximum = 999'999;

bool HasWords(int32_t n, int32_t language)
{
    switch (PrimaryLanguage(language)) {
    case LangGerman:
    case LangSpanish:
    case LangFrench:
        // German, Spanish and French words go up to 999999, and every other language takes any
        // non-negative 32-bit number. Negative numbers never get words.
        return n >= 0 && n <= OtherMaximum;
    default:
        return n >= 0 && n <= EnglishMaximum;
    }
}

std::string Cardinal(int32_t n, int32_t language)
{
    switch (PrimaryLanguage(language)) {
    case LangGerman:
        return GermanCardinal(n);
    case LangSpanish:
        return SpanishCardinal(n);
    case LangFrench:
        return FrenchCardinal(n);
    default:
        return EnglishCardinal(n);
    }
}

std::string Ordinal(int32_t n, int32_t language)
{
    switch (PrimaryLanguage(language)) {
    case LangGerman:
        return GermanOrdinal(n);
    case LangSpanish:
        // Spanish gets its cardinal words here; no ordinal form is built for it.
        return SpanishCardinal(n);
    case LangFrench:
        return FrenchOrdinal(n);
    default:
        return EnglishOrdinal(n);
    }
}

std::string_view EnglishOrdinalEnding(int32_t n)
{
    const int32_t lastTwo = n % 100;
    // Last two digits of 11 to 13 take "th" whatever the last digit is: 112 is "112th", while 21
    // is "21st".
    if (lastTwo >= 11 && lastTwo <= 13)
        return "th";
    switch (n % 10) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

std::string_view DanishOrdinalEnding(int32_t n)
{
    // The ending is chosen by the last two digits alone, so 101 takes the same ending as 1.
    switch (n % 100) {
    case 0:
        return "ende";
    case 1:
        return "ste";
    case 2:
        return "nden";
    case 3:
        return "dje";
    case 4:
        return "rde";
    case 5:
    case 6:
    case 11:
    case 12:
    case 30:
        return "te";
    default:
        return "nde";
    }
}

std::string_view CatalanOrdinalEnding(int32_t n)
{
    // Unlike the other endings, this one looks at the whole number, so only 1 to 4 and 14 get
    // endings of their own.
    switch (n) {
    case 1:
        return ".";
    case 2:
        return "n";
    case 3:
        return "r";
    case 4:
        return "t";
    case 14:
        return "\xE8h";
    default:
        return "\xE8";
    }
}

std::string_view OrdinalEnding(int32_t n, int32_t language)
{
    switch (PrimaryLanguage(language)) {
    case LangCzech:
    case LangGerman:
    case LangFinnish:
    case LangNorwegian:
        return ".";
    case LangDanish:
        return DanishOrdinalEnding(n);
    case LangCatalan:
        return CatalanOrdinalEnding(n);
    case LangSpanish:
    case LangItalian:
    case LangPortuguese:
        return "\xBA";
    case LangFrench:
        return n == 1 ? "er" : "e";
    case LangDutch:
        return "e";
    case LangSwedish: {
        const int32_t lastTwo = n % 100;
        // ":a" goes with a last digit of 1 or 2, except for 11 and 12: 21 gives ":a", while 12
        // gives ":e".
        const bool oneOrTwo = n % 10 == 1 || n % 10 == 2;
        return lastTwo != 11 && lastTwo != 12 && oneOrTwo ? ":a" : ":e";
    }
    default:
        return EnglishOrdinalEnding(n);
    }
}

} // namespace

std::string FormatOrdinalNumber(int32_t n, int32_t language)
{
    // Digits followed by the ending, for any value, including values out of range for words.
    return std::to_string(n) + Str(OrdinalEnding(n, language));
}

std::string NumberToWords(int32_t n, int32_t language)
{
    // Out of range, for example a negative number, the plain digits are returned.
    if (!HasWords(n, language))
        return std::to_string(n);
    return UpperFirst(Cardinal(n, language));
}

std::string NumberToOrdinalWords(int32_t n, int32_t language)
{
    // Out of range, the digits with the language's ordinal ending take the place of the words.
    if (!HasWords(n, language))
        return FormatOrdinalNumber(n, language);
    return UpperFirst(Ordinal(n, language));
}
