#include <xmlguard/xmlguard.h>

#include <tinyxml.h>

#include <cstring>

namespace XmlGuard {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Past the next occurrence of terminator, or the end of the text.
const char* skipPast(const char* position, const char* terminator)
{
    const char* found = std::strstr(position, terminator);
    return found ? found + std::strlen(terminator) : position + std::strlen(position);
}

// The deepest element nesting, counted the way TinyXML reads tags: comments, CDATA,
// declarations and other "<!" or "<?" nodes hold no elements, and a quote opens an
// attribute value only right after "=". Every other "<" not followed by "/" counts
// as an element unless its tag ends with "/>", so the count never falls below what
// TinyXML would nest.
int maxNesting(const char* text)
{
    int depth = 0;
    int deepest = 0;
    const char* position = text;
    while ((position = std::strchr(position, '<'))) {
        if (std::strncmp(position, "<!--", 4) == 0) {
            position = skipPast(position + 4, "-->");
        } else if (std::strncmp(position, "<![CDATA[", 9) == 0) {
            position = skipPast(position + 9, "]]>");
        } else if (position[1] == '!' || position[1] == '?') {
            position = skipPast(position + 2, ">");
        } else if (position[1] == '/') {
            if (depth > 0)
                --depth;
            position = skipPast(position + 2, ">");
        } else {
            ++position;
            bool selfClosing = false;
            while (*position && *position != '>') {
                if (*position == '=') {
                    ++position;
                    while (isSpace(*position))
                        ++position;
                    if (*position == '"' || *position == '\'') {
                        const char quote[] = {*position, '\0'};
                        position = skipPast(position + 1, quote);
                    }
                    continue;
                }
                selfClosing = *position == '/';
                ++position;
            }
            if (*position == '>')
                ++position;
            if (!selfClosing && ++depth > deepest)
                deepest = depth;
        }
    }
    return deepest;
}

bool startsWithIgnoringCase(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix) {
        const char c = *text >= 'A' && *text <= 'Z' ? char(*text - 'A' + 'a') : *text;
        if (c != *prefix)
            return false;
    }
    return true;
}

// Whether the declaration at text (after "<?xml", up to its ">") may switch TinyXML to
// UTF-8: its encoding is missing, empty, or begins with "UTF-8" or "UTF8". Anything
// this does not recognise counts as UTF-8.
bool declaresUtf8(const char* text)
{
    const char* end = std::strchr(text, '>');
    const std::size_t length = end ? std::size_t(end - text) : std::strlen(text);
    const char* position = text;
    while (position < text + length && !startsWithIgnoringCase(position, "encoding"))
        ++position;
    if (position >= text + length)
        return true;
    position += 8;
    while (isSpace(*position))
        ++position;
    if (*position++ != '=')
        return true;
    while (isSpace(*position))
        ++position;
    const char quote = *position;
    if (quote != '"' && quote != '\'')
        return true;
    ++position;
    return *position == quote || startsWithIgnoringCase(position, "utf-8") ||
           startsWithIgnoringCase(position, "utf8");
}

// Whether TinyXML may read the text as UTF-8. It does after a byte-order mark at the
// start, or after a top-level declaration ("<?xml" in any case) that declares UTF-8;
// otherwise every byte is one character. Any declaration counts, wherever it stands.
bool mayReadAsUtf8(const char* text)
{
    if (std::strncmp(text, "\xEF\xBB\xBF", 3) == 0)
        return true;
    for (const char* position = std::strchr(text, '<'); position; position = std::strchr(position + 1, '<')) {
        if (startsWithIgnoringCase(position, "<?xml") && declaresUtf8(position + 5))
            return true;
    }
    return false;
}

// The length of the UTF-8 sequence a byte starts, as TinyXML counts it.
std::size_t sequenceLength(unsigned char lead)
{
    return lead >= 0xf5 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 1;
}

// Whether TinyXML would read past the text. Reading UTF-8, it steps over a whole
// sequence from its lead byte without looking for the terminator, so a sequence that
// runs past the end takes it past the text; continuation bytes are not checked.
bool endsInsideSequence(const char* text)
{
    const std::size_t size = std::strlen(text);
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        if (sequenceLength(static_cast<unsigned char>(text[size - back])) > back)
            return mayReadAsUtf8(text);
    }
    return false;
}

} // namespace

bool parseXml(TiXmlDocument& document, const char* text)
{
    if (!text || maxNesting(text) > MaxXmlNesting || endsInsideSequence(text))
        return false;
    document.Parse(text, nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

} // namespace XmlGuard
