// The options the window stores, seen from outside the window: every stored value is an
// entry of the table of setting keys, the password stays out of the files, and
// pelmora-dl saves into the folder that the window stored.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "child_widget.h"
#include "cli/save_folder.h"
#include "main/application_windows.h"
#include "main/desktop_settings.h"
#include "main/directory_edit.h"
#include "memory_secret_store.h"
#include "settings/setting_keys.h"
#include "settings/settings_store.h"
#include "sys/user_folders.h"

namespace pelmora {
namespace {

using testing::child;

class StoredOptionsTest : public ::testing::Test {
 protected:
  // pelmora-dl finds the window's settings in the user's configuration folder.
  StoredOptionsTest() : previous_config_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  }
  ~StoredOptionsTest() override {
    windows.reset();
    qputenv("XDG_CONFIG_HOME", previous_config_);
  }

  T_mainForm& form() { return windows->_mainForm; }

  QTemporaryDir config;
  QTemporaryDir videos;
  SettingsStore store{config.path()};
  testing::MemorySecretStore secrets;
  std::unique_ptr<ApplicationWindows> windows =
      std::make_unique<ApplicationWindows>(store, secrets);

 private:
  QByteArray previous_config_;
};

TEST_F(StoredOptionsTest, EveryStoredValueIsAnEntryOfTheTableAndThePasswordStaysOut) {
  store.write_string(QString::fromLatin1(kSettingsKey), "language", "7");
  form().FormActivate();
  child<QCheckBox>(form(), "AutoCheckBox")->click();
  for (const char* name : {"AviAdvComboBox", "DownloadAdvComboBox"}) {
    auto* list = child<QComboBox>(form(), name);
    list->setCurrentIndex(3);
    emit list->activated(3);
  }
  child<DirectoryEdit>(form(), "SaveAdvDirectoryEdit")->setText(videos.path());
  child<QCheckBox>(form(), "NotifyCheckBox")->click();
  child<QCheckBox>(form(), "KeepAwakeCheckBox")->click();
  child<QCheckBox>(form(), "FileTagsCheckBox")->click();
  auto* when_all_ended = child<QComboBox>(form(), "WhenAllEndedComboBox");
  when_all_ended->setCurrentIndex(1);
  emit when_all_ended->activated(1);
  form().setGeometry(QRect(40, 30, 700, 600));
  form().desktop_settings().save_geometry();
  T_proxyForm& proxy = windows->_proxyForm;
  child<QLineEdit>(proxy, "ServerAdvLUEdit")->setText("proxy.example.net");
  child<QLineEdit>(proxy, "PasswordAdvLUEdit")->setText("s3cret");
  child<QCheckBox>(proxy, "ProxyCheckBox")->click();
  form().FormActivate();

  int values = 0;
  for (const char* key : {kSettingsKey, kDesktopSettingsKey}) {
    SCOPED_TRACE(key);
    const QString file = store.file_of(QString::fromLatin1(key));
    const QSettings settings(file, QSettings::IniFormat);
    for (const QString& name : settings.allKeys()) {
      SCOPED_TRACE(name.toStdString());
      ++values;
      const auto entry =
          std::find_if(kSettingKeys.begin(), kSettingKeys.end(), [&](const SettingKey& setting) {
            return setting.key == key && qt_text(setting.name) == name;
          });
      ASSERT_NE(entry, kSettingKeys.end());
      EXPECT_NE(entry->kind, SettingKind::kSecret);
    }
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_FALSE(text.readAll().contains("s3cret"));
  }
  // language, format, download, auto, path, proxy, server, port, username;
  // notifications, keepawake, filetags, whenallended, geometry.
  EXPECT_EQ(values, 14);
  EXPECT_EQ(secrets.stored(qt_text(setting::kProxyPassword.name)), "s3cret");
  EXPECT_THROW(store.write(setting::kProxyPassword, "s3cret"), std::logic_error);
}

TEST_F(StoredOptionsTest, TheTagsOptionIsOnByDefaultStoredWhenOffAndFollowedByTheSession) {
  auto stored = [this]() -> std::optional<QString> {
    const QSettings settings(store.file_of(QString::fromLatin1(kDesktopSettingsKey)),
                             QSettings::IniFormat);
    return settings.contains("filetags") ? std::optional(settings.value("filetags").toString())
                                         : std::nullopt;
  };
  form().FormActivate();
  auto* tags = child<QCheckBox>(form(), "FileTagsCheckBox");
  EXPECT_TRUE(tags->isChecked());
  EXPECT_TRUE(form().session().file_tags());

  tags->click();
  EXPECT_FALSE(form().session().file_tags());
  EXPECT_EQ(stored(), "0");

  tags->click();
  EXPECT_TRUE(form().session().file_tags());
  EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(StoredOptionsTest, PelmoraDlSavesIntoTheFolderTheWindowStored) {
  // A comma makes the settings file quote the value, and a letter beyond ASCII is
  // written as an escape.
  const QString chosen = videos.path() + QStringLiteral("/Vidéos, mine");
  ASSERT_TRUE(QDir().mkpath(chosen));
  auto* box = child<DirectoryEdit>(form(), "SaveAdvDirectoryEdit");
  box->setText(chosen);
  EXPECT_EQ(default_save_folder(), chosen.toStdString());

  // The Documents folder is not stored, and a stored folder that is gone is passed by.
  form().FormActivate();
  box->setText(form().documents_folder());
  EXPECT_EQ(default_save_folder(), documents_folder());
  store.write(setting::kPath, chosen + QStringLiteral("/gone"));
  EXPECT_EQ(default_save_folder(), documents_folder());
}

}  // namespace
}  // namespace pelmora
