#pragma once
// Table cases of parameterised tests print as their names, so that test
// names and failure messages read as words, not as the bytes of the record
// (which hold addresses and so change from run to run): put
// `using case_names::PrintTo;` in the test file's namespace, where the case
// records are declared (argument-dependent lookup finds it there). A case
// names itself in a field `label` or, without one, `name`.

#include <ostream>
#include <string_view>

namespace case_names {

template <typename Case>
  requires requires(const Case& c) { std::string_view(c.name); } &&
           (!requires(const Case& c) { std::string_view(c.label); })
void PrintTo(const Case& c, std::ostream* os) {
  *os << std::string_view(c.name);
}

template <typename Case>
  requires requires(const Case& c) { std::string_view(c.label); }
void PrintTo(const Case& c, std::ostream* os) {
  *os << std::string_view(c.label);
}

}  // namespace case_names
