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
    bool otherName = false;  // a certificate of the right CA made out to another name
  } cases[] = {
      {"offered, taken", true, {false, ""}, false, "TLSv1."},
      {"not offered, in clear as before", false, {false, ""}, false, ""},
      {"required, verified by the CA file", true, {true, ca}, false, "TLSv1."},
      {"required, verified by the system's authorities", true, {true, ""}, true, "TLSv1."},
      {"required, a CA the system does not know", true, {true, ""}, false, "refused: "},
      {"required, not offered", false, {true, ca}, false, "refused: "},
      {"required, made out to another name", true, {true, ca}, false, "refused: ", true},
      {"offered, made out to another name: nothing verified", true, {false, ""}, false, "TLSv1.", true},
  };
  bool named = true;  // the server's certificate is made out to its name
  for (const auto &c : cases) {
    if (c.systemKnowsTheCa) qputenv("SSL_CERT_FILE", tlsServer->CaFile().toLocal8Bit());
    if (named == c.otherName) tlsServer->Certify(named = !c.otherName);
    const std::string link = Link(c.tlsServer, c.security);
    qunsetenv("SSL_CERT_FILE");
    EXPECT_EQ(link.rfind(c.link, 0), 0u) << c.what << ": " << link;
    EXPECT_EQ(link.empty(), std::string(c.link).empty()) << c.what << ": " << link;
  }
}

}  // namespace
