#include "core/FileDeletion.h"

#include "core/BatchJournal.h"
#include "platform/files/Drive.h"
#include "platform/files/FileSystem.h"

#include <algorithm>
#include <cerrno>

namespace fs = std::filesystem;

namespace {

const char kHiddenPrefix[] = ".";
const char kHiddenSuffix[] = ".apagando";

bool Same(const THostFile &file, const TFileIdentity &identity) {
  return file.Device == identity.Device && file.Inode == identity.Inode;
}

// A name that leaves no room for the hidden one's additions: compared and deleted where it stands, so
// that only a file put there between the two steps is at risk.
TDeleteOutcome DeleteInPlaceIfSame(const fs::path &host, const TFileIdentity &identity, std::uintmax_t size) {
  THostFile found;
  if (const int error = StatHost(host, found); error != 0)
    return error == ENOENT ? TDeleteOutcome::Deleted : TDeleteOutcome::Failed;
  if (!Same(found, identity)) return TDeleteOutcome::Replaced;
  if (found.Size != size) return TDeleteOutcome::Grown;
  return UnlinkHost(host) ? TDeleteOutcome::Deleted : TDeleteOutcome::Failed;
}

// The name of the file a hidden name of DeleteFileIfSame's stands for; empty for any other name.
AnsiString HiddenOwner(const std::string &hostName) {
  const std::size_t prefix = sizeof kHiddenPrefix - 1;
  const std::size_t suffix = hostName.rfind(kHiddenSuffix);
  if (!hostName.starts_with(kHiddenPrefix) || suffix == std::string::npos || suffix <= prefix) return {};
  const std::string copy = hostName.substr(suffix + sizeof kHiddenSuffix - 1);
  if (!std::all_of(copy.begin(), copy.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
  return FromHostName(hostName.substr(prefix, suffix - prefix));
}

}  // namespace

TDeleteOutcome DeleteFileIfSame(const AnsiString &path, const TFileIdentity &identity, std::uintmax_t size) {
  const fs::path host = HostPath(path);
  // A file of the same name may be hidden there already, waiting for the name to be free.
  fs::path aside;
  for (int copy = 1;; ++copy) {
    aside = host.parent_path() / (kHiddenPrefix + host.filename().string() + kHiddenSuffix +
                                  (copy > 1 ? std::to_string(copy) : std::string()));
    const int error = RenameNoReplace(host, aside, true);
    if (error == 0) break;
    if (error == ENOENT) return TDeleteOutcome::Deleted;
    if (error == ENAMETOOLONG) return DeleteInPlaceIfSame(host, identity, size);
    if (error != EEXIST || copy == 1000) return TDeleteOutcome::Failed;
  }
  THostFile found;
  const bool same = StatHost(aside, found) == 0 && Same(found, identity);
  if (same && found.Size == size) {
    UnlinkHost(aside);
    return TDeleteOutcome::Deleted;
  }
  // Not ours to delete. Should yet another file have come under the name meanwhile, this one keeps the
  // hidden name rather than replace it.
  if (RenameNoReplace(aside, host, false) != 0) return TDeleteOutcome::Hidden;
  return same ? TDeleteOutcome::Grown : TDeleteOutcome::Replaced;
}

AnsiString BringBackHidden(const AnsiString &folder, const std::string &hostName) {
  const AnsiString name = HiddenOwner(hostName);
  if (name.empty()) return {};
  const fs::path host = HostPath(folder);
  return RenameNoReplace(host / hostName, host / ToHostName(name), false) == 0 ? name : AnsiString();
}

void JournalHidden(const AnsiString &name) {
  Journal(name, "terminado, mas outro arquivo tomou seu nome; fica oculto e volta a ele quando estiver livre"_a);
}
