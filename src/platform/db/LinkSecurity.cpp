/*
 * Returns the build's TLS settings unless a test has stored others; storing nullopt brings back
 * the build's.
 */
#include "platform/db/LinkSecurity.h"

namespace {

std::optional<TLinkSecurity> &TestingSecurity() {
  static std::optional<TLinkSecurity> security;
  return security;
}

}  // namespace

TLinkSecurity LinkSecurity() {
  if (TestingSecurity()) return *TestingSecurity();
  return {ORVALIX_DB_TLS != 0, FromUtf8(ORVALIX_DB_CA_FILE)};
}

void SetLinkSecurityForTesting(std::optional<TLinkSecurity> security) { TestingSecurity() = std::move(security); }
