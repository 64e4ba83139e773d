// Not checks: draw the statistics window (filled from a seeded database), the SQL console with a row of
// its result in editing, the help window, and the main window and the administration window's access gate
// on the project's background pictures, on a real X display with a window manager, and capture each with
// its frame through ImageMagick. Run only when ORVALIX_SCREENSHOT names the picture to write
// (scripts/screenshot does that under Xvfb).

#include "admin/UDados_empresas.h"
#include "admin/UInstr_sql.h"
#include "admin/USTATUS.h"
#include "admin/uHelp.h"
#include "AdministrationFixture.h"
#include "BackgroundPictures.h"
#include "StatisticsFixture.h"
#include "support/GridKeys.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString Picture() { return qEnvironmentVariable("ORVALIX_SCREENSHOT"); }

// Why no picture is taken here; empty when one is.
std::string NoPicture() {
  if (Picture().isEmpty()) return "set ORVALIX_SCREENSHOT to the picture to write";
  if (QGuiApplication::platformName() != "xcb") return "needs an X display (QT_QPA_PLATFORM=xcb)";
  return {};
}

// `shown` acts on the window once it is on the screen.
void Capture(TForm &window, const std::function<void()> &shown = {}) {
  window.Show();
  if (shown) shown();
  QTest::qWait(600);  // framed by the window manager and painted
  const QRect frame = window.Widget()->frameGeometry();
  const QString crop = QStringLiteral("%1x%2+%3+%4").arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y());
  ASSERT_EQ(QProcess::execute("import", {"-window", "root", "-crop", crop, "+repage", Picture()}), 0);
  window.Hide();
}

using StatisticsWindowScreenshot = StatisticsFixture;

TEST_F(StatisticsWindowScreenshot, FilledFromASeededDatabase) {
  if (const std::string why = NoPicture(); !why.empty()) GTEST_SKIP() << why;
  Seed(1287, {"3, 1834.50, 0, 420.00", "1, 95.20, 12750.00, 0", "2, 0, 310.75, 88340.10"});
  LayOutBackgroundPictures(drive);
  TSTATUS window(Form1);
  window.FillStatistics();
  Capture(window);
}

TEST_F(StatisticsWindowScreenshot, SqlConsoleWithARowInEditing) {
  if (const std::string why = NoPicture(); !why.empty()) GTEST_SKIP() << why;
  sql.Exec("insert into grupos (numero, nome) values (1, 'CENTRO'), (2, 'NORTE')");
  sql.Exec("insert into empresas (numero, nome, ativo, grupo, setor) values (1, 'SUPERMERCADO BOA VISTA', 'S', 1, 0), "
           "(2, 'MATERIAIS ALVORADA', 'S', 1, 3), (3, 'FARMACIA SAO JOSE', 'N', 2, 3), (4, 'AUTO PECAS RIO VERDE', 'S', 2, 5)");
  LayOutBackgroundPictures(drive);
  TInstr_SQL window(Form1);
  window.Memo1->setPlainText("select numero, nome, ativo, grupo, setor\nfrom empresas\norder by numero");
  window.SpeedButton1->Click();
  Capture(window, [&window] {
    TDBGrid *grid = window.DBGrid1;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 1));
    gridkeys::Type(grid, "MATERIAIS ALVORADA LTDA");
  });
}

TEST(HelpWindowScreenshot, AsOpened) {
  if (const std::string why = NoPicture(); !why.empty()) GTEST_SKIP() << why;
  Thelp window(nullptr);
  Capture(window);
}

// The main window as a double click on the tray icon shows it: connected, the consultation entry offered.
class PicturesScreenshot : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    LayOutBackgroundPictures(drive);
    WriteLocalConfig("000001");
    CreateMainWindow().Timer2->SetEnabled(false);
  }
};

TEST_F(PicturesScreenshot, MainWindowConnected) {
  if (const std::string why = NoPicture(); !why.empty()) GTEST_SKIP() << why;
  Form1->Timer2Timer(Form1->Timer2);  // the first tick connects
  ASSERT_TRUE(Form1->Database1->Connected());
  Form1->Timer1Timer(Form1->Timer1);  // the start screen's end
  Form1->Timer2->SetEnabled(false);
  Form1->TrayIcon1DblClick(Form1->TrayIcon1);
  Capture(*Form1);
}

// The administration window open, its member tables filled, on the project's picture.
TEST_F(AdministrationTest, ScreenshotUnlocked) {
  if (const std::string why = NoPicture(); !why.empty()) GTEST_SKIP() << why;
  sql.Exec("insert into grupos (numero, nome) values (1, 'CENTRO'), (2, 'ZONA NORTE'), (3, 'LITORAL')");
  sql.Exec("insert into setores (numero, nome) values (1, 'SUPERMERCADOS'), (2, 'FARMÁCIAS'), (3, 'VESTUÁRIO')");
  sql.Exec("insert into empresas (numero, nome, ativo, grupo, setor) values (1, 'MERCADO BOA VISTA LTDA', 'S', 1, 1), "
           "(2, 'FARMÁCIA SÃO JORGE', 'S', 1, 2), (3, 'MODAS ESTRELA', 'N', 2, 3), (4, 'ATACADO CENTRAL', 'S', 3, 0)");
  LayOutBackgroundPictures(drive);
  OpenWindow();
  Unlock();
  Capture(*window);
}

TEST_F(PicturesScreenshot, AccessGateLocked) {
  if (const std::string why = NoPicture(); !why.empty()) GTEST_SKIP() << why;
  TForm2 window(Form1);
  Capture(window, [&window] { window.Edit1->setFocus(); });
}

}  // namespace
