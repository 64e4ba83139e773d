#include "core/AsideName.h"

#include "platform/files/Drive.h"

namespace {

// The bytes a host name may hold (NAME_MAX of Linux file systems).
constexpr std::size_t kHostNameBound = 255;

}  // namespace

AnsiString AsideName(const AnsiString &name, const AnsiString &suffix) {
  if (ToHostName(name + suffix).size() <= kHostNameBound) return name + suffix;
  AnsiString cut = name;
  // A byte of another encoding stands in the name as two characters: a cut between them is no cut.
  do {
    cut.pop_back();
  } while (!cut.empty() && (ToHostName(cut + suffix).size() > kHostNameBound || FromHostName(ToHostName(cut)) != cut));
  return cut + suffix;
}
