#include <xmlguard/xmlguard.h>

#include <tinyxml.h>

#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace XmlGuard {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A character TinyXML lets a name go on with (any byte above 126 among them).
bool isNameChar(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || c == '_' || c == '-' || c == '.' || c == ':';
}

// Whether text begins with prefix (lower case), ignoring the case of ASCII letters.
bool startsWithNoCase(const char* text, std::string_view prefix)
{
    for (const char c : prefix) {
        if (lower(*text++) != c)
            return false;
    }
    return true;
}

// The first of Bytes in [position, end), or end; sixteen bytes at a time where the
// processor offers it, since the runs between the bytes the guard looks for are
// short and many.
template <char... Bytes> const char* findFirstOf(const char* position, const char* end)
{
#if defined(__SSE2__)
    for (; end - position >= 16; position += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(position));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, _mm_set1_epi8(Bytes)))), ...);
        if (const int mask = _mm_movemask_epi8(hits))
            return position + __builtin_ctz(unsigned(mask));
    }
#endif
    for (; position != end; ++position) {
        if (((*position == Bytes) || ...))
            return position;
    }
    return end;
}

template <char Byte> const char* skipPast(const char* position, const char* end)
{
    const char* found = findFirstOf<Byte>(position, end);
    return found == end ? end : found + 1;
}

const char* skipPast(const char* position, const char* end, const char* terminator)
{
    const char* found = std::strstr(position, terminator);
    return found ? found + std::strlen(terminator) : end;
}

// Whether TinyXML reads the text after a declaration's "<?xml" as naming UTF-8: an
// encoding that begins with "UTF-8" or "UTF8" in any case, an empty one, or none.
// The attributes are read as TinyXML reads them, so that an "encoding" inside
// another value does not count; what does not read plainly (a reference in the
// value, a missing "=" or quote) counts as UTF-8.
bool declaresUtf8(const char* position)
{
    bool utf8 = true;
    while (*position && *position != '>') {
        while (isSpace(*position))
            ++position;
        const bool encoding = startsWithNoCase(position, "encoding");
        if (!encoding && !startsWithNoCase(position, "version") &&
            !startsWithNoCase(position, "standalone")) {
            while (*position && *position != '>' && !isSpace(*position))
                ++position;
            continue;
        }
        while (isNameChar(*position))
            ++position;
        while (isSpace(*position))
            ++position;
        if (*position != '=')
            return true;
        ++position;
        while (isSpace(*position))
            ++position;
        const char quote = *position;
        if (quote != '"' && quote != '\'')
            return true;
        const char* value = position + 1;
        const char* end = std::strchr(value, quote);
        if (!end)
            return true;
        const std::string_view text(value, std::size_t(end - value));
        if (encoding) {
            if (text.find('&') != std::string_view::npos)
                return true;
            utf8 = text.empty() || startsWithNoCase(value, "utf-8") || startsWithNoCase(value, "utf8");
        }
        position = end + 1;
    }
    return utf8;
}

// The lengths TinyXML gives UTF-8 sequences by their lead byte.
int sequenceLength(unsigned char lead)
{
    return lead >= 0xf5 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 1;
}

// Whether a sequence begun among the last bytes runs past the end. In UTF-8
// TinyXML steps over a whole sequence from its lead byte without looking for the
// terminator, so such a text would make it read past its end.
bool endsInsideSequence(const char* text, const char* end)
{
    for (std::size_t back = 1; back <= 3 && back <= std::size_t(end - text); ++back) {
        if (sequenceLength(static_cast<unsigned char>(end[-std::ptrdiff_t(back)])) > int(back))
            return true;
    }
    return false;
}

// What the guard needs to know of a text, found in one pass.
struct Scan
{
    int mDeepest = 0;
    bool mUtf8 = false; // whether TinyXML reads any of it as UTF-8
};

// The deepest element nesting is counted the way TinyXML reads tags: comments, CDATA,
// declarations and other "<!" or "<?" nodes hold no elements, and a quote opens an
// attribute value only right after "=". Every other "<" not followed by "/" counts
// as an element unless its tag ends with "/>", so the count never falls below what
// TinyXML would nest.
//
// TinyXML reads a text as UTF-8 after a byte-order mark, or from the first
// declaration at the top level on when that declaration names UTF-8 (otherwise byte
// by byte). A declaration that this count places deeper may still be at the top
// level for TinyXML, so one that names UTF-8 counts wherever it is; only a top-level
// one that names another encoding settles it the other way.
Scan scan(const char* text, const char* end)
{
    Scan result;
    enum { Undecided, Utf8, Bytes } encoding = Undecided;
    if (std::strncmp(text, "\xef\xbb\xbf", 3) == 0)
        encoding = Utf8;
    int depth = 0;
    const char* position = text;
    while ((position = findFirstOf<'<'>(position, end)) != end) {
        ++position; // the text ends in a zero byte, which *position may be
        switch (*position) {
        case '!':
            if (std::strncmp(position, "!--", 3) == 0)
                position = skipPast(position + 3, end, "-->");
            else if (std::strncmp(position, "![CDATA[", 8) == 0)
                position = skipPast(position + 8, end, "]]>");
            else
                position = skipPast<'>'>(position + 1, end);
            continue;
        case '?':
            if (encoding == Undecided && startsWithNoCase(position + 1, "xml")) {
                if (declaresUtf8(position + 4))
                    encoding = Utf8;
                else if (depth == 0)
                    encoding = Bytes;
            }
            position = skipPast<'>'>(position + 1, end);
            continue;
        case '/':
            if (depth > 0)
                --depth;
            position = skipPast<'>'>(position + 1, end);
            continue;
        default: break;
        }
        // The tag is self-closing when "/" is the last byte before its end, a quoted
        // value aside.
        bool selfClosing = false;
        for (;;) {
            const char* stop = findFirstOf<'>', '=', '/'>(position, end);
            selfClosing = selfClosing && stop == position;
            position = stop;
            if (position == end || *position == '>')
                break;
            if (*position++ == '/') {
                selfClosing = true;
                continue;
            }
            while (isSpace(*position))
                ++position;
            if (*position == '"')
                position = skipPast<'"'>(position + 1, end);
            else if (*position == '\'')
                position = skipPast<'\''>(position + 1, end);
        }
        if (position != end)
            ++position;
        if (!selfClosing && ++depth > result.mDeepest)
            result.mDeepest = depth;
    }
    result.mUtf8 = encoding == Utf8;
    return result;
}

} // namespace

bool parseXml(TiXmlDocument& document, const char* text)
{
    if (!text)
        return false;
    const char* end = text + std::strlen(text);
    const Scan found = scan(text, end);
    if (found.mDeepest > MaxXmlNesting || (found.mUtf8 && endsInsideSequence(text, end)))
        return false;
    // Nothing reads the row and column TinyXML would note for every node, and the
    // noting is a fifth of its parse: a tab size of 0 turns it off.
    document.SetTabSize(0);
    document.Parse(text, nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

} // namespace XmlGuard
