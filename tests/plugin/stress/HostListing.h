#pragma once
// Reads what vorlane-host printed: the parameters "params" lists, the channels "channels" lists, the values
// "set" and "get" echo, and the results of interface calls.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Stress {
struct ParamLine
{
    std::string block; // the block's id
    std::string name;  // the parameter's internal name
    std::string type;  // the host's type name ("float", "point3", "texturemap"...)
    std::string range; // as listed, or empty
    std::string value;
};

// Every non-empty line of the text.
std::vector<std::string> Lines(const std::string& text);

// The parameters of the "params" listing that starts at line `at` (the first "block #0" line there), up to
// the next line that is not part of it.
std::vector<ParamLine> ParseParams(const std::vector<std::string>& lines, std::size_t at);

// The "  channel N ..." lines that follow a "map \"NAME\" channels=" line starting at `at`.
std::vector<std::string> ParseChannels(const std::vector<std::string>& lines, std::size_t at);

// The index of the first line at or after `from` that starts with prefix, or npos.
std::size_t FindLine(const std::vector<std::string>& lines, const std::string& prefix, std::size_t from = 0);

// The floats of a value text "a,b,c" (a single number gives one); nullopt when a part is no number.
std::optional<std::vector<double>> Numbers(const std::string& text);

// Whether two value texts name the same numbers within a relative tolerance (or are equal texts).
bool SameValue(const std::string& a, const std::string& b);
} // namespace Stress
