#include <vorlane/framework/core/xmlprint.h>

#include <tinyxml.h>

#include <array>

namespace Quendra {
namespace Details {

namespace {

// The bytes TinyXML's encoding replaces by a reference.
constexpr std::array<bool, 256> gEscapedBytes = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 32; ++c)
        table[c] = true;
    table['&'] = table['<'] = table['>'] = table['"'] = table['\''] = true;
    return table;
}();

// The longest reference a byte is replaced by.
constexpr std::size_t MaxReference = 6;

// Writes text as TinyXML encodes it to out, which has room for MaxReference bytes
// per byte of text; the end of what was written. quotes tells whether the text held
// a double quote.
char* writeEscaped(char* out, std::string_view text, bool& quotes)
{
    static const char hex[] = "0123456789ABCDEF";
    const char* plain = text.data();
    const char* const end = plain + text.size();
    for (const char* position = plain; position != end; ++position) {
        const auto c = static_cast<unsigned char>(*position);
        if (!gEscapedBytes[c])
            continue;
        out = std::copy(plain, position, out);
        std::string_view reference;
        switch (c) {
        case '&': reference = "&amp;"; break;
        case '<': reference = "&lt;"; break;
        case '>': reference = "&gt;"; break;
        case '"':
            reference = "&quot;";
            quotes = true;
            break;
        case '\'': reference = "&apos;"; break;
        default: {
            const char control[] = {'&', '#', 'x', hex[c >> 4], hex[c & 0xf], ';'};
            out = std::copy(control, control + sizeof control, out);
        }
        }
        out = std::copy(reference.begin(), reference.end(), out);
        plain = position + 1;
    }
    return std::copy(plain, end, out);
}

char* write(char* out, std::string_view text)
{
    return std::copy(text.begin(), text.end(), out);
}

// Room for count more bytes at the end of out, to be written through the pointer
// returned; trim then cuts out back to what was written.
char* grow(string& out, std::size_t count)
{
    const std::size_t size = out.size();
    out.resize(size + count);
    return &out[size];
}

void trim(string& out, const char* end)
{
    out.resize(std::size_t(end - out.data()));
}

void appendNode(string& out, const TiXmlNode& node)
{
    if (const TiXmlElement* element = node.ToElement()) {
        appendCompact(out, *element);
    } else if (const TiXmlText* text = node.ToText()) {
        if (text->CDATA()) {
            out += "<![CDATA[";
            out += text->Value();
            out += "]]>";
        } else {
            appendEscaped(out, text->ValueStr());
        }
    } else if (const TiXmlComment* comment = node.ToComment()) {
        out += "<!--";
        out += comment->Value();
        out += "-->";
    } else if (const TiXmlDeclaration* declaration = node.ToDeclaration()) {
        out += "<?xml ";
        const std::pair<const char*, const char*> fields[] = {{"version", declaration->Version()},
                                                              {"encoding", declaration->Encoding()},
                                                              {"standalone", declaration->Standalone()}};
        for (const auto& [name, value] : fields) {
            if (*value) {
                out += name;
                out += "=\"";
                out += value;
                out += "\" ";
            }
        }
        out += "?>";
    } else if (const TiXmlUnknown* unknown = node.ToUnknown()) {
        out += '<';
        out += unknown->Value();
        out += '>';
    }
}

} // namespace

void appendEscaped(string& out, std::string_view text)
{
    bool quotes = false;
    trim(out, writeEscaped(grow(out, MaxReference * text.size()), text, quotes));
}

void appendCompact(string& out, const TiXmlElement& element)
{
    // The start tag is written in one go, into room for its longest form.
    const std::string& name = element.ValueStr();
    std::size_t room = name.size() + 4;
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next())
        room += attribute->NameTStr().size() + MaxReference * attribute->ValueStr().size() + 4;
    char* position = grow(out, room);
    *position++ = '<';
    position = write(position, name);
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute;
         attribute = attribute->Next()) {
        // Names hold nothing to escape: TinyXML reads only letters, digits, bytes
        // above 126 and "_-.:" into them. A value that holds a double quote goes
        // between single quotes, though the quote is escaped either way.
        *position++ = ' ';
        position = write(position, attribute->NameTStr());
        *position++ = '=';
        char* open = position++;
        bool quotes = false;
        position = writeEscaped(position, attribute->ValueStr(), quotes);
        *open = *position++ = quotes ? '\'' : '"';
    }
    const TiXmlNode* child = element.FirstChild();
    position = write(position, child ? ">" : " />");
    trim(out, position);
    if (!child)
        return;
    for (; child; child = child->NextSibling())
        appendNode(out, *child);
    out += "</";
    out += name;
    out += '>';
}

} // namespace Details
} // namespace Quendra
