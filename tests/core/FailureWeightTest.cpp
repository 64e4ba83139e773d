/*
 * Checks how failures are weighed and how the journal writes them. WeighFailure sorts a failure as
 * Counts for a fault of the file's own statement, None for one the file did not cause, and AtOnce
 * for one that sets the file aside at once. LinkFailure, WeighTickFailure and KeepsUpdateFile add
 * whether the link was lost and whether an XA statement was sent. TTickJournal and Journal are
 * checked through captured stderr, with wall and steady clocks set by hand and the wall clock
 * reset to real time at the end of each test.
 */
#include "core/BatchJournal.h"
#include "core/FailureWeight.h"

#include "platform/files/Drive.h"
#include "platform/files/TextFile.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/SteadyClock.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Wraps the error in an exception_ptr, so that each case goes through WeighFailure the same way a
// thrown failure does.
template <typename Error>
TFailureWeight Weigh(Error error) {
  return WeighFailure(std::make_exception_ptr(error));
}

// The code alone does not settle the weight. 1146 counts for 'quendara.dadosx' but not for
// 'quendara.DADOS', and 1142 counts for mysql.user but not for a refused INSERT or DROP.
TEST(FailureWeight, OnlyTheFilesOwnFaultsCount) {
  using enum TFailureWeight;
  const struct {
    int code;
    const char *message;
    TFailureWeight weight;
  } server[] = {
      {1064, "You have an error in your SQL syntax", Counts},
      {1054, "Unknown column 'x' in 'field list'", Counts},
      {1305, "FUNCTION quendara.f does not exist", Counts},
      {1366, "Incorrect integer value: 'a' for column", Counts},
      {1264, "Out of range value for column 'chp_dev'", Counts},
      {1062, "Duplicate entry '1' for key 'PRIMARY'", Counts},
      {1136, "Column count doesn't match value count at row 1", Counts},
      {1146, "Table 'quendara.dadosx' doesn't exist", Counts},
      {1146, "Table 'quendara.DADOS' doesn't exist", None},  // the server compares names with case
      {1969, "Query execution was interrupted (max_statement_time exceeded)", Counts},
      {1205, "Lock wait timeout exceeded; try restarting transaction", None},
      {1213, "Deadlock found when trying to get lock", None},
      {1142, "INSERT command denied to user", None},
      {1142, "SELECT command denied to user 'orvalix'@'localhost' for table `mysql`.`user`", Counts},
      {1142, "DROP command denied to user 'orvalix'@'localhost' for table `quendara`.`DADOS`", None},
      {1143, "SELECT command denied to user 'o'@'h' for column 'password' in table 'user'", Counts},
      {1143, "UPDATE command denied to user 'o'@'h' for column 'cnpj_cpf' in table 'clientes'", None},
      {1290, "The MariaDB server is running with the --read-only option", None},
      {1114, "The table 'dados' is full", None},
      {1040, "Too many connections", None},
      {1440, "XAER_DUPID: The XID already exists", None},
      {0, "an error without a number", None},
      {4242, "a code of a later server", None},
  };
  for (const auto &c : server) EXPECT_EQ(Weigh(EDatabaseError(c.message, c.code)), c.weight) << c.code << " " << c.message;
  // The third argument marks the link as seen lost, which makes even 1054 weigh None on the next
  // line.
  EXPECT_EQ(Weigh(EDatabaseError("Lost connection to server during query", 2013, true)), None);
  EXPECT_EQ(Weigh(EDatabaseError("Unknown column", 1054, true)), None);  // the link failed with it
  EXPECT_EQ(Weigh(EStringListError("Índice da lista fora dos limites (1)"_a)), Counts);
  EXPECT_EQ(Weigh(EInOutError("Caminho não encontrado", 3)), None);
  EXPECT_EQ(Weigh(EInOutError("Erro de gravação no disco", 101)), None);
  // Only the not-a-file and line-too-long I/O errors weigh AtOnce; path and write errors weigh
  // None.
  EXPECT_EQ(Weigh(EInOutError("Erro de E/S 1920", kNotAFile)), AtOnce);
  EXPECT_EQ(Weigh(EInOutError("Erro de E/S 223", kLineTooLong)), AtOnce);
}

TEST(FailureWeight, ALostLinkIsNoFaultOfTheFileAndAFailedXaStatementIsTheServers) {
  const struct {
    int code;
    bool seenLost, linkLost;
  } links[] = {{2013, false, true}, {2006, false, true}, {1927, false, true}, {4031, false, true},
               {1160, false, true}, {0, true, true},     {1054, true, true},  {1054, false, false},
               {1205, false, false}};
  for (const auto &c : links)
    EXPECT_EQ(LinkFailure(std::make_exception_ptr(EDatabaseError("x", c.code, c.seenLost))), c.linkLost) << c.code;

  using enum TFailureWeight;
  const auto syntax = std::make_exception_ptr(EDatabaseError("syntax", 1064));
  const auto lock = std::make_exception_ptr(EDatabaseError("Lock wait timeout exceeded", 1205));
  const auto lost = std::make_exception_ptr(EDatabaseError("Lost connection", 2013));
  const auto notAFile = std::make_exception_ptr(EInOutError("Erro de E/S 1920", kNotAFile));
  const struct {
    std::exception_ptr failure;
    bool xaSent;
    TFailureWeight weight;
    bool keeps;  // the data-update file in progress stays open
  } ticks[] = {{syntax, false, Counts, false}, {syntax, true, None, true}, {lock, false, None, true},
               {lost, false, None, false},     {lost, true, None, false},  {notAFile, true, AtOnce, false}};
  for (const auto &c : ticks) {
    EXPECT_EQ(WeighTickFailure(c.failure, c.xaSent), c.weight);
    EXPECT_EQ(KeepsUpdateFile(c.failure, c.xaSent), c.keeps);
  }
}

TEST(TickJournal, TellsAFaultOnceThenOnceAMinuteAndWhenTheQueueMovesAgain) {
  int last = 0;
  // Moves the wall clock to the given time and advances the steady clock by the same number of
  // seconds since the last call, so both clocks agree on elapsed time.
  const auto at = [&](int minute, int second) {
    SetClockForTesting(QDateTime(QDate(2026, 12, 8), QTime(10, minute, second)));
    AdvanceSteadyClockForTesting(std::chrono::seconds(minute * 60 + second - last));
    last = minute * 60 + second;
  };
  TTickJournal journal;
  testing::internal::CaptureStderr();
  at(0, 0);
  journal.Failed("CONS1.TXT", "falha");
  at(0, 30);
  // Within the minute, the repeat for CONS1.TXT is held back, while the "-" name is written at
  // once.
  journal.Failed("CONS1.TXT", "falha");
  journal.Failed("-", "sem ligação"_a);
  at(1, 0);
  journal.Failed("CONS1.TXT", "falha");
  at(1, 10);
  journal.Failed("CONS1.TXT", "falha");
  // The first Moved reports all 5 Failed calls since the queue stalled, and the second Moved
  // writes nothing.
  journal.Moved();
  journal.Moved();
  SetClockForTesting(std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "08/12/2026 10:00:00 CONS1.TXT: falha\n"
            "08/12/2026 10:00:30 -: sem ligação\n"
            "08/12/2026 10:01:00 CONS1.TXT: falha (mais 2 tentativas falharam desde 10:00:00)\n"
            "08/12/2026 10:01:10 -: a fila voltou a andar depois de 5 tentativas falhas\n");
}

TEST(Journal, WritesEveryEntryOnOneLineWhateverItsNameOrTextHolds) {
  SetClockForTesting(QDateTime(QDate(2026, 12, 8), QTime(10, 0)));
  testing::internal::CaptureStderr();
  // CR, LF, tab and control bytes are written as escapes, so the embedded newline cannot start a
  // line that looks like a separate entry.
  Journal("INSERE_DADO0006\n01-01-2026 00:00:00 -: FORJADO.TXT", "recusada: \"INSERT\r\nINTO\t\x01\x7F\"");
  // The name comes from FromHostName, and its NEL bytes appear as \xC2\x85 escapes instead of a
  // raw line break.
  Journal(FromHostName("CONS\xC2\x85" "1.TXT"), "linha\rapagada"_a);  // NEL, in a name of another encoding
  try {
    throw EInOutError("Disco cheio", 112);
  } catch (const std::exception &) {
    // JournalFailure appends the caught failure's own message after the given text.
    JournalFailure("CONS2.TXT", "não gravado"_a, std::current_exception());  // the failure's own message
  }
  SetClockForTesting(std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "08/12/2026 10:00:00 INSERE_DADO0006\\n01-01-2026 00:00:00 -: FORJADO.TXT: recusada: "
            "\"INSERT\\r\\nINTO\\t\\x01\\x7F\"\n"
            "08/12/2026 10:00:00 CONS\\xC2\\x851.TXT: linha\\rapagada\n"
            "08/12/2026 10:00:00 CONS2.TXT: não gravado: Disco cheio\n");
}

TEST(TickJournal, CountsEachQueueOnItsOwn) {
  TTickJournal journal;
  testing::internal::CaptureStderr();
  // Four failures 20 s apart: the first is written, those at 20 s and 40 s are held back, and the
  // one at 10:01:00 is written with "mais 3". Moved("CONS") between them leaves the INSERE_DADO
  // count untouched.
  for (const int second : {0, 20, 40, 60}) {
    SetClockForTesting(QDateTime(QDate(2026, 12, 8), QTime(10, second / 60, second % 60)));
    AdvanceSteadyClockForTesting(std::chrono::seconds(second > 0 ? 20 : 0));
    journal.Failed("INSERE_DADO1.TXT", "somente leitura");
    journal.Moved("CONS");  // a consultation answered meanwhile
  }
  journal.Moved("INSERE_DADO");
  SetClockForTesting(std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "08/12/2026 10:00:00 INSERE_DADO1.TXT: somente leitura\n"
            "08/12/2026 10:01:00 INSERE_DADO1.TXT: somente leitura (mais 3 tentativas falharam desde 10:00:00)\n"
            "08/12/2026 10:01:00 INSERE_DADO: a fila voltou a andar depois de 4 tentativas falhas\n");
}

}  // namespace
