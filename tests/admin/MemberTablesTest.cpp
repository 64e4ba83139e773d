/*
 * Exercises the members window over grupos, setores, empresas and dados through its grids, tables
 * and navigator. It covers how cells show numbers, whether titles fit their columns, and the check
 * of a company's group and sector on post. It also covers the confirmed delete of a company with
 * its dados, entry by keys alone, which cell typed text lands in, and what a dropped connection
 * does to the open tables. SetUp seeds the same rows before every test and unlocks the window
 * last. Results are read both through the grids' models and straight from the database through
 * sql, and message boxes through boxes.
 */
#include "AdministrationFixture.h"

#include "platform/win/WinInet.h"
#include "support/GridKeys.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

namespace {

// The unlocked window over group 7, sector 12 and the companies 42 (sector 12) and 43 (sector 0),
// each with rows of its own in dados.
class MemberTablesTest : public AdministrationTest {
 protected:
  void SetUp() override {
    AdministrationTest::SetUp();
    // The base SetUp runs first and Unlock comes last, so the tables shown after unlocking already
    // hold these rows.
    sql.Exec("insert into grupos (numero, nome) values (7, 'CENTRO')");
    sql.Exec("insert into setores (numero, nome) values (12, 'SUPERMERCADOS')");
    // Company 44 is inactive and has sector 12345, a number wider than the four padded digits, so
    // the test can see that padding never cuts a wider number.
    sql.Exec("insert into empresas (numero, nome, ativo, grupo, setor) values (42, 'ACME', 'S', 7, 12), "
             "(43, 'BETA', 'S', 7, 0), (44, 'GAMA', 'N', 7, 12345)");
    // Company 42 has two dados rows and company 43 has one; the delete test counts against these.
    sql.Exec("insert into dados (cnpj_cpf, empresa, data_mov) values ('1', 42, '2026-12-01'), "
             "('2', 42, '2026-12-02'), ('1', 43, '2026-12-03')");
    Unlock();
  }

  QString Cell(TDBGrid *grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }
  int Count(const char *statement) { return sql.Value(statement).toInt(); }
};

TEST_F(MemberTablesTest, NumbersShowPaddedAndSectorZeroShowsTodos) {
  const struct {
    int row, column;
    const char *text;
  } cases[] = {{0, 0, "000042"}, {0, 3, "0007"}, {0, 4, "0012"}, {1, 4, "*Todos*"}, {2, 4, "12345"}, {2, 2, "N"}};
  for (const auto &c : cases) EXPECT_EQ(Cell(window->DBGrid1, c.row, c.column), c.text) << c.row << "," << c.column;
  EXPECT_EQ(Cell(window->DBGrid2, 0, 0), "0007");
  // An appended, unsaved row shows "0000" in the sector column, unlike the stored sector 0 of row
  // 1.
  window->Table1->Append();
  EXPECT_EQ(Cell(window->DBGrid1, 3, 4), "0000");
  EXPECT_EQ(window->DBGrid1->SelectedIndex(), 0);
}

// Measured with this desktop's fonts: every title fits its column within the header's margins, and a
// grid's columns keep the design's total width, so that no grid gains a horizontal scroll bar.
TEST_F(MemberTablesTest, EveryTitleFitsItsColumnWithinTheDesignsWidth) {
  const struct {
    TDBGrid *grid;
    // With 0, the sum of the widths goes unchecked and only each title's fit and the scroll bar
    // are tested.
    int designTotal;  // 0: a column of the default width among them
  } grids[] = {{window->DBGrid1, 0}, {window->DBGrid2, 42 + 295}, {window->DBGrid3, 41 + 296}};
  for (const auto &g : grids) {
    const QHeaderView *header = g.grid->horizontalHeader();
    // The margin is taken on both sides of a title. Worked case: a title 30 px wide with a margin
    // of 4 needs a section of at least 38.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int total = 0;
    for (int i = 0; i < header->count(); ++i) {
      const QString title = g.grid->model()->headerData(i, Qt::Horizontal).toString();
      EXPECT_LE(QFontMetrics(header->font()).horizontalAdvance(title) + 2 * margin, header->sectionSize(i))
          << title.toStdString();
      total += header->sectionSize(i);
    }
    // DBGrid1 skips this; DBGrid2 must sum to 337 and DBGrid3 to 337 as well.
    if (g.designTotal) {
      EXPECT_EQ(total, g.designTotal) << g.grid->objectName().toStdString();
    }
    EXPECT_FALSE(g.grid->horizontalScrollBar()->isVisible()) << g.grid->objectName().toStdString();
  }
}

TEST_F(MemberTablesTest, TheCompanyRuleLooksUpTheGroupFirstThenTheSector) {
  const struct {
    const char *group, *sector;
    // An empty box means the post is expected to succeed silently and store the row.
    AnsiString box;  // empty: stored
  } cases[] = {
      {"", "12", "Grupo inválido."_a},
      {"9", "99", "Grupo inválido."_a},
      {"7", "99", "Setor inválido."_a},
      {"7", "", "Campo 'setor' deve ter um valor."},
      {"7", "0", ""},
      {"7", "12", ""},
  };
  // Each case gets its own number, 51 to 56, so no case collides with an earlier stored one.
  int number = 50;
  for (const auto &c : cases) {
    const std::size_t before = boxes.Calls().size();
    window->Table1->Append();
    window->Table1numero->SetAsString(IntToStr(++number));
    window->Table1nome->SetAsString("NOVA");
    window->Table1ativo->SetAsString("S");
    window->Table1grupo->SetAsString(c.group);
    window->Table1setor->SetAsString(c.sector);
    Guarded([this] { window->Table1->Post(); });
    EXPECT_EQ(boxes.Calls().size(), before + (c.box.empty() ? 0 : 1)) << c.group << "/" << c.sector;
    if (!c.box.empty()) {
      EXPECT_EQ(LastBox(), c.box);
      // A refused post leaves the row in insert; Cancel discards it before the next Append.
      EXPECT_EQ(window->Table1->State(), dsInsert);
      window->Table1->Cancel();
    }
    EXPECT_EQ(sql.Value(QStringLiteral("select count(*) from empresas where numero=%1").arg(number)).toInt(),
              c.box.empty() ? 1 : 0);
  }
}

TEST_F(MemberTablesTest, ACompanyGoesWithItsDadosInOneTransactionOnlyWhenTheDeleteIsConfirmed) {
  // Answering no to the confirmation must leave all three companies and all three dados rows.
  boxes.SetAnswer([](const TMessageBoxCall &) { return IDNO; });
  window->DBNavigator1->Button(nbDelete)->click();
  EXPECT_EQ(Count("select count(*) from empresas"), 3);
  EXPECT_EQ(Count("select count(*) from dados"), 3);

  // An empty answer function restores the boxes' default answer, which here lets the delete go
  // ahead.
  boxes.SetAnswer({});
  window->Table1->Edit();
  window->Table1numero->SetAsString("43");  // typed over, not saved: the stored company 42 goes
  window->DBNavigator1->Button(nbDelete)->click();
  // Only the stored company 42 and its two dados rows go; company 43's row in dados stays.
  EXPECT_EQ(Count("select count(*) from empresas where numero=42"), 0);
  EXPECT_EQ(Count("select count(*) from dados where empresa=42"), 0);
  EXPECT_EQ(Count("select count(*) from dados where empresa=43"), 1);
  EXPECT_EQ(window->Table1numero->AsString(), "43");

  // Another session holds company 43: its delete fails after its dados are deleted, and both stay.
  Form().quecon->SQL.Clear();
  // A wait of one second makes the blocked delete fail quickly instead of hanging on the lock.
  Form().quecon->SQL.Add("set session innodb_lock_wait_timeout=1");
  Form().quecon->ExecSQL();
  // The test's own connection locks company 43's row in an open transaction, the other session of
  // the comment above.
  sql.Exec("start transaction");
  sql.Exec("select numero from empresas where numero=43 for update");
  window->DBNavigator1->Button(nbDelete)->click();
  // The lock is released only after the window's delete has returned.
  sql.Exec("rollback");
  EXPECT_NE(LastBox().find("Lock wait timeout"), AnsiString::npos) << LastBox();
  EXPECT_EQ(Count("select count(*) from empresas where numero=43"), 1);
  EXPECT_EQ(Count("select count(*) from dados where empresa=43"), 1);
  // The failed delete must not leave the window's transaction open.
  EXPECT_FALSE(Form().Database1->InTransaction());
  // Companies 43 and 44 remain after the first delete.
  EXPECT_EQ(window->Table1->RecordCount(), 2);
}

TEST_F(MemberTablesTest, AGroupAndAMemberAreAddedWithEnterAloneAndADuplicateIsRefusedInEditing) {
  // Insert appends a row. Each field is then typed and ended by Enter (\r), and Enter on the last
  // field posts the row and appends the next.
  gridkeys::Key(window->DBGrid2, Qt::Key_Insert);
  gridkeys::Type(window->DBGrid2, "9\rSUL\r");
  EXPECT_EQ(sql.Value("select nome from grupos where numero=9").toString(), "SUL");
  EXPECT_EQ(window->table2->State(), dsInsert);  // the next row, appended
  // Groups 7 and 9 are stored, so the appended row is the third.
  EXPECT_EQ(window->table2->RecNo(), 3);
  EXPECT_EQ(window->DBGrid2->SelectedIndex(), 0);

  gridkeys::Key(window->DBGrid1, Qt::Key_Insert);
  // The values follow the column order: numero, nome, ativo, grupo, setor.
  gridkeys::Type(window->DBGrid1, "50\rNOVA LTDA\rS\r9\r0\r");
  EXPECT_EQ(Count("select count(*) from empresas where numero=50 and grupo=9 and setor=0 and ativo='S'"), 1);
  EXPECT_EQ(window->Table1->State(), dsInsert);

  // DBGrid2 is still inserting, and 7 repeats the stored group 7.
  gridkeys::Type(window->DBGrid2, "7\rDUPLO\r");
  EXPECT_NE(LastBox().find("Duplicate entry"), AnsiString::npos) << LastBox();
  EXPECT_EQ(window->table2->State(), dsInsert);
  // After the refusal the current column stays on the name, column 1, where Enter posted.
  EXPECT_EQ(window->DBGrid2->SelectedIndex(), 1);
  // Only groups 7 and 9 are stored.
  EXPECT_EQ(Count("select count(*) from grupos"), 2);
}

// "N" typed into company 42's Ativo, then another cell made current by a click or by Enter.
TEST_F(MemberTablesTest, TheTypedTextGoesIntoTheCellItWasTypedInWhateverMovesTheCurrentCell) {
  // The rounds click a cell of the same row, click a cell of another row, and, for the null point,
  // press Enter.
  for (const QPoint click : {QPoint(0, 1), QPoint(1, 3), QPoint()}) {  // row, column; none: Enter
    // Each round starts from 'S' so that a stored 'N' can only come from that round's typing.
    sql.Exec("update empresas set ativo = 'S'");
    window->Table1->Refresh();
    // The window is made active and the grid focused so that the simulated keys reach the grid.
    QApplication::setActiveWindow(window->Widget());
    window->DBGrid1->setFocus();
    // Column 2 of row 0 is company 42's ativo.
    window->DBGrid1->setCurrentIndex(window->DBGrid1->model()->index(0, 2));
    gridkeys::Type(window->DBGrid1, click.isNull() ? "N\r" : "N");
    if (!click.isNull()) gridkeys::Click(window->DBGrid1, click.x(), click.y());
    window->Table1->CheckBrowseMode();  // as leaving the grid does
    // "ACMEN7" shows the N stored in ativo with nome and grupo unchanged.
    EXPECT_EQ(sql.Value("select concat(nome, ativo, grupo) from empresas where numero = 42").toString(), "ACMEN7");
  }
  // No round may raise a message box.
  EXPECT_TRUE(boxes.Calls().empty()) << LastBox();
}

TEST_F(MemberTablesTest, ADropOfTheConnectionUnderTheWindowClosesItsTablesWithoutAWrite) {
  // An edit is left unposted when the connection drops.
  window->Table1->Edit();
  window->Table1nome->SetAsString("PERDIDO");
  // A state of no connection makes the next Tick disconnect.
  SetConnectedStateForTesting(TConnectedState{0, 0});
  Tick();  // no network: the tick disconnects
  SetConnectedStateForTesting(TConnectedState{1, INTERNET_CONNECTION_LAN});
  Tick();  // and connects again
  ASSERT_TRUE(Form().Database1->Connected());
  // After reconnecting, the table stays closed, the grid is empty and Post is disabled.
  EXPECT_FALSE(window->Table1->Active());
  EXPECT_EQ(window->DBGrid1->model()->rowCount(), 0);
  EXPECT_FALSE(window->DBNavigator1->Button(nbPost)->isEnabled());
  // Return on the closed grid must neither post nor raise a box.
  gridkeys::Key(window->DBGrid1, Qt::Key_Return);
  EXPECT_TRUE(boxes.Calls().empty());
  // The name typed before the drop never reached the database.
  EXPECT_EQ(sql.Value("select nome from empresas where numero=42").toString(), "ACME");
}

}  // namespace
