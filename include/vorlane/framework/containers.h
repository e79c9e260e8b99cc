#pragma once
// The framework's containers, strings and string streams: the standard ones over
// aligned_allocator, so that all framework memory goes through GlobalCallbacks.

#include <vorlane/framework/memory.h>

#include <deque>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Quendra {

using string = std::basic_string<char, std::char_traits<char>, aligned_allocator<char, 16>>;
using stringstream = std::basic_stringstream<char, std::char_traits<char>, aligned_allocator<char, 16>>;
using istringstream = std::basic_istringstream<char, std::char_traits<char>, aligned_allocator<char, 16>>;
using ostringstream = std::basic_ostringstream<char, std::char_traits<char>, aligned_allocator<char, 16>>;

template <typename T> using vector = std::vector<T, aligned_allocator<T, 16>>;

template <typename T> using deque = std::deque<T, aligned_allocator<T, 16>>;

template <typename Key, typename T, typename Compare = std::less<Key>>
using map = std::map<Key, T, Compare, aligned_allocator<std::pair<const Key, T>, 16>>;

} // namespace Quendra
