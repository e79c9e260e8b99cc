#include <vorlane/framework/xmldocument.h>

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

} // namespace

bool parseXml(TiXmlDocument& document, const char* text)
{
    if (!text || maxNesting(text) > MaxXmlNesting)
        return false;
    document.Parse(text, nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

} // namespace Details
} // namespace Quendra
