/*
 * Checks SettingsStore against a fresh temporary root in each test. It covers the file path of a
 * key and shows that a key exists only after its first write, and that deletes create nothing.
 * Missing values read as empty text or as the fallback, and integer parsing rejects any text that
 * is not a whole in-range number. A value stored as something other than text makes reads throw,
 * and a store that cannot write throws on writes but not on deletes.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <array>

namespace pelmora {
namespace {

const QString kKey = QString::fromLatin1(kSettingsKey);

class SettingsStoreTest : public ::testing::Test {
 protected:
  QTemporaryDir root;
  // root is declared first, so it is constructed before the store that uses its path.
  SettingsStore store{root.path()};

  QString file_text() const {
    QFile file(store.file_of(kKey));
    // Yields an empty string when the key's file cannot be opened, for example before the first
    // write.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
};

TEST_F(SettingsStoreTest, KeyComesIntoBeingWithTheFirstWriteAndStaysThere) {
  EXPECT_EQ(store.file_of(kKey), root.path() + "/Brevando/Pelmora Video Downloader.conf");
  EXPECT_FALSE(store.key_exists(kKey));
  EXPECT_FALSE(store.open_key(kKey).has_value());

  // Deleting from a missing key is no error and creates nothing.
  store.delete_value(kKey, "auto");
  EXPECT_FALSE(store.key_exists(kKey));

  store.write_integer(kKey, "auto", 1);
  EXPECT_TRUE(store.key_exists(kKey));
  // Deleting the key's only value leaves the key in place, and deleting it again is no error.
  store.delete_value(kKey, "auto");
  store.delete_value(kKey, "auto");
  EXPECT_TRUE(store.key_exists(kKey));
  const std::optional<SettingsReader> reader = store.open_key(kKey);
  ASSERT_TRUE(reader.has_value());
  EXPECT_EQ(reader->read_text("auto"), "");
  // A deleted value reads back as empty text and as the given fallback.
  EXPECT_EQ(reader->read_integer("auto", 0), 0);
}

TEST_F(SettingsStoreTest, ValuesAreTextsOnDiskAndLaterWritesReplaceEarlierOnes) {
  store.write_integer(kKey, "format", -42);
  store.write_string(kKey, "path", "/home/user/My Videos, old");
  store.write_string(kKey, "port", "8080");
  store.write_string(kKey, "port", "abc");

  const std::optional<SettingsReader> reader = store.open_key(kKey);
  ASSERT_TRUE(reader.has_value());
  EXPECT_EQ(reader->read_text("format"), "-42");
  EXPECT_EQ(reader->read_text("path"), "/home/user/My Videos, old");
  EXPECT_EQ(reader->read_text("port"), "abc");
  EXPECT_EQ(reader->read_text("server"), "");
  // Each write has closed its connection, so the file already holds the texts.
  EXPECT_TRUE(file_text().contains("format=-42")) << file_text().toStdString();
}

TEST_F(SettingsStoreTest, ReadIntegerFallsBackOnMissingEmptyAndNonNumericTexts) {
  struct Case {
    const char* stored;  // nullptr: no value
    std::int32_t expected;
  };
  constexpr std::int32_t kFallback = 10000;
  // "2147483648" is one above the largest int32, so it falls back. Leading or trailing blanks,
  // trailing letters and a fraction all fall back as well.
  constexpr std::array kCases{
      Case{nullptr, kFallback},
      Case{"", kFallback},
      Case{"abc", kFallback},
      Case{"4", 4},
      Case{"0", 0},
      Case{"-1", -1},
      Case{"2147483647", 2147483647},
      Case{"2147483648", kFallback},
      Case{"12abc", kFallback},
      Case{" 7", kFallback},
      Case{"7 ", kFallback},
      Case{"1.5", kFallback},
  };
  // This second value keeps the key alive while "language" is deleted, so open_key still returns a
  // reader in the missing case.
  store.write_string(kKey, "other", "1");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stored == nullptr ? "(missing)" : c.stored);
    if (c.stored == nullptr) {
      store.delete_value(kKey, "language");
    } else {
      store.write_string(kKey, "language", c.stored);
    }
    const std::optional<SettingsReader> reader = store.open_key(kKey);
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(reader->read_integer("language", kFallback), c.expected);
  }
}

TEST_F(SettingsStoreTest, AValueThatIsNotTextMakesTheReadFail) {
  store.write_string(kKey, "auto", "1");
  {
    // The block ends the QSettings lifetime, which flushes the list value to the file before
    // open_key reads it.
    QSettings settings(store.file_of(kKey), QSettings::IniFormat);
    settings.setValue("path", QStringList{"a", "b"});
  }
  const std::optional<SettingsReader> reader = store.open_key(kKey);
  ASSERT_TRUE(reader.has_value());
  EXPECT_THROW(reader->read_text("path"), SettingsError);
  EXPECT_THROW(reader->read_integer("path", 0), SettingsError);
  EXPECT_EQ(reader->read_integer("auto", 0), 1);
}

TEST_F(SettingsStoreTest, AWriteThatCannotBeStoredThrows) {
  // A regular file where the key's folder should be can never hold the key.
  QFile blocker(root.path() + "/blocked");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The store is rooted at a regular file, so the folder it needs beneath that path can never be
  // created.
  const SettingsStore broken(blocker.fileName());
  EXPECT_THROW(broken.write_string(kKey, "path", "/tmp"), SettingsError);
  EXPECT_THROW(broken.write_integer(kKey, "auto", 1), SettingsError);
  // Deleting from a key that cannot exist stays silent, unlike both writes.
  EXPECT_NO_THROW(broken.delete_value(kKey, "auto"));
}

}  // namespace
}  // namespace pelmora
