/*
 * Holds the table of known RTF control words and the routines that scan, identify and measure them
 * in raw RTF text. TTagStrs indexes the table by its first two letters, and the one instance
 * GetTagStrs builds answers every lookup. ScanRtfControlWord lower-cases a word in place and
 * records how many letters it has and where its parameter and delimiting space end. The
 * FindRtfControlWord and parameter functions read their results from that scan record. Further
 * helpers convert bytes to and from \'hh escapes and plain hex, and classify bytes for writing.
 */
#include "io/RtfWords.h"

#include "foundation/CharClasses.h"
#include "foundation/HexText.h"

#include <algorithm>
#include <climits>
#include <cstring>

// A word's position in this table is the index that TTagStrs::Find and FindRtfControlWord return.
// Lookup relies on each word's first two bytes being lower-case letters.
const std::array<std::string_view, RtfWordCount> RtfWordTable = {
    "aenddoc",
    "aendnotes",
    "aftncn",
    "aftnnalc",
    "aftnnar",
    "aftnnauc",
    "aftnnchi",
    "aftnnrlc",
    "aftnnruc",
    "aftnrestart",
    "aftnrstcont",
    "aftnsep",
    "aftnsepc",
    "aftnstart",
    "alntblind",
    "alt",
    "annotation",
    "atnauthor",
    "atnicn",
    "atnid",
    "atnref",
    "atntime",
    "atrfend",
    "atrfstart",
    "author",
    "autosavedorigfmt",
    "autosavedorigname",
    "b",
    "bkmkend",
    "bkmkstart",
    "blue",
    "brdrcf",
    "brdrdash",
    "brdrdashd",
    "brdrdashdd",
    "brdrdashdotstr",
    "brdrdashsm",
    "brdrdb",
    "brdrdot",
    "brdremboss",
    "brdrengrave",
    "brdrhair",
    "brdrinset",
    "brdrnone",
    "brdroutset",
    "brdrs",
    "brdrth",
    "brdrthtnlg",
    "brdrthtnmg",
    "brdrthtnsg",
    "brdrtnthlg",
    "brdrtnthmg",
    "brdrtnthsg",
    "brdrtnthtnlg",
    "brdrtnthtnmg",
    "brdrtnthtnsg",
    "brdrtriple",
    "brdrw",
    "brdrwavy",
    "brdrwavydb",
    "bullet",
    "buptim",
    "bxe",
    "caps",
    "cell",
    "cellx",
    "cf",
    "charscalex",
    "chcbpat",
    "chcfpat",
    "chftn",
    "chftnsep",
    "chftnsepc",
    "chshdng",
    "clbrdrb",
    "clbrdrl",
    "clbrdrr",
    "clbrdrt",
    "clcbpat",
    "clcfpat",
    "duvavezidu",
    "clpadb",
    "clpadfb",
    "clpadfl",
    "clpadfr",
    "clpadft",
    "clpadl",
    "clpadr",
    "clpadt",
    "clrltvwdth",
    "clshdng",
    "clvertalb",
    "clvertalc",
    "clvertalt",
    "clvmgf",
    "clvmrg",
    "colno",
    "colortbl",
    "cols",
    "colsr",
    "colsx",
    "column",
    "colw",
    "comment",
    "company",
    "contextualspace",
    "cpg",
    "creatim",
    "cs",
    "ctrl",
    "datafield",
    "deflang",
    "deflangcoding",
    "deftab",
    "deleted",
    "dn",
    "do",
    "doccomm",
    "dptxbxtext",
    "ds",
    "dskcharnr",
    "dskparnr",
    "dy",
    "embo",
    "emdash",
    "emfblip",
    "endash",
    "endnhere",
    "expnd",
    "expndtw",
    "f",
    "facingp",
    "falt",
    "fcharset",
    "fdecor",
    "fet",
    "fi",
    "field",
    "file",
    "filetbl",
    "fldinst",
    "fldrslt",
    "fmodern",
    "fn",
    "fnetwork",
    "fnil",
    "fontemb",
    "fontfile",
    "fonttbl",
    "footer",
    "footerf",
    "footerl",
    "footerr",
    "footery",
    "footnote",
    "fprq",
    "froman",
    "fs",
    "fscript",
    "fswiss",
    "ftnalt",
    "ftnbj",
    "ftncn",
    "ftnnalc",
    "ftnnar",
    "ftnnauc",
    "ftnnchi",
    "ftnnrlc",
    "ftnnruc",
    "ftnrestart",
    "ftnrstcont",
    "ftnrstpg",
    "ftnsep",
    "ftnsepc",
    "ftnstart",
    "ftntj",
    "generator",
    "green",
    "header",
    "headerf",
    "headerl",
    "headerr",
    "headery",
    "highlight",
    "hr",
    "htmautsp",
    "hyphauto",
    "hyphcaps",
    "hyphconsec",
    "hyphhotz",
    "hyphpar",
    "i",
    "ilvl",
    "impr",
    "info",
    "intbl",
    "ixe",
    "jclisttab",
    "jpegblip",
    "jpegdata",
    "keep",
    "keepn",
    "keepnoff",
    "keepoff",
    "kerning",
    "keycode",
    "keywords",
    "landscape",
    "lang",
    "ldblquote",
    "levelfollow",
    "leveljc",
    "levellegal",
    "levelnfc",
    "levelnorestart",
    "levelnumbers",
    "levelpicture",
    "levelstartat",
    "leveltext",
    "lfolevel",
    "li",
    "line",
    "linebetcol",
    "list",
    "listhybrid",
    "listid",
    "listlevel",
    "listoverride",
    "listoverridecount",
    "listoverridestartat",
    "listoverridetable",
    "listpicture",
    "listsimple",
    "listtable",
    "listtext",
    "lndscpsxn",
    "lquote",
    "ls",
    "mac",
    "margb",
    "margbsxn",
    "margl",
    "marglsxn",
    "margmirror",
    "margr",
    "margrsxn",
    "margt",
    "margtsxn",
    "min",
    "mo",
    "nextfile",
    "nofpages",
    "nonshppict",
    "nosupersub",
    "nowidctlpar",
    "objalias",
    "objautlink",
    "objclass",
    "objdata",
    "object",
    "objemb",
    "objh",
    "objhtml",
    "objlink",
    "objname",
    "objocx",
    "objsect",
    "objtime",
    "objw",
    "operator",
    "outl",
    "outlinelevel",
    "page",
    "pagebb",
    "pagebboff",
    "paperh",
    "paperw",
    "par",
    "pard",
    "pghsxn",
    "pgncont",
    "pgndec",
    "pgnlcltr",
    "pgnlcrm",
    "pgnrestart",
    "pgnstarts",
    "pgnucltr",
    "pgnucrm",
    "pgwsxn",
    "pich",
    "pichgoal",
    "picprop",
    "picscalex",
    "picscaley",
    "pict",
    "picw",
    "picwgoal",
    "plain",
    "pn",
    "pnf",
    "pngblip",
    "pnhang",
    "pnindent",
    "pnlvl",
    "pnlvlblt",
    "pnprev",
    "pnseclvl",
    "pnstart",
    "pntext",
    "pntxta",
    "pntxtb",
    "printim",
    "private1",
    "qc",
    "qj",
    "ql",
    "qr",
    "rdblquote",
    "red",
    "result",
    "revtbl",
    "revtim",
    "ri",
    "row",
    "rquote",
    "rxe",
    "s",
    "sa",
    "saauto",
    "saftnnalc",
    "saftnnar",
    "saftnnauc",
    "saftnnchi",
    "saftnnrlc",
    "saftnnruc",
    "saftnrestart",
    "saftnrstcont",
    "saftnstart",
    "sb",
    "sbasedon",
    "sbauto",
    "sbkcol",
    "sbkeven",
    "sbknone",
    "sbkodd",
    "sbkpage",
    "scaps",
    "sec",
    "sect",
    "sectd",
    "sectfullsaved",
    "sftnbj",
    "sftnnalc",
    "sftnnar",
    "sftnnauc",
    "sftnnchi",
    "sftnnrlc",
    "sftnnruc",
    "sftnrestart",
    "sftnrstcont",
    "sftnrstpg",
    "sftnstart",
    "sftntj",
    "shad",
    "shift",
    "shpinst",
    "shppict",
    "sl",
    "slmult",
    "sn",
    "snext",
    "sp",
    "stloverrides",
    "strike",
    "striked",
    "stylesheet",
    "sub",
    "subject",
    "super",
    "sv",
    "tab",
    "tb",
    "tblseltype",
    "tc",
    "template",
    "title",
    "titlepg",
    "tldot",
    "tlhyph",
    "tlul",
    "tqc",
    "tqdec",
    "tqr",
    "trbrdrb",
    "trbrdrh",
    "trbrdrl",
    "trbrdrr",
    "trbrdrt",
    "trbrdrv",
    "trcbpat",
    "trcfpat",
    "trftswidth",
    "trgaph",
    "trhdr",
    "trkeep",
    "trleft",
    "trowd",
    "trpaddb",
    "trpaddfb",
    "trpaddfl",
    "trpaddfr",
    "trpaddft",
    "trpaddl",
    "trpaddr",
    "trpaddt",
    "trqc",
    "trql",
    "trqr",
    "trrh",
    "trshdng",
    "trwwidth",
    "tx",
    "txe",
    "u",
    "uc",
    "ud",
    "ul",
    "ulc",
    "uld",
    "uldash",
    "uldashd",
    "uldashdd",
    "uldb",
    "ulhwave",
    "ulldash",
    "ulnone",
    "ulth",
    "ulthd",
    "ulthdash",
    "ulthdashd",
    "ulthdashdd",
    "ulthldash",
    "ululdbwave",
    "ulw",
    "ulwave",
    "up",
    "upr",
    "useltbaln",
    "version",
    "viewscale",
    "viewzk",
    "widctlpar",
    "widowctrl",
    "wmetafile",
    "wrttarg",
    "wrttargrelto",
    "wrttargtype",
    "xe",
    "yr",
    "yxe",
    "zoomtofitpage",
};

namespace {

// Maps 'a' to 'z' onto 0 to 25; callers must pass a lower-case letter.
int32_t LetterSlot(uint8_t lower)
{
    return lower - 'a';
}

// For example, "cs" gives 2 * 26 + 18 = 70.
int32_t BucketOf(uint8_t first, uint8_t second)
{
    return LetterSlot(first) * 26 + LetterSlot(second);
}

bool IsDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// One-letter words go into m_oneLetter and two-letter words into their bucket's single slot, where
// a later duplicate would replace an earlier one. Longer words are appended to their bucket in
// table order, and only their lengths are recorded in m_length.
TTagStrs::TTagStrs()
{
    m_oneLetter.fill(-1);
    for (int32_t i = 0; i < RtfWordCount; ++i) {
        const std::string_view word = RtfWordTable[static_cast<size_t>(i)];
        const auto* letters = reinterpret_cast<const uint8_t*>(word.data());
        const auto length = static_cast<int32_t>(word.size());
        if (length == 1) {
            m_oneLetter[static_cast<size_t>(LetterSlot(letters[0]))] = i;
            continue;
        }
        TBucket& bucket = m_buckets[static_cast<size_t>(BucketOf(letters[0], letters[1]))];
        if (length == 2) {
            bucket.TwoLetterWord = i;
            continue;
        }
        bucket.LongerWords.push_back(i);
        m_length[static_cast<size_t>(i)] = length;
    }
}

// Returns -1 for a length out of range, for a first or second byte that is not a lower-case
// letter, and for a long word with no match. For one or two letters it returns whatever the slot
// holds. For example, "cellx" lands in the "ce" bucket, where "cell" is passed over on length
// alone and the bytes after "ce" are compared only for "cellx".
int32_t TTagStrs::Find(const uint8_t* word, int32_t length) const
{
    if (length < 1 || length > MaxRtfWordLength)
        return -1;
    // Scanned words hold lower-case letters only; anything else is no word of ours.
    for (int32_t i = 0; i < std::min(length, 2); ++i)
        if (word[i] < 'a' || word[i] > 'z')
            return -1;
    if (length == 1)
        return m_oneLetter[static_cast<size_t>(LetterSlot(word[0]))];
    const TBucket& bucket = m_buckets[static_cast<size_t>(BucketOf(word[0], word[1]))];
    if (length == 2)
        return bucket.TwoLetterWord;
    for (const int32_t index : bucket.LongerWords) {
        if (m_length[static_cast<size_t>(index)] != length)
            continue;
        const char* candidate = RtfWordTable[static_cast<size_t>(index)].data();
        // The first two bytes already matched through the bucket, so only the rest is compared,
        // and the first match in table order wins.
        if (std::memcmp(candidate + 2, word + 2, static_cast<size_t>(length - 2)) == 0)
            return index;
    }
    return -1;
}

const TTagStrs& GetTagStrs()
{
    // Built once, on the first call; C++ makes this initialisation of a function-local static
    // happen only once even across threads.
    static const TTagStrs tagStrs;
    return tagStrs;
}

int32_t FindRtfControlWord(const TRtfWordScan& scan)
{
    if (scan.Start == nullptr)
        return -1;
    const int32_t index = GetTagStrs().Find(scan.Start, scan.Length);
    // If the letters alone name a word, the digits stay its parameter: "fs24" is found as "fs".
    if (index >= 0 || scan.End <= scan.Length || !IsDigit(scan.Start[scan.Length]))
        return index;
    // A word of the table may end in digits ("private1"), which the scanner takes for
    // a parameter: try the letters and digits together.
    int32_t digits = 0;
    // For example, "private1" has 7 letters, "private" is not in the table and a digit follows, so
    // the lookup is repeated with all 8 bytes.
    while (scan.Length + digits < scan.End && IsDigit(scan.Start[scan.Length + digits]))
        ++digits;
    return GetTagStrs().Find(scan.Start, scan.Length + digits);
}

// Lower-cases the letters in place, so the buffer is changed. Length counts the letters, and End
// is the offset just past the parameter and one delimiting space. For example, "fs24 x" gives
// Length 2 and End 5, and "b x" gives Length 1 and End 2.
void ScanRtfControlWord(uint8_t* text, const uint8_t* end, TRtfWordScan& scan)
{
    scan.Start = text;
    uint8_t* p = text;
    while (p < end) {
        const uint8_t lower = AsciiLetterKey(*p);
        // AsciiLetterKey gives 0 for any non-letter, which ends the word.
        if (lower == 0)
            break;
        *p++ = lower;
    }
    scan.Length = static_cast<int32_t>(p - text);
    if (p < end && *p == ' ') {
        scan.End = scan.Length + 1;
        return;
    }
    // A "-" counts only when a digit follows: "\li-" alone has no parameter.
    if (p < end && *p == '-' && p + 1 < end && IsDigit(p[1]))
        ++p;
    while (p < end && IsDigit(*p))
        ++p;
    if (p < end && *p == ' ')
        ++p;
    scan.End = static_cast<int32_t>(p - text);
}

int32_t RtfControlWordParamLength(const TRtfWordScan& scan)
{
    // End minus the letters, less the delimiting space: "fs24 " gives 5 - 2 - 1 = 2.
    int32_t n = scan.End - scan.Length;
    if (n > 0 && scan.Start[scan.End - 1] == ' ')
        --n;
    return n;
}

int32_t RtfControlWordParameter(const TRtfWordScan& scan)
{
    const int32_t n = RtfControlWordParamLength(scan);
    if (n <= 0)
        return 0;
    const uint8_t* p = scan.Start + scan.Length;
    const uint8_t* end = p + n;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    // Ten digits at most, saturated: a huge parameter becomes the extreme value instead
    // of wrapping around to an arbitrary one.
    int64_t value = 0;
    // Digits past MaxRtfParamDigits are ignored. The value is built in 64 bits, so it cannot
    // overflow before it is clamped to the int32 range.
    for (int32_t digits = 0; p < end && IsDigit(*p) && digits < MaxRtfParamDigits; ++p, ++digits)
        value = value * 10 + (*p - '0');
    if (negative)
        value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t RtfControlWordValue(const TRtfWordScan& scan)
{
    // A word without a parameter counts as 1, so "\b" turns bold on and "\b0" turns it off.
    if (RtfControlWordParamLength(scan) <= 0)
        return 1;
    return RtfControlWordParameter(scan);
}

uint8_t RtfControlSymbolAt(const uint8_t* text, const uint8_t* end)
{
    // Returns 0 for fewer than two bytes, for a first byte that is not a backslash, and for a
    // second byte that is not a letter.
    if (end - text < 2 || text[0] != '\\')
        return 0;
    return AsciiLetterKey(text[1]);
}

bool IsRtfIgnorableDestination(const uint8_t* text, const uint8_t* end)
{
    return end - text >= 3 && text[0] == '{' && text[1] == '\\' && text[2] == '*';
}

// Decodes a run of \'hh escapes in place and writes the bytes from the start of the buffer. It
// stops at the first other text, the first bad hex digit, or when fewer than 4 budget bytes are
// left. It returns the budget left, so the caller finds the byte count as the budget used divided
// by 4. For example, "\'41\'42x" with budget 9 writes two bytes and returns 1.
int32_t DecodeRtfHexEscapes(uint8_t* text, int32_t budget)
{
    const uint8_t* in = text;
    uint8_t* out = text;
    while (budget >= 4 && in[0] == '\\' && in[1] == '\'') {
        const uint8_t high = HexDigitValue(in[2]);
        const uint8_t low = HexDigitValue(in[3]);
        if (high > 15 || low > 15)
            break;
        *out++ = static_cast<uint8_t>(high << 4 | low);
        in += 4;
        budget -= 4;
    }
    return budget;
}

// Appends one lower-case \'hh escape per byte; a count of zero or less appends nothing.
void BytesToRtfHexEscapes(const uint8_t* data, std::string& text, int32_t count)
{
    static constexpr char Digits[] = "0123456789abcdef";
    for (int32_t i = 0; i < count; ++i) {
        text += "\\'";
        text += Digits[data[i] >> 4];
        text += Digits[data[i] & 15];
    }
}

// Advances the cursor past each pair it decodes. It stops at max bytes, when fewer than two
// characters remain, or at a non-hex character, so a lone last digit is left unread.
int32_t HexTextToBytes(const uint8_t*& cursor, const uint8_t* end, uint8_t* data, int32_t max)
{
    int32_t count = 0;
    while (count < max && end - cursor >= 2) {
        const uint8_t high = HexDigitValue(cursor[0]);
        const uint8_t low = HexDigitValue(cursor[1]);
        if (high > 15 || low > 15)
            break;
        data[count++] = static_cast<uint8_t>(high << 4 | low);
        cursor += 2;
    }
    return count;
}

void BytesToHexText(const uint8_t* data, std::string& text, int32_t count)
{
    // A negative count is treated as zero.
    text += BytesToHex(std::span<const uint8_t>(data, static_cast<size_t>(std::max(count, 0))));
}

// Class 0 holds control bytes below 32, class 2 the backslash and braces, class 3 bytes of 128 and
// above, and class 1 every other byte.
uint8_t RtfCharClass(uint8_t code)
{
    if (code < 32)
        return 0;
    if (code >= 128)
        return 3;
    if (code == '\\' || code == '{' || code == '}')
        return 2;
    return 1;
}

// Length of the leading run of class 1 bytes, at most n.
int32_t CountLeadingClassChars(const uint8_t* data, int32_t n)
{
    int32_t count = 0;
    while (count < n && RtfCharClass(data[count]) == 1)
        ++count;
    return count;
}

// Length of the leading run of bytes of 128 and above, at most n.
int32_t CountLeadingHighBytes(const uint8_t* data, int32_t n)
{
    int32_t count = 0;
    while (count < n && RtfCharClass(data[count]) == 3)
        ++count;
    return count;
}

namespace {

TRtfWordScan MakePreScan(uint8_t* word, int32_t length)
{
    // End equals Length, so the scan has no parameter and RtfControlWordValue reads it as 1.
    return TRtfWordScan { word, length, length };
}

uint8_t ParText[] = "par";
uint8_t RowText[] = "row";
uint8_t CellText[] = "cell";

} // namespace

// Built once from the letters "par" and then returned each time, always the same record without a
// parameter.
const TRtfWordScan& RtfParScan()
{
    static const TRtfWordScan scan = MakePreScan(ParText, 3);
    return scan;
}

const TRtfWordScan& RtfRowScan()
{
    static const TRtfWordScan scan = MakePreScan(RowText, 3);
    return scan;
}

const TRtfWordScan& RtfCellScan()
{
    static const TRtfWordScan scan = MakePreScan(CellText, 4);
    return scan;
}
