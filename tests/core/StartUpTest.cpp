/*
 * Starts the main window on a prepared drive and checks what start-up does: the exchange folders
 * it makes, the stale answer files it deletes, the picture it loads, the ODBC data source and
 * connection string it writes to the registry, and the batch timer it starts. A failing step is
 * checked through ExpectStartUpStoppedWith, which wants exactly one error box, the later steps
 * skipped, and the batch started only when Timer1 fires. The registry tests read back through
 * TRegistry what the window wrote.
 */
#include "MainWindowFixture.h"

#include "platform/win/Registry.h"

#include <QImage>
#include <filesystem>
#include <fstream>

namespace {

using StartUp = MainWindowTest;

TEST_F(StartUp, CreatesTheFoldersDeletesStaleAnswersLoadsThePictureAndStartsTheBatch) {
  // Answers ending in .ret, in either case, are stale and go; the half-written .re and the .retx,
  // which only begins with .ret, stay.
  drive.WriteFile("C:\\Orvalix\\Retorno\\RET0001.ret", "old");
  drive.WriteFile("C:\\Orvalix\\Retorno\\RET0002.RET", "old");
  drive.WriteFile("C:\\Orvalix\\Retorno\\RET0003.re", "half");
  drive.WriteFile("C:\\Orvalix\\Retorno\\RET0004.retx", "other");
  // A 20 by 10 bitmap, so the size of the loaded pixmap can be checked against it.
  QImage picture(20, 10, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(drive.Host("C:\\Orvalix\\orvalix.bmp").string()), "BMP"));

  TForm1 &form = CreateMainWindow();
  for (const char *folder : {"C:\\ORVALIX", "C:\\ORVALIX\\REMESSA", "C:\\ORVALIX\\RETORNO"})
    EXPECT_TRUE(DirectoryExists(folder)) << folder;
  EXPECT_FALSE(FileExists("C:\\Orvalix\\Retorno\\RET0001.ret"));
  EXPECT_FALSE(FileExists("C:\\Orvalix\\Retorno\\RET0002.RET"));
  EXPECT_TRUE(FileExists("C:\\Orvalix\\Retorno\\RET0003.re"));
  EXPECT_TRUE(FileExists("C:\\Orvalix\\Retorno\\RET0004.retx"));
  EXPECT_FALSE(form.Image1->Empty());
  EXPECT_EQ(form.Image1->pixmap().size(), QSize(20, 10));
  EXPECT_TRUE(form.Timer2->Enabled());
  EXPECT_EQ(form.Timer2->Interval(), 500u);
  EXPECT_FALSE(form.UpdateFileOpen);
  // The batch timer runs every 500 ms, but until its first tick nothing is connected.
  EXPECT_FALSE(form.Database1->Connected());  // the first tick connects
  EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(StartUp, AFolderThatCannotBeCreatedIsPassedOverAndSoAreItsSubfolders) {
  // A file stands where the folder goes, so the folder cannot be made; its Remessa and Retorno
  // subfolders are not tried and no picture is loaded from it, yet no box shows and the batch
  // still starts.
  drive.WriteFile("C:\\Orvalix", "a file where the folder should be");
  TForm1 &form = CreateMainWindow();
  EXPECT_FALSE(DirectoryExists("C:\\Orvalix\\Remessa"));
  EXPECT_TRUE(form.Image1->Empty());
  EXPECT_TRUE(form.Timer2->Enabled());
  EXPECT_TRUE(boxes.Calls().empty());
}

// The error box of a failed start-up step; the later steps are skipped, the window is there all the
// same, and the end of the start screen starts the batch.
void ExpectStartUpStoppedWith(MessageBoxSeam &boxes, const AnsiString &message, bool connectionStringSet) {
  // Works on the global Form1 that CreateMainWindow set up; connectionStringSet tells whether the
  // failing step came after the connection string was written.
  TForm1 &form = *Form1;
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].Text, message);
  EXPECT_EQ(boxes.Calls()[0].Caption, "Orvalix Express");
  EXPECT_EQ(form.Database1->ConnectionString.empty(), !connectionStringSet);
  EXPECT_FALSE(form.Timer2->Enabled());
  // Ends the start screen by hand: only this tick turns on the batch timer that the failed
  // start-up left off.
  form.Timer1Timer(form.Timer1);
  EXPECT_TRUE(form.Timer2->Enabled());
}

TEST_F(StartUp, ARegistryThatRefusesTheDataSourceStopsTheStartUpWithItsError) {
  // Makes the folder above the hive's folder, then puts a file where the hive's folder should be,
  // so writing the first data source value fails.
  std::filesystem::create_directories(TRegistry::HiveFile(HKEY_CURRENT_USER).parent_path().parent_path());
  std::ofstream(TRegistry::HiveFile(HKEY_CURRENT_USER).parent_path()) << "x";
  CreateMainWindow();
  ExpectStartUpStoppedWith(boxes, "Falha ao gravar o dado 'Database'", false);
  // Start-up stopped at the data source, before making the folders, so the connection string is
  // still empty as well.
  EXPECT_FALSE(DirectoryExists("C:\\Orvalix"));
}

TEST_F(StartUp, AnUnreadablePictureStopsTheStartUpBeforeTheBatchStarts) {
  drive.WriteFile("C:\\Orvalix\\orvalix.bmp", "no picture");
  CreateMainWindow();
  // The picture is loaded after the connection string is written, hence true here.
  ExpectStartUpStoppedWith(boxes, "Imagem bitmap inválida."_a, true);
}

TEST_F(StartUp, TheDataSourceHoldsItsTenValuesAndTheConnectionStringItsFivePieces) {
  TForm1 &form = CreateMainWindow();
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\ODBC\\ODBC.INI\\Check", false));
  const std::pair<const char *, AnsiString> values[] = {
      {"Database", "quendara"},
      {"Description", "Orvalix Express"},
      {"Driver", "C:\\WINDOWS\\system32\\myodbc3.dll"},
      {"Flag", "1"},
      {"Password", "qt_ro_lk_wenaft"},
      {"Port", " "},
      {"Server", testdb::Host().toStdString()},
      {"UID", " "},
      {"User", " "},
  };
  // Port, UID and User hold a single space, not an empty string.
  for (const auto &[name, value] : values) EXPECT_EQ(registry.ReadString(name), value) << name;
  ASSERT_TRUE(registry.OpenKey("\\Software\\ODBC\\ODBC.INI\\ODBC Data Sources", false));
  // The Check data source is also registered by driver name under ODBC Data Sources.
  EXPECT_EQ(registry.ReadString("Check"), "MySQL ODBC 3.51 Driver");
  EXPECT_EQ(form.Database1->ConnectionString, AnsiString("Provider=MSDASQL.1;Password=") + testdb::kPassword +
                                                  ";Persist Security Info=True;User ID=" + testdb::kUser +
                                                  ";Data Source=Check");
}

TEST_F(StartUp, ChangedDataSourceValuesAreWrittenAgainAndOthersAreLeftAlone) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\ODBC\\ODBC.INI\\Check", true));
    registry.WriteString("Server", "elsewhere");
    // Server is a value start-up writes, set here to a wrong host; Option is one it never writes.
    registry.WriteString("Option", "3");
  }
  CreateMainWindow();
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\ODBC\\ODBC.INI\\Check", false));
  EXPECT_EQ(registry.ReadString("Server"), testdb::Host().toStdString());
  // The wrong Server was written over with the test host, while Option kept its value.
  EXPECT_EQ(registry.ReadString("Option"), "3");
}

}  // namespace
