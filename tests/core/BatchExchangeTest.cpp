// The exchange with the member's software on Linux: no half-written file taken, no statement run twice,
// no good file set aside, every failure told.

#include "UpdateFileFixture.h"

#include "support/LinkRelay.h"
#include "support/ServerControl.h"

#include <QThread>
#include <fstream>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

class BatchExchange : public UpdateFileTest {
 protected:
  // Ticks until done holds, giving the server a moment between failed ticks to end the sessions whose
  // link was dropped; gives whether it came to hold.
  bool TickUntil(const std::function<bool()> &done) {
    for (int ticks = 0; ticks < 200; ++ticks) {
      if (done()) return true;
      Tick();
      QThread::msleep(5);
    }
    return done();
  }
};

TEST_F(BatchExchange, EntriesThatAreNoFilesAreSetAsideAtOnceAndTheFileBehindThemIsAnswered) {
  Connect();
  const std::filesystem::path remessa = drive.Host("C:\\ORVALIX\\REMESSA");
  std::filesystem::create_symlink(remessa / "gone.txt", remessa / "CONS0001.TXT");
  ASSERT_EQ(::mkfifo((remessa / "CONS0002.TXT").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", remessa / "CONS0003.TXT");
  Drop("CONS0004.TXT", std::string(17 * 1024 * 1024, 'A'));  // a first line without end
  Drop("CONS0005.TXT", "CONSULTA_EMPRESA\r\n");
  testing::internal::CaptureStderr();
  for (const char *name : {"CONS0001.TXT", "CONS0002.TXT", "CONS0003.TXT", "CONS0004.TXT"}) {
    Tick();  // fails on the entry and sets it aside
    EXPECT_TRUE(Form().Database1->Connected()) << name;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(remessa / (std::string(name) + ".ERR"))))
        << name;
  }
  const std::string journal = testing::internal::GetCapturedStderr();
  EXPECT_NE(journal.find("CONS0002.TXT: posto de lado como CONS0002.TXT.ERR: Erro de E/S 1920 (não é um arquivo comum)"),
            std::string::npos)
      << journal;
  EXPECT_NE(journal.find("CONS0004.TXT: posto de lado como CONS0004.TXT.ERR: Erro de E/S 223 (linha de mais de 16 MB)"),
            std::string::npos)
      << journal;
  Tick();
  EXPECT_EQ(Answer("RET0005.ret"), "#\r\n");
  EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(BatchExchange, TheAnswerToANameOfOtherBytesCarriesTheSameBytes) {
  Connect();
  const std::filesystem::path remessa = drive.Host("C:\\ORVALIX\\REMESSA");
  std::ofstream(remessa / "CONS\xe9" "135.TXT", std::ios::binary) << "CONSULTA_EMPRESA\r\n";
  Tick();
  EXPECT_FALSE(std::filesystem::exists(remessa / "CONS\xe9" "135.TXT"));
  const std::filesystem::path answer = drive.Host("C:\\ORVALIX\\RETORNO") / "RET\xe9" "135.ret";
  EXPECT_TRUE(std::filesystem::exists(answer));
  std::filesystem::remove(answer);  // a name the temporary folder's own removal cannot read
}

TEST_F(BatchExchange, TheFailureLineNamesTheFileTheStatementAndWhatTheServerNeeds) {
  Connect();
  Drop(kFirst, "INSERT INTO DADOSX (cnpj_cpf) VALUES ('1');\r\n");
  Tick();
  testing::internal::CaptureStderr();
  Tick();
  const std::string line = testing::internal::GetCapturedStderr();
  EXPECT_EQ(line.substr(0, 20), "08/12/2026 10:30:00 ") << line;
  EXPECT_NE(line.find("INSERE_DADO0001.TXT: \"INSERT INTO DADOSX (cnpj_cpf) VALUES ('1');\": "), std::string::npos)
      << line;
  EXPECT_NE(line.find("Table 'quendara.dadosx' doesn't exist"), std::string::npos) << line;
  EXPECT_NE(line.find(" (o servidor deve comparar nomes de tabela sem distinção de maiúsculas: "
                      "lower_case_table_names=1)\n"),
            std::string::npos)
      << line;
}

// The server stopped and started three times while a consultation file is in hand and a data-update file
// in progress: each time the link is lost, which neither file is to blame for. (Three link drops at one
// statement of a data-update file, past its bound, come in the relay's test below.)
class BatchExchangeRestarts : public BatchExchange {
 protected:
  void TearDown() override {
    if (stopped_) testdb::StartServerKeepingRows();
    BatchExchange::TearDown();
  }
  void Restart() {
    testdb::StopServer();
    stopped_ = true;
    testdb::StartServerKeepingRows();
    stopped_ = false;
  }
  bool stopped_ = false;
};

TEST_F(BatchExchangeRestarts, SetNothingAsideAndEveryAnswerAndStatementComesOnce) {
  if (!testdb::ServerControllable()) GTEST_SKIP() << "the test server is not one of scripts/db's on the tests' port";
  sql.Exec("insert into grupos values (1, 'CENTRO')");
  sql.Exec("insert into empresas values (42, 'LOJA', 'S', 1, 0)");
  sql.Exec("insert into dados (cnpj_cpf, empresa, data_mov, chp_dev) values ('9', 42, '2026/12/08', 1)");
  Connect();
  Drop(kFirst, Inserts(1, 4));
  Tick();
  Tick();
  ASSERT_EQ(Rows(), 3);  // the fact already there and two statements
  Drop("CONS0001.TXT", "CONSULTA_DADOS(42,'9')\r\n");
  int restarts = 0;
  Form().quecon->AfterOpen = [&](TObject *sender) {
    // The member query went through; the server goes, and comes back, before the sums.
    if (restarts < 3 && Form().quecon->SQL.Text().find("a.setor") != AnsiString::npos) {
      ++restarts;
      Restart();
    }
    Form().QuerytimerAfterOpen(sender);
  };
  for (int round = 0; round < 3; ++round) {
    Tick();  // fails at the sums
    EXPECT_FALSE(Form().Database1->Connected()) << round;
    EXPECT_TRUE(Waiting("CONS0001.TXT")) << round;
    EXPECT_FALSE(InProgress()) << round;
    Tick();  // connects
  }
  Tick();
  EXPECT_FALSE(Waiting("CONS0001.TXT"));
  EXPECT_EQ(Answer("RET0001.ret"), "('9',1,0,0.00,0.00,0.00,1,0.00,0.00,0.00,0,0.00,CENTRO)\r\n");
  Tick();  // starts the data-update file again, after its second statement
  EXPECT_EQ(Position(), 2);
  EXPECT_EQ(TicksToEnd(), 1);
  testdb::Sql after;  // a connection of its own: the server was restarted
  EXPECT_EQ(after.Value(QStringLiteral("select count(*) from dados")).toInt(), 5);
  EXPECT_EQ(after.Value(QStringLiteral("select count(distinct cnpj_cpf) from dados")).toInt(), 5);
  EXPECT_FALSE(Waiting("CONS0001.TXT.ERR"));
  EXPECT_FALSE(Waiting("INSERE_DADO0001.TXT.ERR"));
  EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(BatchExchange, AStatementWhoseAnswerIsLostTakesEffectOnce) {
  LinkRelay relay;
  SetPort(AnsiString(QString::number(relay.Port()).toStdString()));
  Connect();
  Drop(kFirst, Inserts(1, 8));
  const auto visible = [&](int customer) {
    return sql.Value(QStringLiteral("select count(*) from dados where cnpj_cpf='%1'").arg(customer)).toInt();
  };
  // The link drops once the server has run the statement of customer 2 (in its transaction, not yet
  // prepared), the same for customer 5 three times (past the bound of failures in a row), once it
  // prepared that of customer 6, and once it committed that of customer 7.
  relay.DropAfter({{"VALUES ('2'"}, {"VALUES ('5'"}, {"VALUES ('5'"}, {"VALUES ('5'"}, {"XA PREPARE", "','5'"},
                   {"XA COMMIT", "','6'"}});
  Tick();
  EXPECT_TRUE(TickUntil([&] { return relay.Drops() == 1; }));
  EXPECT_EQ(visible(2), 0);
  EXPECT_TRUE(TickUntil([&] { return relay.Drops() == 6; }));
  EXPECT_EQ(visible(7), 1);  // committed, and its answer lost
  EXPECT_TRUE(TickUntil([&] { return !Waiting(kFirst); }));
  EXPECT_EQ(Rows(), 8);
  EXPECT_EQ(Repeated(), 0);
  EXPECT_FALSE(Waiting("INSERE_DADO0001.TXT.ERR"));
  EXPECT_EQ(drive.ReadFile("C:\\WINDOWS\\insere_dado.conf"), "");
}

TEST_F(BatchExchange, AStatementPreparedOnTheServerWhoseNoteWasLostIsCommittedNotRunAgain) {
  Connect();
  Drop(kFirst, Inserts(1, 3));
  Tick();
  Tick();  // the first two statements: the file's token is written down
  const std::string state = drive.ReadFile("C:\\WINDOWS\\insere_dado.conf");
  const QString token = QString::fromStdString(state).section(u'\t', 4, 4);
  ASSERT_EQ(token.size(), 16) << state;
  {
    // The third statement got as far as prepared, and the machine lost its note of it (a power failure).
    testdb::Sql lost;
    const QString id = QStringLiteral("'orvalix.%1','2'").arg(token);
    lost.Exec("XA START " + id);
    lost.Exec(QString::fromStdString(Insert(3)));
    lost.Exec("XA END " + id);
    lost.Exec("XA PREPARE " + id);
  }
  EXPECT_TRUE(TickUntil([&] { return !Waiting(kFirst); }));
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(Repeated(), 0);
}

TEST_F(BatchExchange, ACustomerRecordWhoseLinkDropsIsTakenAgainNotDroppedWithTheMessage) {
  LinkRelay relay;
  SetPort(AnsiString(QString::number(relay.Port()).toStdString()));
  Connect();
  relay.DropAfter({{"INSERT INTO clientes"}});
  Drop("TRANS0001.TXT", "INSERE_EMITENTE_CLI('77','ANA')\r\n");
  EXPECT_TRUE(TickUntil([&] { return !Waiting("TRANS0001.TXT"); }));
  EXPECT_EQ(relay.Drops(), 1);
  EXPECT_TRUE(boxes.Calls().empty());
  EXPECT_EQ(sql.Value(QStringLiteral("select count(*) from clientes where cnpj_cpf='77' and nome='ANA'")).toInt(), 1);
  EXPECT_FALSE(Waiting("TRANS0001.TXT.ERR"));
}

}  // namespace
