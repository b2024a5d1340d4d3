#pragma once

#include <iosfwd>
#include <string>

namespace game {

// Prints the save of `dataDir` as its JSON copy. 0 when printed; 1 with "no save"
// or "save is corrupt: <reason>" on `err`.
int DumpSave(const std::string& dataDir, std::ostream& out, std::ostream& err);

}  // namespace game
