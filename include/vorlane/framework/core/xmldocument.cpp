#include <vorlane/framework/core/xmldocument.h>

#include <tinyxml.h>

#include <cstring>

namespace Quendra {
namespace Details {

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

// Whether the text ends inside a UTF-8 sequence. In UTF-8 documents TinyXML steps
// over a whole sequence from its lead byte without looking for the terminator, so
// a sequence cut short at the end would make it read past the text.
bool endsInsideSequence(const char* text)
{
    const std::size_t size = std::strlen(text);
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto lead = static_cast<unsigned char>(text[size - back]);
        const std::size_t length = lead >= 0xf8   ? 1
                                   : lead >= 0xf0 ? 4
                                   : lead >= 0xe0 ? 3
                                   : lead >= 0xc0 ? 2
                                                  : 1;
        if (length > back)
            return true;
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

} // namespace Details
} // namespace Quendra
