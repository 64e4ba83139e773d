/*
 * Exercises the registry on a temporary drive. Values written through one TRegistry object are
 * read back through another, and key and value names match whatever their case. Opening a missing
 * key depends on the create flag and the object's access. Arbitrary text round-trips through the
 * hive file, and a store that fails raises ERegistryException. Each test starts with its own
 * TempDrive.
 */
#include "platform/sys/Exceptions.h"
#include "platform/win/Registry.h"
#include "support/TempDrive.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(TRegistry, WritesKeepTheirValuesAcrossRegistryObjectsAndKeysCompareWithoutCase) {
  TempDrive drive;
  {
    // The first object is destroyed at the end of this scope, before the second opens the key, so
    // the values read below outlived the object that wrote them.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\ODBC\\ODBC.INI\\Check", true));
    // A lone space shows that whitespace is stored as it is, not trimmed.
    registry.WriteString("Port", " ");
    registry.WriteString("Server", "db.example");
    registry.WriteString("Keep", "mine");
    registry.CloseKey();
  }
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\software\\odbc\\odbc.ini\\CHECK", false));
  EXPECT_EQ(registry.ReadString("port"), " ");
  registry.WriteString("SERVER", "other");  // overwrites the value, whatever the case of its name
  EXPECT_EQ(registry.ReadString("Server"), "other");
  EXPECT_EQ(registry.ReadString("Keep"), "mine");
  EXPECT_FALSE(registry.ValueExists("Missing"));
  // A missing value reads as an empty string, without an exception.
  EXPECT_EQ(registry.ReadString("Missing"), "");
  // The keys above a created key exist too; a relative path continues from the open key.
  EXPECT_TRUE(registry.KeyExists("\\Software\\ODBC"));
  ASSERT_TRUE(registry.OpenKey("\\Software\\ODBC", false));
  EXPECT_TRUE(registry.OpenKey("ODBC.INI\\Check", false));
  EXPECT_EQ(registry.ReadString("Server"), "other");
}

TEST(TRegistry, MissingKeysAreOpenedOnlyWhenCreationIsAllowed) {
  TempDrive drive;
  TRegistry registry;
  EXPECT_FALSE(registry.OpenKey("\\Software\\Nothing", false));
  EXPECT_FALSE(registry.OpenKeyReadOnly("\\Software\\Nothing"));
  EXPECT_THROW(registry.WriteString("x", "y"), ERegistryException);  // no key open
  // An object opened with KEY_READ may not create a missing key, even when asked to.
  TRegistry reader(KEY_READ);
  EXPECT_FALSE(reader.OpenKey("\\Software\\Nothing", true));
}

TEST(TRegistry, AnyTextSurvivesTheHiveFile) {
  TempDrive drive;
  // Each text holds something a line-based file could take as syntax: separators, backslashes, a
  // line break, section brackets, an empty string or non-ASCII bytes.
  const AnsiString texts[] = {"a=b", "back\\slash", "line\r\nbreak", "[bracket]", "", "Ação ÿ"_a, "=", "\\"};
  {
    TRegistry registry;
    // The key's own path holds ] and =.
    ASSERT_TRUE(registry.OpenKey("\\Odd]=\\Key", true));
    for (const AnsiString &text : texts) registry.WriteString("v" + text, text);
  }
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Odd]=\\Key", false));
  for (const AnsiString &text : texts) EXPECT_EQ(registry.ReadString("v" + text), text) << text;
}

TEST(TRegistry, AWriteThatCannotBeStoredRaisesTheRegistryError) {
  TempDrive drive;
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\ODBC\\ODBC.INI\\Check", true));
  // The hive's folder replaced by a file: nothing can be written there any more.
  std::filesystem::remove_all(TRegistry::HiveFile(HKEY_CURRENT_USER).parent_path());
  std::ofstream(TRegistry::HiveFile(HKEY_CURRENT_USER).parent_path()) << "x";
  try {
    registry.WriteString("Database", "quendara");
    FAIL() << "no error";
  } catch (const ERegistryException &error) {
    // The message names the value whose write failed.
    EXPECT_EQ(error.Message, "Falha ao gravar o dado 'Database'");
  }
}

}  // namespace
