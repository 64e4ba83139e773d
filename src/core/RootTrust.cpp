/*
 * Checks in turn that the root folder is known, that it exists or can be made, and that no other
 * account can change anything on the way to the root, the ODBC driver in the Windows system32
 * folder or the current user's registry hive. The first check that fails gives the whole refusal
 * text, naming the entry it found. When every check passes, the text is empty.
 */
#include "core/RootTrust.h"

#include "core/TextRoutines.h"
#include "platform/files/Drive.h"
#include "platform/files/FolderTrust.h"
#include "platform/win/Registry.h"

#include <cstring>
#include <unistd.h>

namespace {

AnsiString Shown(const std::filesystem::path &path) { return "\"" + FromHostName(path.string()) + "\""; }

}  // namespace

AnsiString RootRefusal() {
  const std::filesystem::path root = RootFolder();
  if (root.empty())
    return "O Orvalix Express não tem pasta: HOME não está definida e a conta deste programa (uid "_a +
           IntToStr(static_cast<long long>(::geteuid())) +
           ") não tem pasta pessoal no cadastro do sistema. Indique a pasta em ORVALIX_ROOT."_a;
  // A nonzero result is an errno value, which strerror turns into the system's text for the
  // message.
  if (const int error = CreateRootFolder(); error != 0)
    return "O Orvalix Express não pôde criar a sua pasta "_a + Shown(root) + ": " + FromUtf8(std::strerror(error)) +
           ". Indique outra pasta em ORVALIX_ROOT."_a;
  for (const auto &path : {root, HostPath(WindowsDir() + "\\system32\\myodbc3.dll"),
                           TRegistry::HiveFile(HKEY_CURRENT_USER)}) {
    const TUntrusted found = UntrustedOnTheWay(path);
    // Only the first path with a finding is reported; the paths after it are not checked.
    if (found.Why == TUntrusted::None) continue;
    const AnsiString why =
        found.Why == TUntrusted::OtherOwner
            ? Shown(found.Entry) + " pertence a outra conta deste computador (uid "_a +
                  IntToStr(static_cast<long long>(found.Owner)) + "), que poderia trocar o que o programa carrega dali"_a
            : "qualquer conta deste computador pode alterar "_a + Shown(found.Entry) +
                  " e trocar o que o programa carrega dali"_a;
    return "O Orvalix Express não usa a pasta "_a + Shown(root) + ": " + why +
           ". Corrija o dono ou as permissões, ou indique outra pasta em ORVALIX_ROOT."_a;
  }
  return {};
}
