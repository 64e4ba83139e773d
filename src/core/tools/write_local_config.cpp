// Writes the terminal's local configuration file (WindowsDir\orvalix.cfg) for a member number: the
// member's own command (orvalix-membro in the package), and scripts/run's for the demo member.
// Usage: write_local_config MEMBER_NUMBER [KEY_DIGIT]

#include "core/LocalConfig.h"
#include "core/RootTrust.h"
#include "core/TextRoutines.h"
#include "platform/files/Drive.h"
#include "platform/files/FileSystem.h"
#include "platform/files/TextFile.h"
#include "platform/sys/Exceptions.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {
// Accepts only one to six ASCII digits, so "1234567", "" and "12a" are all refused.
bool MemberNumber(std::string_view text) {
  return !text.empty() && text.size() <= 6 && text.find_first_not_of("0123456789") == std::string_view::npos;
}
}  // namespace

int main(int argc, char **argv) {
  // Exactly one member number, and optionally a key of a single digit 0 to 9. Anything else prints
  // the usage and exits with code 2.
  if (argc < 2 || argc > 3 || !MemberNumber(argv[1]) ||
      (argc == 3 && (std::strlen(argv[2]) != 1 || argv[2][0] < '0' || argv[2][0] > '9'))) {
    std::fprintf(stderr,
                 "uso: %s NÚMERO_DO_ASSOCIADO [DÍGITO_DA_CHAVE]\n"
                 "Grava o número do associado (de 1 a 6 algarismos) na configuração local do Orvalix Express.\n",
                 std::filesystem::path(argv[0]).filename().c_str());
    return 2;
  }
  // With no key argument, the key is 7; a key given as "3" becomes 3.
  const int key = argc == 3 ? argv[2][0] - '0' : 7;
  // RootRefusal's message, when it has one, stops the tool with code 1 before any directory or
  // file is touched.
  if (const AnsiString refusal = RootRefusal(); !refusal.empty()) {
    std::fprintf(stderr, "%s\n", ToUtf8(refusal).c_str());
    return 1;
  }
  const AnsiString path = WindowsDir() + "\\orvalix.cfg";
  try {
    // Each directory on the path to the configuration file is created first.
    CreateDir("C:\\");
    CreateDir(WindowsDir());
    TextFile file;
    AssignFile(file, path);
    Rewrite(file);
    Writeln(file, "Orvalix Express");
    // The second line holds the member number as typed, scrambled with the chosen key.
    Writeln(file, ScrambleText(FromUtf8(argv[1]), key));
    CloseFile(file);
  } catch (const Exception &e) {
    std::fprintf(stderr, "%s\n", ToUtf8(e.Message).c_str());
    return 1;
  }
  // The member is echoed padded by ZeroPad to six digits, with the host path the file went to.
  std::printf("associado %s gravado em %s\n", ToUtf8(ZeroPad(argv[1], 6)).c_str(), HostPath(path).c_str());
  return 0;
}
