#pragma once

#include <cstdint>
#include <string>

// The numbers of the tools' own words, on a command line and in the text
// sources of data/ they make files of: each read through the engine's plain
// reader against the range of what it stands for, and refused in the same
// words whatever the tool.
namespace ToolNumbers {

// Empty with the word's value in out when it is a whole number within
// low..high; else the refusal, "NAME is a whole number LOW to HIGH, not
// WORD", with out untouched.
std::string readWhole(const std::string& word, const std::string& name, std::int64_t low, std::int64_t high,
                      std::int64_t* out);
// The same for a number that may hold a fraction ("1.5"): "NAME is a number
// LOW to HIGH, not WORD".
std::string readDecimal(const std::string& word, const std::string& name, double low, double high, double* out);

// For a number a tool's own rule holds within its range ("8 or 16"): the
// refusal in the same words, naming the rule.
std::string refusal(const std::string& name, const std::string& rule, const std::string& word);

} // namespace ToolNumbers
