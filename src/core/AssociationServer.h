#pragma once
// The association's server and the program's account on it, as the build options gave them
// (ORVALIX_DB_HOST, ORVALIX_DB_USER, ORVALIX_DB_PASSWORD). The values live only in the file CMake
// generates from AssociationServer.cpp.in, so that a changed option recompiles that file alone. The
// account is kept as UnscrambleText reads it: the plain password is not in the program file.

#include "platform/ansi/AnsiString.h"

AnsiString AssociationServer();
AnsiString ScrambledPassword();  // under the key digit 4
AnsiString ScrambledUser();      // under the key digit 6
