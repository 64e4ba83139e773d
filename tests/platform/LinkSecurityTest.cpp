// The link to the association's server: TLS whenever the server offers it; with TLS required (the
// build's option, set here at run time) no link without it, and the server's certificate and name
// verified. A server of the test's own offers TLS; the tests' own server offers none.

#include "AdoFixture.h"

#include "platform/db/LinkSecurity.h"
#include "platform/sys/Exceptions.h"
#include "support/ServerControl.h"

#include <memory>

namespace {

class LinkSecurityTest : public AdoTest {
 protected:
  void SetUp() override {
    AdoTest::SetUp();
    tlsServer = std::make_unique<testdb::TlsServer>();
    ASSERT_TRUE(tlsServer->Error().isEmpty()) << tlsServer->Error().toStdString();
  }
  void TearDown() override {
    connection->Close();  // before its server goes
    SetLinkSecurityForTesting(std::nullopt);
    qunsetenv("SSL_CERT_FILE");
  }

  // The session's TLS version ("" in clear), or the refusal's message prefixed by "refused: ".
  std::string Link(bool tlsServerOffered, const TLinkSecurity &security) {
    WriteDataSource(tlsServerOffered ? IntToStr(tlsServer->Port()) : " ");
    SetLinkSecurityForTesting(security);
    connection->Close();
    try {
      connection->Open();
    } catch (const EDatabaseError &e) {
      EXPECT_EQ(e.ErrorCode, 2026) << e.Message;
      return "refused: " + e.Message;
    }
    return connection->Rows("show session status like 'Ssl_version'").at(0).at(1).toString().toStdString();
  }

  std::unique_ptr<testdb::TlsServer> tlsServer;
};

TEST_F(LinkSecurityTest, TheLinkIsEncryptedWheneverOfferedAndRequiredOnlyWithAVerifiedCertificateAndName) {
  const AnsiString ca = FromQString(tlsServer->CaFile());
  const struct {
    const char *what;
    bool tlsServer;
    TLinkSecurity security;
    bool systemKnowsTheCa;
    const char *link;  // the start of what Link gives
  } cases[] = {
      {"offered, taken", true, {false, ""}, false, "TLSv1."},
      {"not offered, in clear as before", false, {false, ""}, false, ""},
      {"required, verified by the CA file", true, {true, ca}, false, "TLSv1."},
      {"required, verified by the system's authorities", true, {true, ""}, true, "TLSv1."},
      {"required, a CA the system does not know", true, {true, ""}, false, "refused: "},
      {"required, not offered", false, {true, ca}, false, "refused: "},
  };
  for (const auto &c : cases) {
    if (c.systemKnowsTheCa) qputenv("SSL_CERT_FILE", tlsServer->CaFile().toLocal8Bit());
    const std::string link = Link(c.tlsServer, c.security);
    qunsetenv("SSL_CERT_FILE");
    EXPECT_EQ(link.rfind(c.link, 0), 0u) << c.what << ": " << link;
    EXPECT_EQ(link.empty(), std::string(c.link).empty()) << c.what << ": " << link;
  }
  // A certificate of the right CA made out to another name.
  tlsServer->Certify(false);
  const std::string refused = Link(true, {true, ca});
  const std::string offered = Link(true, {false, ""});  // nothing is verified where TLS is only taken
  tlsServer->Certify(true);
  EXPECT_EQ(refused.rfind("refused: ", 0), 0u) << refused;
  EXPECT_EQ(offered.rfind("TLSv1.", 0), 0u) << offered;
}

}  // namespace
