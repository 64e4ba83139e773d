#pragma once
// Before anything under the root is touched: the root is made where it is missing, and refused where
// another account could have prepared what the program loads from it (the ODBC driver of the Windows
// directory, the registry).

#include "platform/ansi/AnsiString.h"

// Why the root may not be used; the empty text when it may.
AnsiString RootRefusal();
