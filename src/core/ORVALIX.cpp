// The program's main block.

#include "admin/AccessCode.h"
#include "core/BatchJournal.h"
#include "core/DriveLayout.h"
#include "core/ProgramIcon.h"
#include "core/RootTrust.h"
#include "core/UPRINC.h"
#include "platform/files/Drive.h"
#include "platform/files/RootLock.h"
#include "platform/sys/ErrorOutput.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/DisplayServer.h"

#include <QApplication>

namespace {

// This copy takes nothing, says why on standard error and, where there is a display, in a box, and ends.
int EndWith(const AnsiString &message, int argc, char **argv) {
  // The refusal is journaled first, with no file name, so it is kept even where no box can be
  // shown.
  Journal("", message);
  // Without a display no Qt application is built at all, and the copy still ends with 1.
  if (!DisplayAvailable(argc, argv)) return 1;
  // The Qt application and the TApplication must exist before ShowMessage can build its box; both
  // go when this returns.
  QApplication qtApplication(argc, argv);
  TApplication application;
  Application->Title = "Orvalix Express";
  ShowMessage(message);
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  EscapeQtMessages();
  ChooseDisplayServer(argc, argv);
  if (const AnsiString refusal = RootRefusal(); !refusal.empty())
    return EndWith(refusal + " Esta cópia será encerrada."_a, argc, argv);
  // Before anything under the root is touched: one program per root.
  std::string lockError;
  const TRootLock lock = LockRootFolder(lockError);
  // Only a lock held by another copy ends this one; Unavailable lets it run and is only journaled
  // below, once the Qt application exists.
  if (lock == TRootLock::HeldElsewhere)
    return EndWith("O Orvalix Express já está em execução para a pasta "_a + FromHostName(RootFolder().string()) +
                       ". Esta cópia será encerrada."_a,
                   argc, argv);
  QApplication qtApplication(argc, argv);
  if (lock == TRootLock::Unavailable)
    Journal("", "não foi possível reservar a pasta do programa para esta cópia: "_a + FromHostName(lockError));
  // A build with the demonstration access key still runs; the key is only noted in the journal.
  if (UsesDemoAccessKey())
    Journal("", "o código de acesso da administração usa a chave de demonstração, que o README publica: "
                "compile com ORVALIX_ACCESS_KEY antes de entregar o programa"_a);
  TApplication application;
  Application->Initialize();
  Application->Title = "Orvalix Express";
  Application->Icon()->SetImage(ProgramIcon());
  // The drive layout under the installed data folder is made before CreateForm builds Form1 and
  // its FormCreate runs.
  LayOutDrive(InstalledDataFolder());
  Application->CreateForm(Form1);
  // Run returns once the event loop ends; the program then returns 0 whatever happened inside it.
  Application->Run();
  return 0;
}
