#pragma once
// Text formatting with numbered placeholders ("{0}", "{1}", ...), the form the game's log lines and
// labels are written in. g++ 12 has no std::format, and the game's texts are numbered anyway.
//   Format("Game Start - Music Name : {0}  Speed : {1}", name, 12.5)
// Arguments are turned into text by ToText: integers plainly, floating point in the shortest
// form that reads back exactly ("12.5", "0.1", "3"), bools as "True"/"False" (as the game prints
// them), strings as they are. "{{" and "}}" stand for literal braces; a placeholder whose number
// has no argument is left as it stands.
#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

inline std::string ToText(std::string_view s) { return std::string(s); }
inline std::string ToText(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(char c) { return std::string(1, c); }
inline std::string ToText(bool b) { return b ? "True" : "False"; }

template <typename T>
  requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>)
std::string ToText(T v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

template <typename T>
  requires std::floating_point<T>
std::string ToText(T v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

template <typename T>
  requires std::is_enum_v<T>
std::string ToText(T v) {
  return ToText(static_cast<std::underlying_type_t<T>>(v));
}

std::string FormatList(std::string_view pattern, const std::vector<std::string>& args);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  return FormatList(pattern, std::vector<std::string>{ToText(args)...});
}

}  // namespace engine
