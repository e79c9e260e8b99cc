/*
 * Parses text printed by the host. Lines splits it into non-empty lines, FindLine finds where a
 * listing starts by its prefix, and ParseParams and ParseChannels read the lines that follow.
 * Numbers and SameValue compare value texts as numbers, so an echoed value printed in another
 * float form still matches.
 */
#include "HostListing.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace Stress {
// getline splits only on '\n', so a trailing '\r' stays in the line. Blank lines are dropped,
// which means indices returned by FindLine count only non-empty lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

std::vector<ParamLine> ParseParams(const std::vector<std::string>& lines, std::size_t at)
{
    std::vector<ParamLine> params;
    std::string block;
    for (std::size_t i = at; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A block line sets the block id for the parameter lines after it. For example, "block #0
        // id=main x" gives "main", and a block line without " id=" gives an empty id.
        if (line.rfind("block #", 0) == 0) {
            const std::size_t id = line.find(" id=");
            block = id == std::string::npos ? "" : line.substr(id + 4, line.find(' ', id + 4) - id - 4);
            continue;
        }
        // The first line that is neither a block line nor indented by two spaces ends the listing.
        if (line.rfind("  ", 0) != 0)
            break;
        // Indented lines without " value=" are skipped rather than ending the listing.
        const std::size_t value = line.find(" value=");
        if (value == std::string::npos)
            continue;
        std::istringstream words(line.substr(0, value));
        ParamLine param;
        std::string id;
        // The first word is read into id and discarded; name and type follow it.
        words >> id >> param.name >> param.type;
        const std::size_t range = line.find(" range=");
        // The range is taken only when it comes before " value=", so text inside a value is never
        // read as the range.
        if (range != std::string::npos && range < value)
            param.range = line.substr(range + 7, value - range - 7); // "LOW .. HIGH"
        param.block = block;
        // The value is the rest of the line, so it may hold spaces.
        param.value = line.substr(value + 7);
        params.push_back(param);
    }
    return params;
}

std::vector<std::string> ParseChannels(const std::vector<std::string>& lines, std::size_t at)
{
    std::vector<std::string> channels;
    // Starts after the header line and stops at the first line that is not a channel line.
    for (std::size_t i = at + 1; i < lines.size() && lines[i].rfind("  channel ", 0) == 0; ++i)
        channels.push_back(lines[i]);
    return channels;
}

std::size_t FindLine(const std::vector<std::string>& lines, const std::string& prefix, std::size_t from)
{
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0)
            return i;
    return std::string::npos;
}

std::optional<std::vector<double>> Numbers(const std::string& text)
{
    std::vector<double> numbers;
    std::size_t start = 0;
    // The `<=` bound makes an empty text, or one ending in a comma, produce an empty last part,
    // and from_chars rejects it. So "1,2" gives [1,2], while "1," and "" both give nullopt.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        double number = 0;
        const auto [last, ec] = std::from_chars(text.data() + start, text.data() + end, number);
        // A part parsed only in part, such as "2x", also gives nullopt.
        if (ec != std::errc() || last != text.data() + end)
            return std::nullopt;
        numbers.push_back(number);
        start = end + 1;
    }
    return numbers;
}

bool SameValue(const std::string& a, const std::string& b)
{
    // Equal texts match first, so values that are not numbers, such as "true" or a map name,
    // compare as text.
    if (a == b)
        return true;
    const auto x = Numbers(a), y = Numbers(b);
    if (!x || !y || x->size() != y->size())
        return false;
    for (std::size_t i = 0; i < x->size(); ++i)
        if (std::fabs((*x)[i] - (*y)[i]) > 1e-5 * std::max(1.0, std::fabs((*x)[i])))
            return false;
    return true;
}
} // namespace Stress
