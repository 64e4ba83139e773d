/*
 * Runs the consultation commands CONSULTA_EMPRESA, CONSULTA_CLIENTE and CONSULTA_DADOS through
 * real batch ticks against seeded groups, members, facts and one customer, and compares the exact
 * bytes of each answer file. The terminal's own member comes from the local configuration file,
 * which each case writes or deletes before calling Consult. A member that is unknown, not this
 * terminal's or not active gets "#". An inactive configured member asking for facts gets "##", and
 * a failing command keeps its file without leaving any answer.
 */
#include "BatchFixture.h"

namespace {

// Members (number, active, group, sector), customers and facts around 8 December 2026.
class ConsultationCommands : public BatchTest {
 protected:
  // The base SetUp empties the tables and sets the clock to 8 December 2026. Connect comes last so
  // that the connecting tick is spent before any Consult.
  void SetUp() override {
    BatchTest::SetUp();
    sql.Exec("insert into grupos values (1, 'CENTRO'), (2, 'D''OESTE, SUL')");
    sql.Exec("insert into empresas values (42,'LOJA 42','S',1,3), (43,'LOJA 43','S',1,3), (44,'LOJA 44','S',1,5),"
             "(45,'LOJA 45','S',2,3), (46,'LOJA 46','N',1,3), (47,'LOJA 47',NULL,1,3), (48,'LOJA 48','S',1,0),"
             "(49,'LOJA 49','S',2,3), (50,'LOJA 50','s',1,3)");
    // Seen from 8 December, 23 November is exactly 15 days back and 22 November 16 days, so rows
    // on the 22nd, and earlier, fall outside the summed window.
    const char *facts =
        "insert into dados (cnpj_cpf, empresa, data_mov, chp_dev, chp_dev_vlr, cht_dev, cht_dev_vlr, tit_em_ab,"
        " chp_acomp, cht_acomp, chq_dev_outros, chq_dev_outros_vlr) values "
        "('11122233344', 43, '2026-12-08', 1, 150.00, 0, 0, 0, 0, 0, 0, 0),"
        "('11122233344', 44, '2026-11-23', 0, 0, 2, 300.00, 1234.5, 0, 0, 0, 0),"
        "('11122233344', 45, '2026-11-22', 5, 500.00, 0, 0, 0, 0, 0, 0, 0),"
        "('11122233344', 45, '2026-12-05', 1, 10.00, 0, 0, 0, 0, 0, 0, 0),"
        "('99988877766', 45, '2026-12-07', 1, 20.00, 0, 0, 0, 0, 0, 0, 0),"
        "('12312312312', 43, '2026-12-08', NULL, NULL, 1, 1234.5, NULL, NULL, NULL, NULL, NULL),"
        "('55566677788', 43, '2025-01-01', 1000, 0, 0, 0, 0, 0, 0, 0, 0),"
        "('55566677788', 43, '2026-11-22', 100, 0, 0, 0, 0, 0, 0, 0, 0),"
        "('55566677788', 43, '2026-11-23', 10, 0, 0, 0, 0, 0, 0, 0, 0),"
        "('55566677788', 43, '2026-12-08', 1, 0, 0, 0, 0, 25.5, 30, 2, 40.25)";
    sql.Exec(facts);
    // fromUtf8 sends the accents to the server as text; the quote is doubled for SQL, and the
    // backquotes are kept as stored.
    sql.Exec(QString::fromUtf8("insert into clientes (cnpj_cpf, nome, endereco, bairro, cep, cidade, uf, telefone,"
                               " fax, email, celular, insc_rg) values ('11122233344', 'JOSÉ D''ÁVILA `X`',"
                               " 'RUA A, 1', NULL, '74255-060', 'GOIÂNIA', 'GO', '(62) 3241', '', 'j@x.br', '9', 'RG 1')"));
    Connect();
  }
  // The expected customer line: accented letters as single cp1252 bytes, the apostrophe and
  // backquotes of the stored name as blanks, and the NULL district as an empty item.
  const std::string record = "('11122233344','JOS\xC9 D \xC1VILA  X ','RUA A, 1','','74255-060','GOI\xC2NIA','GO',"
                             "'(62) 3241','','j@x.br','9','RG 1')\r\n";
};

// The configured member is answered as six digits (42 gives "000042"), and any parameters after
// the word are ignored.
TEST_F(ConsultationCommands, ConsultaEmpresaAnswersTheConfiguredMemberOrHash) {
  EXPECT_EQ(Consult("CONSULTA_EMPRESA"), "#\r\n");
  WriteLocalConfig("42");
  EXPECT_EQ(Consult("CONSULTA_EMPRESA"), "000042\r\n");
  EXPECT_EQ(Consult("CONSULTA_EMPRESA(99,'1')"), "000042\r\n");
}

TEST_F(ConsultationCommands, ConsultaClienteAnswersTheRecordOnlyToThisTerminalsActiveMember) {
  const struct {
    const char *config;  // nullptr: no configuration file
    std::string line;
    std::string answer;
  } cases[] = {
      {"42", "CONSULTA_CLIENTE(42,'11122233344')", record},
      {"42", "CONSULTA_CLIENTE(0042,'11122233344')", record},
      {"42", "CONSULTA_CLIENTE( 42 ,'11122233344')", record},
      {"42", "CONSULTA_CLIENTE(43,'11122233344')", "#\r\n"},
      {"99", "CONSULTA_CLIENTE(99,'11122233344')", "#\r\n"},
      {"46", "CONSULTA_CLIENTE(46,'11122233344')", "#\r\n"},
      {"47", "CONSULTA_CLIENTE(47,'11122233344')", "#\r\n"},
      {"42", "CONSULTA_CLIENTE(42,'00000000000')", "#\r\n"},
      {nullptr, "CONSULTA_CLIENTE(43,'11122233344')", record},
      {nullptr, "CONSULTA_CLIENTE(99,'11122233344')", "#\r\n"},
  };
  // Deleting the configuration before each case keeps one case's member from carrying over into
  // the next. With no configuration, the member named in the line is used, so active member 43
  // gets the record and unknown 99 gets "#".
  for (const auto &c : cases) {
    DeleteFile("C:\\WINDOWS\\orvalix.cfg");
    if (c.config) WriteLocalConfig(c.config);
    EXPECT_EQ(Consult(c.line), c.answer) << c.line << " as " << (c.config ? c.config : "no configuration");
  }
  EXPECT_TRUE(Form().Database1->Connected());
  EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(ConsultationCommands, ConsultaClienteAnswersNamesWholeWhateverTheirLetters) {
  const struct {
    const char *name;
    std::string answered;  // cp1252
  } cases[] = {
      {"ANA LÚCIA PEREIRA SANTOS", "ANA L\xDA" "CIA PEREIRA SANTOS"},
      {"ØYSTEIN ÙRSULA ÛMBERTO ÚLTIMO DA CONCEIÇÃO DOS SANTOS JÚNIOR",
       "\xD8YSTEIN \xD9RSULA \xDBMBERTO \xDALTIMO DA CONCEI\xC7\xC3O DOS SANTOS J\xDANIOR"},
      {"JÚNIOR", "J\xDANIOR"},
  };
  WriteLocalConfig("42");
  for (const auto &c : cases) {
    // The row is deleted before each insert so that key '1001' is reused; with only the name
    // filled in, every other item of the answer comes out empty.
    sql.Exec("delete from clientes where cnpj_cpf='1001'");
    sql.Exec(QStringLiteral("insert into clientes (cnpj_cpf, nome) values ('1001', '%1')").arg(QString::fromUtf8(c.name)));
    EXPECT_EQ(Consult("CONSULTA_CLIENTE(000042,'1001')"),
              "('1001','" + c.answered + "','','','','','','','','','','')\r\n")
        << c.name;
  }
}

TEST_F(ConsultationCommands, ConsultaDadosAnswersTheSumsOfTheLast15DaysAndTheRecord) {
  // Trace for member 42 (group 1, sector 3): the first figures hold only member 43's cheque of
  // 150.00, since member 44 is in sector 5. The later figures sum sector 3 across groups: member
  // 43's 150.00 and member 45's 10.00 on 5 December make 2 and 160.00, while member 45's 500.00 on
  // 22 November is too old.
  const std::string own = "('11122233344',1,0,150.00,0.00,0.00,2,160.00,0.00,0.00,0,0.00,CENTRO)\r\n";
  const struct {
    const char *config;
    std::string line;
    std::string answer;
  } cases[] = {
      {"42", "CONSULTA_DADOS(42,'11122233344')", own + record},
      {"42", "CONSULTA_DADOS(43,'11122233344')", "#\r\n"},
      {"99", "CONSULTA_DADOS(99,'11122233344')", "#\r\n"},
      {"46", "CONSULTA_DADOS(46,'11122233344')", "##\r\n"},
      {"50", "CONSULTA_DADOS(50,'11122233344')", "##\r\n"},
      {"42", "CONSULTA_DADOS(46,'11122233344')", "#\r\n"},
      {"47", "CONSULTA_DADOS(47,'11122233344')", own + record},  // NULL ativo counts as active
      {nullptr, "CONSULTA_DADOS(42,'11122233344')", own + record},
      // Sector 0: every member's own cheques, the group's other figures.
      {"48", "CONSULTA_DADOS(48,'11122233344')",
       "('11122233344',1,2,150.00,300.00,1234.50,2,160.00,0.00,0.00,0,0.00,CENTRO)\r\n" + record},
      // Found by the sector query only, and no record.
      {"42", "CONSULTA_DADOS(42,'99988877766')", "('',0,0,0.00,0.00,0.00,1,20.00,0.00,0.00,0,0.00,CENTRO)\r\n"},
      // The group's name as read, apostrophe and comma included.
      {"49", "CONSULTA_DADOS(49,'99988877766')",
       "('99988877766',1,0,20.00,0.00,0.00,1,20.00,0.00,0.00,0,0.00,D'OESTE, SUL)\r\n"},
      // NULL counts are empty items, NULL amounts 0.00.
      {"42", "CONSULTA_DADOS(42,'12312312312')",
       "('12312312312',,1,0.00,1234.50,0.00,,0.00,0.00,0.00,,0.00,CENTRO)\r\n"},
      {"42", "CONSULTA_DADOS(42,'00000000000')", "#\r\n"},
      {"42", "CONSULTA_DADOSX(42,'11122233344')", own + record},  // only the prefix is compared
  };
  // Members 46 ('N') and 50 (lower-case 's') answer "##", so only an upper-case 'S' or a NULL
  // counts as active.
  for (const auto &c : cases) {
    DeleteFile("C:\\WINDOWS\\orvalix.cfg");
    if (c.config) WriteLocalConfig(c.config);
    EXPECT_EQ(Consult(c.line), c.answer) << c.line << " as " << (c.config ? c.config : "no configuration");
  }
  EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(ConsultationCommands, TheWindowHoldsToday15DaysAgoAndNothingOlder) {
  WriteLocalConfig("42");
  // 16 days ago (100) and the year before (1000) are left out; 15 days ago (10) and today (1) are summed.
  EXPECT_EQ(Consult("CONSULTA_DADOS(42,'55566677788')"),
            "('55566677788',11,0,0.00,0.00,0.00,11,0.00,25.50,30.00,2,40.25,CENTRO)\r\n");
}

// Member 0 and customer '0' are seeded so that the blank parameters, read as zero, have something
// to match.
TEST_F(ConsultationCommands, BlankParametersBecomeZeroButTooFewFailTheTick) {
  sql.Exec("insert into empresas values (0, 'ZERO', 'S', 1, 3)");
  sql.Exec("insert into clientes (cnpj_cpf, nome) values ('0', 'ZERO')");
  EXPECT_EQ(Consult("CONSULTA_CLIENTE(,  ,)"), "('0','ZERO','','','','','','','','','','')\r\n");
  EXPECT_EQ(Consult("CONSULTA_DADOS(,  ,)"), "#\r\n");
  // Each of these lines fails the tick: the file stays, the connection stays open and no
  // half-written answer is left. The file is deleted after each one so that the next Drop starts
  // from an empty queue.
  for (const char *line : {"CONSULTA_DADOS( , )", "CONSULTA_CLIENTE(42)", "CONSULTA_DADOS", "CONSULTA_DADOS()"}) {
    Drop("CONS0001.TXT", std::string(line) + "\r\n");
    Tick();
    EXPECT_TRUE(Waiting("CONS0001.TXT")) << line;
    EXPECT_TRUE(Form().Database1->Connected()) << line;
    EXPECT_FALSE(Answered("RET0001.re")) << line;
    DeleteFile("C:\\ORVALIX\\REMESSA\\CONS0001.TXT");
  }
}

// The text after the closing quote ends up in the statement, and the server rejects it. The
// journal names the file and quotes the statement, the file stays queued, and neither the
// connection nor the marker is lost.
TEST_F(ConsultationCommands, SqlThatTheServerRejectsFailsTheTickBeforeAnyAnswer) {
  WriteLocalConfig("42");
  Drop("CONS0001.TXT", "CONSULTA_DADOS(42,'11122233344' or)\r\n");
  testing::internal::CaptureStderr();
  Tick();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("CONS0001.TXT: \"select a.cnpj_cpf,sum(a.chp_dev) chp_dev"), std::string::npos) << told;
  EXPECT_TRUE(Waiting("CONS0001.TXT"));
  EXPECT_FALSE(Answered("RET0001.re"));
  EXPECT_TRUE(Form().Database1->Connected());
  EXPECT_TRUE(MarkerExists());
}

}  // namespace
