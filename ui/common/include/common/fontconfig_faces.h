#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mirutena::common {

// Every family name, in every language, of the installed faces that answer
// to the name in any of theirs, but for blanks and case: "IPA Pゴシック" and
// "ipapgothic" alike. Empty where no such face is installed. The same in
// every locale; the faces are those installed when it was first asked.
// For the front ends that draw through fontconfig.
std::vector<std::string> familyNamesOfFacesNamed(std::string_view name);

} // namespace mirutena::common
