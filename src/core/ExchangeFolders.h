#pragma once
// The exchange folders, their queues and the connection's marker, as the batch names them. The start creates them as "c:\Orvalix\Remessa" and
// "c:\Orvalix\Retorno" when missing; names on drive C: compare without case.

#include "platform/ansi/AnsiString.h"

inline const AnsiString kRemessa = "C:\\ORVALIX\\REMESSA\\";
inline const AnsiString kRetorno = "C:\\ORVALIX\\RETORNO\\";

// The queues of REMESSA: their files' names begin with these, and are answered in this order.
inline const AnsiString kConsQueue = "CONS";
inline const AnsiString kTransQueue = "TRANS";
inline const AnsiString kUpdateQueue = "INSERE_DADO";

// In the Windows directory while the connection stands: written when it opens, deleted when it drops.
inline const AnsiString kActiveMarker = "active.conf";
