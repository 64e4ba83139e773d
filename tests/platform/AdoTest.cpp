/*
 * Runs the connection and query classes against the test server: opening and closing, the account
 * and port in the ODBC connection text, errors raised as EDatabaseError, and how each kind of
 * column, cp1252 text and row bound reads back. The fixture counts connects and opens, Sql sets
 * the query's statement, and sql seeds and reads rows outside the classes under test. Each test
 * works its cases in a loop, naming the case in every failed expectation.
 */
#include "AdoFixture.h"

#include "platform/sys/DateTime.h"
#include "platform/sys/Exceptions.h"

#include <map>

namespace {

TEST_F(AdoTest, ABlankPortMeansTheDefaultPortAndTheConnectionStringsAccountWins) {
  // The connection text already carries the test server's port before the connection is opened.
  EXPECT_NE(connection->OdbcConnectionText().find("PORT=" + IntToStr(testdb::Port()) + ";"), AnsiString::npos);
  connection->Open();
  EXPECT_TRUE(connection->Connected());
  EXPECT_EQ(connects, 1);
  connection->Open();  // already open: nothing happens
  EXPECT_EQ(connects, 1);
  Sql("select current_user() as who, @@max_statement_time as bound, @@innodb_lock_wait_timeout as locks, "
      "@@lock_wait_timeout as tables");
  query->Open();
  // rfind at position 0 tests for a prefix: the session's user must be orvalix, at whatever host
  // the server sees.
  EXPECT_EQ(query->FieldByName("WHO")->AsString().rfind("orvalix@", 0), 0u);
  // The server ends a statement before the driver gives up on its answer, and a lock wait before that.
  EXPECT_EQ(query->FieldByName("BOUND")->AsFloat(), 25);
  EXPECT_EQ(query->FieldByName("LOCKS")->AsInteger(), 20);
  EXPECT_EQ(query->FieldByName("TABLES")->AsInteger(), 20);
  connection->Close();
  EXPECT_FALSE(connection->Connected());
  EXPECT_FALSE(query->Active());  // closing the connection closes its datasets
}

TEST_F(AdoTest, TheConnectionStringsAccountCountsWhereverItsKeysStand) {
  // Keys match whatever their case and the spaces around them, values keep their own spaces and go
  // in braces, empty values give empty braces, and a piece without an equals sign, as y, is
  // ignored.
  struct {
    AnsiString connectionString;
    AnsiString account;  // what the driver is given
  } cases[] = {
      {"Data Source=Check;User ID=ana;Password=x;y", "UID={ana};PWD={x}"},
      {"Data Source=Check; user id =ana ; Password = x", "UID={ana };PWD={ x}"},
      {"Data Source=Check;User ID=;Password=", "UID={};PWD={}"},
      {"Data Source=Check", "UID={};PWD={not the account's}"},
  };
  for (const auto &c : cases) {
    connection->ConnectionString = c.connectionString;
    EXPECT_NE(connection->OdbcConnectionText().find(c.account), AnsiString::npos) << c.connectionString;
  }
}

TEST_F(AdoTest, AFailedOpenRaisesAndLeavesTheConnectionClosed) {
  // Port 1 has no listener, while the second case leaves the port blank but names a data source
  // other than Check.
  struct {
    const char *what;
    AnsiString port;
    AnsiString dataSource;
  } cases[] = {
      {"nobody listens", "1", "Check"},
      {"no such data source", " ", "Missing"},
  };
  for (const auto &c : cases) {
    WriteDataSource(c.port);
    connection->ConnectionString = "Provider=MSDASQL.1;User ID=orvalix;Data Source=" + c.dataSource;
    EXPECT_THROW(connection->Open(), EDatabaseError) << c.what;
    EXPECT_FALSE(connection->Connected()) << c.what;
    // A failed open counts no connect.
    EXPECT_EQ(connects, 0) << c.what;
  }
}

TEST_F(AdoTest, AQueryOnAClosedConnectionOpensItFirst) {
  Sql("select 1 as one");
  query->Open();
  EXPECT_TRUE(connection->Connected());
  EXPECT_EQ(connects, 1);
  EXPECT_EQ(opens, 1);
  connection->Close();
  Sql("set @orvalix_mark = 7");
  query->ExecSQL();
  // ExecSQL on the closed connection reconnects it, which counts as the second connect.
  EXPECT_EQ(connects, 2);
  EXPECT_EQ(opens, 1);  // executing is no opening
}

TEST_F(AdoTest, OpeningAStatementWithoutResultSetRunsItAndThenRaises) {
  // An insert has no result set: Open still runs it, which the stored row proves afterwards, and
  // then raises.
  Sql("insert into grupos (numero, nome) values (5, 'CENTRO')");
  try {
    query->Open();
    FAIL() << "no error";
  } catch (const EDatabaseError &error) {
    EXPECT_NE(error.Message.find("does not return a result set"), AnsiString::npos);
  }
  EXPECT_FALSE(query->Active());
  EXPECT_EQ(sql.Value("select nome from grupos where numero=5").toString(), "CENTRO");
}

TEST_F(AdoTest, SumsAndDecimalsReadAsTheServersText) {
  // chp_dev sums to 1+2=3 and chp_dev_vlr to 150.25+10.25=160.50, read with the two decimals the
  // server gives; cht_dev_vlr is null in both rows, so its sum is null and reads as empty text and
  // 0.
  sql.Exec("insert into dados (cnpj_cpf, empresa, data_mov, chp_dev, chp_dev_vlr, cht_dev_vlr) values "
           "('1', 1, '2026-12-01', 1, 150.25, null), ('1', 1, '2026-12-02', 2, 10.25, null)");
  Sql("select sum(chp_dev) chp_dev, sum(chp_dev_vlr) chp_dev_vlr, sum(cht_dev_vlr) cht_dev_vlr, "
      "max(data_mov) data_mov from dados");
  query->Open();
  ASSERT_FALSE(query->IsEmpty());
  struct {
    const char *field;
    AnsiString text;
    double number;
    bool null;
  } cases[] = {
      {"chp_dev", "3", 3, false},
      {"CHP_DEV_VLR", "160.50", 160.5, false},
      {"cht_dev_vlr", "", 0, true},
      {"data_mov", "02/12/2026", 46358, false},
  };
  for (const auto &c : cases) {
    // FieldByName ignores case, as CHP_DEV_VLR shows.
    TField *field = query->FieldByName(c.field);
    EXPECT_EQ(field->AsString(), c.text) << c.field;
    EXPECT_EQ(field->IsNull(), c.null) << c.field;
    // The date is checked only as text, day first: the larger of the two dates is 2026-12-02.
    if (std::string(c.field) != "data_mov") {
      EXPECT_DOUBLE_EQ(field->AsFloat(), c.number) << c.field;
    }
  }
  // An unknown field name raises instead of giving a null field.
  EXPECT_THROW(query->FieldByName("nosuch"), EDatabaseError);
}

TEST_F(AdoTest, AnEmptyResultReadsNullAndAChangedStatementClosesTheQuery) {
  Sql("select nome from empresas where numero=-1");
  query->Open();
  EXPECT_TRUE(query->Active());
  EXPECT_TRUE(query->IsEmpty());
  EXPECT_TRUE(query->FieldByName("NOME")->IsNull());
  EXPECT_EQ(query->FieldByName("nome")->AsString(), "");
  query->Open();  // open already: nothing is run again
  EXPECT_EQ(opens, 1);
  // Changing the statement closes the query, and a closed query reads as empty.
  query->SQL.Clear();
  EXPECT_FALSE(query->Active());
  EXPECT_TRUE(query->IsEmpty());
}

TEST_F(AdoTest, TextsTravelAsCp1252BothWays) {
  const AnsiString name = "Ação D'Ávila € ÿ"_a;
  // The doubled quote is one apostrophe inside an SQL literal, so the stored name equals name;
  // ExecSQL gives the one row affected.
  Sql("insert into clientes (cnpj_cpf, nome) values ('1', '" + AnsiString("Ação D''Ávila € ÿ"_a) + "')");
  EXPECT_EQ(query->ExecSQL(), 1);
  // The stored name, read by the separate sql session, equals the UTF-8 source text, so the cp1252
  // bytes sent were taken as those letters.
  EXPECT_EQ(sql.Value("select nome from clientes where cnpj_cpf='1'").toString(), QString::fromUtf8("Ação D'Ávila € ÿ"));
  Sql("select nome from clientes where nome='" + AnsiString("Ação D''Ávila € ÿ"_a) + "'");
  query->Open();
  ASSERT_FALSE(query->IsEmpty());
  // The select finds the row by that name, so text inside a statement converts too, and the field
  // reads back as the same cp1252 bytes.
  EXPECT_EQ(query->FieldByName("nome")->AsString(), name);
}

// The driver once reported a text with Ø, Ù, Ú or Û before its end a character short, and a column's
// name as well. Here every letter of cp1252 stands at every place of texts of every length.
TEST_F(AdoTest, TextsComeBackWholeWhateverTheirLettersLengthsAndPlaces) {
  AnsiString letters = "ØÙÚÛ"_a;  // the letters the driver miscounted, then all the others above ASCII
  // Every code from 0x80 to 0xFF but five follows the first four letters, in order.
  for (int code = 0x80; code <= 0xFF; ++code)
    if (code != 0x81 && code != 0x8D && code != 0x8F && code != 0x90 && code != 0x9D) letters += char(code);
  // The letter at a 1-based place in a text of that length: text(5, 2, L) is "A", then L, then
  // "bbb".
  const auto text = [](int length, int place, char letter) {
    return AnsiString(place - 1, 'A') + letter + AnsiString(length - place, 'b');
  };
  std::vector<AnsiString> wrong;
  // Collects every mismatch so one failure reports their count and the first of them.
  const auto check = [&](const AnsiString &read, const AnsiString &expected) {
    if (read != expected) wrong.push_back(read + " for " + expected);
  };
  // Stored in the customers' names, up to the column's 60 characters, and read back.
  std::map<AnsiString, AnsiString> stored;
  // Keys are length*100+place, from 101 to 6060, and (length+place) rotates the letter through
  // letters; 9998 and 9999 lie above every such key.
  for (int length = 1; length <= 60; ++length)
    for (int place = 1; place <= length; ++place)
      stored[IntToStr(length * 100 + place)] = text(length, place, letters[(length + place) % letters.size()]);
  stored["9998"] = "ÚÙÛØ"_a + AnsiString(56, 'U');
  stored["9999"] = letters.substr(0, 60);
  // The server makes the names from their codes: the driver garbles a long statement full of these
  // letters now and then on its way out, which is not what this test is about.
  const auto made = [](const AnsiString &name) {
    // "Ab" becomes concat('','A','b'); a byte at or above 0x80 becomes char(code using latin1)
    // instead, so the statement itself stays ASCII.
    AnsiString expression = "concat(''";
    for (const char c : name)
      expression += static_cast<unsigned char>(c) < 0x80 ? ",'" + AnsiString(1, c) + "'"
                                                         : ",char(" + IntToStr(static_cast<unsigned char>(c)) + " using latin1)";
    return expression + ")";
  };
  AnsiString insert = "insert into clientes (cnpj_cpf, nome) values ";
  for (const auto &[key, name] : stored) insert += "('" + key + "'," + made(name) + "),";
  // Drops the last comma, giving a single insert of every row.
  Sql(insert.substr(0, insert.size() - 1));
  EXPECT_EQ(query->ExecSQL(), static_cast<int>(stored.size()));
  // The column name holds a letter above ASCII as well, so names are checked along with values.
  Sql("select cnpj_cpf, nome as NOME_ÚLTIMO, char_length(nome) from clientes"_a);
  query->Open();
  ASSERT_EQ(query->RecordCount(), static_cast<int>(stored.size()));
  EXPECT_EQ(query->Fields(1)->FieldName, "NOME_ÚLTIMO"_a);
  for (query->First(); !query->Eof(); query->Next()) {
    // The key read back picks the name stored under it.
    const AnsiString &name = stored[query->Fields(0)->AsString()];
    check(query->Fields(1)->AsString(), name);
    check(query->Fields(2)->AsString(), IntToStr(Length(name)));  // the server holds it whole
  }
  // Texts the server makes, past 255 characters up to 300: one such letter anywhere, or all of them.
  Sql("select t.seq, p.seq, concat(repeat('A', p.seq - 1), elt(1 + (t.seq + p.seq) % 4, char(216 using latin1),"
      " char(217 using latin1), char(218 using latin1), char(219 using latin1)), repeat('b', t.seq - p.seq)),"
      " repeat(char(218 using latin1), t.seq) from seq_1_to_300 t join seq_1_to_300 p on p.seq <= t.seq"_a);
  // For each pair the server's elt picks the same one of the first four letters as
  // letters[(length+place)%4], so text gives the expected value.
  query->Open();
  // One row for each pair with place at most length: 300*301/2 = 45150.
  ASSERT_EQ(query->RecordCount(), 300 * 301 / 2);
  for (query->First(); !query->Eof(); query->Next()) {
    const int length = query->Fields(0)->AsInteger(), place = query->Fields(1)->AsInteger();
    check(query->Fields(2)->AsString(), text(length, place, letters[(length + place) % 4]));
    // char(218) and '\xDA' are the same code, repeated length times.
    check(query->Fields(3)->AsString(), AnsiString(length, '\xDA'));
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, as " << wrong.front();
}

// Every kind of column the datasets meet reads as it did through Qt's driver.
TEST_F(AdoTest, EveryKindOfColumnReadsAsTheServerGivesIt) {
  // The columns run from signed and unsigned integers up to the 64-bit maximum through decimals,
  // sums, floating point, dates and times, binary bytes and typed nulls to an embedded NUL and an
  // empty string.
  Sql("select 1 as i, cast(4294967295 as unsigned) as u, 12345678901 as big, 18446744073709551615 as umax,"
      " -5 as neg, cast(160.5 as decimal(12,2)) as d2, sum(1.25) as sm, cast(0.1 as double) as dbl,"
      " cast(1.5 as float) as flt, date'2026-12-02' as dt, cast('0000-00-00' as date) as zd,"
      " cast('2020-01-02 03:04:05.123456' as datetime(6)) as ts, cast('03:04:05' as time) as tm,"
      " x'41ff42' as bin, cast(null as char) as nt, cast(null as signed) as ni, cast(null as date) as nd,"
      " cast(null as decimal(5,2)) as ndec, cast(null as binary) as nb, 'a\\0b' as nul, '' as empty");
  query->Open();
  const struct {
    // The zero date reads as null, the datetime loses its microseconds, binary bytes come through
    // as they are, the embedded NUL keeps the text three bytes long, and the empty string is not
    // null.
    const char *field;
    AnsiString text;  // as AsString gives it
    bool null;
  } cases[] = {
      {"i", "1", false},          {"u", "4294967295", false},     {"big", "12345678901", false},
      {"umax", "18446744073709551615", false},                    {"neg", "-5", false},
      {"d2", "160.50", false},    {"sm", "1.25", false},          {"dbl", "0.1", false},
      {"flt", "1.5", false},      {"dt", "02/12/2026", false},    {"zd", "", true},
      {"ts", "02/01/2020 03:04:05", false},                       {"tm", "03:04:05", false},
      {"bin", "A\xFF" "B", false}, {"nt", "", true},              {"ni", "", true},
      {"nd", "", true},           {"ndec", "", true},             {"nb", "", true},
      {"nul", AnsiString("a\0b", 3), false},                      {"empty", "", false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(query->FieldByName(c.field)->AsString(), c.text) << c.field;
    EXPECT_EQ(query->FieldByName(c.field)->IsNull(), c.null) << c.field;
  }
}

TEST_F(AdoTest, AFailingStatementRaisesTheServersMessage) {
  // The column does not exist, so the server refuses the statement, and the raised message must
  // name it.
  Sql("select nosuch from empresas");
  try {
    query->Open();
    FAIL() << "no error";
  } catch (const EDatabaseError &error) {
    EXPECT_NE(error.Message.find("nosuch"), AnsiString::npos) << error.Message;
  }
  EXPECT_TRUE(connection->Connected());  // a failed statement does not close the connection
}

TEST_F(AdoTest, MaxRecordsBoundsEveryKindOfResultAndLeavesTheSessionUnbounded) {
  // Twenty groups, numbered 1 to 20 from the server's sequence table.
  sql.Exec("insert into grupos (numero, nome) select seq, 'G' from seq_1_to_20");
  const struct {
    int max;
    const char *statement;
    int rows;
    bool more;
  } cases[] = {
      {3, "select * from grupos", 3, true},       {3, "select * from grupos limit 10", 3, true},
      {3, "show variables", 3, true},             {3, "select * from grupos limit 3", 3, false},
      {0, "select * from grupos", 20, false},
  };
  for (const auto &c : cases) {
    query->MaxRecords = c.max;
    Sql(c.statement);
    query->Open();
    EXPECT_EQ(query->RecordCount(), c.rows) << c.statement;
    EXPECT_EQ(query->MoreRecords(), c.more) << c.statement;
    // Closes the query before the next case sets a new cap.
    query->Close();
  }
}

}  // namespace
