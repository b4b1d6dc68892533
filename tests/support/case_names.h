#pragma once
// Table cases of parameterised tests print as their names, so that test
// names and failure messages read as words, not as the bytes of the record:
// put `using case_names::PrintTo;` in the test file's namespace, where the
// case records are declared (argument-dependent lookup finds it there).

#include <ostream>
#include <string_view>

namespace case_names {

template <typename Case>
  requires requires(const Case& c) { std::string_view(c.name); }
void PrintTo(const Case& c, std::ostream* os) {
  *os << std::string_view(c.name);
}

}  // namespace case_names
