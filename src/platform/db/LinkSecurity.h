#pragma once
// How the link to the database server is encrypted. The build decides (ORVALIX_DB_TLS,
// ORVALIX_DB_CA_FILE): TLS whenever the server offers it, or TLS required with the server's
// certificate and name verified, against the CA file or, without one, the system's authorities.

#include "platform/ansi/AnsiString.h"

#include <optional>

struct TLinkSecurity {
  bool Required = false;
  AnsiString CaFile;  // a host path; empty: the system's authorities
};

// The build's, unless a test set another.
TLinkSecurity LinkSecurity();
void SetLinkSecurityForTesting(std::optional<TLinkSecurity> security);
