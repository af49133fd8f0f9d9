/*
 * Tests the main window that ApplicationWindows builds over a settings store in a temporary folder
 * and an in-memory secret store: how the windows are created, default and loaded options, storing
 * or deleting values as controls change, the link box and clipboard, the maker's buttons, list
 * rows with Remove, and the proxy values. Each test calls start() before form() or find(), or
 * builds its own windows. FormActivate loads what is stored, and stored() reads the INI file
 * directly to check what each control wrote. The proxy password is checked in the secret store and
 * must never appear in the settings file.
 */
#include "main/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <array>
#include <memory>

#include "child_widget.h"
#include "list/link_recognition.h"
#include "list/server_names.h"
#include "main/application_windows.h"
#include "main/directory_edit.h"
#include "memory_secret_store.h"
#include "settings/settings_store.h"
#include "temp_folder.h"
#include "util/network_settings.h"

namespace pelmora {
namespace {

using testing::child;

const QString kKey = QString::fromLatin1(kSettingsKey);
// The title bar text the tests expect; loading settings or a language must leave it unchanged.
const QString kCaption = QStringLiteral("Pelmora Video Downloader  3.5.1.0");

// Records the addresses that the desktop would be asked to open.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // Addresses in the order asked; each test registers this object for its own schemes.
  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

class MainFormTest : public ::testing::Test {
 protected:
  // Must run before form() or find(), which read through windows and would otherwise use a null
  // pointer.
  void start() { windows = std::make_unique<ApplicationWindows>(store, secrets); }
  T_mainForm& form() { return windows->_mainForm; }

  // A control of the main window or of the proxy window, by its object name.
  template <typename Widget>
  Widget* find(const char* name) {
    // Looks in the proxy window first and falls back to the main window, so one name lookup serves
    // controls of both.
    T_proxyForm& proxy = windows->_proxyForm;
    const bool in_proxy = proxy.findChild<Widget*>(QString::fromLatin1(name)) != nullptr;
    return in_proxy ? child<Widget>(proxy, name) : child<Widget>(form(), name);
  }

  // The stored text, or empty when the value is missing.
  std::optional<QString> stored(const char* name) const {
    // A missing key gives nullopt for every name; the file is read directly, so this shows what
    // was written, not what the widget holds.
    if (!store.key_exists(kKey)) {
      return std::nullopt;
    }
    const QSettings settings(store.file_of(kKey), QSettings::IniFormat);
    const QVariant value = settings.value(QString::fromLatin1(name));
    // An absent name gives nullopt while a stored empty value gives "", and the proxy tests rely
    // on that difference.
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
  }

  void store_text(const char* name, const QString& text) {
    store.write_string(kKey, QString::fromLatin1(name), text);
  }

  QTemporaryDir config;
  SettingsStore store{config.path()};
  testing::MemorySecretStore secrets;
  // Declared last, so it is destroyed before the stores it was built on.
  std::unique_ptr<ApplicationWindows> windows;
};

TEST_F(MainFormTest, WindowsAreCreatedWithTheirNamesAndTheMainWindowsFrame) {
  start();
  EXPECT_EQ(form().objectName(), "_mainForm");
  EXPECT_EQ(windows->_proxyForm.objectName(), "_proxyForm");
  EXPECT_EQ(windows->_waitForm.objectName(), "_waitForm");
  EXPECT_EQ(windows->_InfoForm.objectName(), "_InfoForm");
  // The main window opens at 613 by 557, and differing minimum and maximum sizes mean it can be
  // resized.
  EXPECT_EQ(form().size(), QSize(613, 557));
  EXPECT_NE(form().minimumSize(), form().maximumSize());
  EXPECT_TRUE(form().windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(form().windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_EQ(windows->_InfoForm.windowTitle(), "Info");
  for (const char* name :
       {"StopAdvToolButton", "RemoveAdvToolButton", "PlayAdvToolButton", "OpenAdvToolButton"}) {
    EXPECT_FALSE(find<QToolButton>(name)->isEnabled()) << name;
  }
  EXPECT_EQ(find<QToolButton>("StartAdvToolButton")->toolTip(), "Start Download");
  // The link box starts with its hint text, shown gray as checked further on.
  EXPECT_EQ(find<QLineEdit>("LinkAdvLUEdit")->text(), "  Copy web page address (URL) here");
}

TEST_F(MainFormTest, ANewUserStartsOnTheDefaultsAndNothingIsStored) {
  start();
  form().show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));

  EXPECT_EQ(form().windowTitle(), kCaption);
  EXPECT_EQ(form().language_id(), kNoLanguage);
  EXPECT_EQ(find<DirectoryEdit>("SaveAdvDirectoryEdit")->text(), form().documents_folder());
  EXPECT_TRUE(QDir(form().documents_folder()).exists());
  EXPECT_EQ(find<QComboBox>("AviAdvComboBox")->currentText(), "FLV for WEB (not converted)");
  EXPECT_EQ(find<QComboBox>("DownloadAdvComboBox")->currentText(), "Auto");
  EXPECT_FALSE(find<QCheckBox>("AutoCheckBox")->isChecked());
  EXPECT_EQ(find<QLineEdit>("ExampleMemo")->text().toStdString(), kExampleAddress);
  EXPECT_EQ(find<QTableView>("MainListView")->columnWidth(0), 335);
  // Opening with defaults writes nothing, so a new user has no settings key.
  EXPECT_FALSE(store.key_exists(kKey));
}

TEST_F(MainFormTest, ActivationLoadsTheStoredChoices) {
  struct Case {
    const char* name;
    // Unlisted pairs in the array are value-initialised with null names, and the loop skips them.
    std::array<std::pair<const char*, const char*>, 3> values;  // empty names are skipped
    int format;
    int download;
    bool autostart;
  };
  // Format falls back to 1 when missing or not a number, but a stored "0" is kept; download falls
  // back to 0 when negative or past the 41 entries (last index 40); auto is checked only for "1".
  const std::array kCases{
      Case{"key without format", {{{"download", "5"}}}, 1, 5, false},
      Case{"format 0 stays 0", {{{"format", "0"}}}, 0, 0, false},
      Case{"format 3", {{{"format", "3"}, {"auto", "1"}}}, 3, 0, true},
      Case{"format not a number", {{{"format", "abc"}}}, 1, 0, false},
      Case{"download 0 and auto abc", {{{"download", "0"}, {"auto", "abc"}}}, 1, 0, false},
      Case{"negative download", {{{"download", "-2"}}}, 1, 0, false},
      Case{"download beyond the list", {{{"download", "41"}}}, 1, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case has its own folder, store and windows, so no case sees another's values.
    const QTemporaryDir folder;
    const SettingsStore case_store(folder.path());
    testing::MemorySecretStore case_secrets;
    ApplicationWindows case_windows(case_store, case_secrets);
    for (const auto& [name, text] : c.values) {
      if (name != nullptr) {
        case_store.write_string(kKey, name, text);
      }
    }
    T_mainForm& main_form = case_windows._mainForm;
    // Called directly to load the stored choices without showing the window.
    main_form.FormActivate();
    EXPECT_EQ(child<QComboBox>(main_form, "AviAdvComboBox")->currentIndex(), c.format);
    EXPECT_EQ(child<QComboBox>(main_form, "DownloadAdvComboBox")->currentIndex(), c.download);
    EXPECT_EQ(child<QCheckBox>(main_form, "AutoCheckBox")->isChecked(), c.autostart);
    EXPECT_EQ(main_form.windowTitle(), kCaption);
  }
}

TEST_F(MainFormTest, AStoredLanguageIsWrittenBackAndLeavesTheCaption) {
  store_text("language", "7");
  start();
  form().FormActivate();
  EXPECT_EQ(form().language_id(), 7);
  // The language read is written back unchanged.
  EXPECT_EQ(stored("language"), "7");
  EXPECT_EQ(form().windowTitle(), kCaption);
}

TEST_F(MainFormTest, AStalePathGivesWayToTheDocumentsFolder) {
  const QTemporaryDir videos;
  store_text("path", videos.path());
  start();
  form().FormActivate();
  EXPECT_EQ(find<DirectoryEdit>("SaveAdvDirectoryEdit")->text(), videos.path());
  EXPECT_EQ(stored("path"), videos.path());

  store_text("path", videos.path() + "/gone");
  form().FormActivate();
  EXPECT_EQ(find<DirectoryEdit>("SaveAdvDirectoryEdit")->text(), form().documents_folder());
  // A stored path that no longer exists falls back to the documents folder and its stored value is
  // deleted.
  EXPECT_EQ(stored("path"), std::nullopt);
}

TEST_F(MainFormTest, TheSaveFolderIsStoredUnlessItIsTheDocumentsFolder) {
  start();
  form().FormActivate();
  DirectoryEdit* box = find<DirectoryEdit>("SaveAdvDirectoryEdit");
  const QTemporaryDir videos;

  box->setText(videos.path());
  EXPECT_EQ(stored("path"), videos.path());
  // A folder that does not exist is undone, back to the one before.
  box->setText(videos.path() + "/missing");
  // A missing folder is undone back to the previous one, which stays stored.
  EXPECT_EQ(box->text(), videos.path());
  EXPECT_EQ(stored("path"), videos.path());
  box->setText(form().documents_folder());
  // The documents folder is the default, so choosing it deletes the stored value instead of
  // storing it.
  EXPECT_EQ(stored("path"), std::nullopt);
}

TEST_F(MainFormTest, OptionClicksStoreOrDeleteTheirValues) {
  start();
  form().FormActivate();
  QComboBox* formats = find<QComboBox>("AviAdvComboBox");
  QComboBox* download = find<QComboBox>("DownloadAdvComboBox");
  QCheckBox* autostart = find<QCheckBox>("AutoCheckBox");

  formats->setCurrentIndex(0);
  // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the test
  // emits it to run the store code.
  emit formats->activated(0);
  // Format 0 is stored as "0", while download 0 is deleted further on.
  EXPECT_EQ(stored("format"), "0");
  formats->setCurrentIndex(4);
  emit formats->activated(4);
  EXPECT_EQ(stored("format"), "4");

  download->setCurrentIndex(5);
  emit download->activated(5);
  EXPECT_EQ(stored("download"), "5");
  download->setCurrentIndex(0);
  emit download->activated(0);
  EXPECT_EQ(stored("download"), std::nullopt);

  autostart->click();
  // Checked stores "1", unchecked deletes the value, and the third click stores it again.
  EXPECT_EQ(stored("auto"), "1");
  autostart->click();
  EXPECT_EQ(stored("auto"), std::nullopt);
  autostart->click();
  EXPECT_EQ(stored("auto"), "1");

  // A later start shows the stored choices again.
  windows.reset();
  start();
  form().FormActivate();
  EXPECT_EQ(find<QComboBox>("AviAdvComboBox")->currentIndex(), 4);
  EXPECT_EQ(find<QComboBox>("DownloadAdvComboBox")->currentIndex(), 0);
  EXPECT_TRUE(find<QCheckBox>("AutoCheckBox")->isChecked());
  // HQCheckBox was never clicked and nothing restores it, so it stays unchecked.
  EXPECT_FALSE(find<QCheckBox>("HQCheckBox")->isChecked());
}

TEST_F(MainFormTest, TheDownloadFromListFollowsTheServerOrder) {
  start();
  QComboBox* list = find<QComboBox>("DownloadAdvComboBox");
  const std::vector<std::string> captions = download_from_captions();
  // 41 entries, index 0 to 40, matching the out-of-range case above.
  ASSERT_EQ(list->count(), 41);
  ASSERT_EQ(captions.size(), 41U);
  for (int i = 0; i < list->count(); ++i) {
    EXPECT_EQ(list->itemText(i).toStdString(), captions[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_EQ(list->itemText(0), "Auto");
  EXPECT_EQ(list->itemText(1), "pelmora.com");
  EXPECT_EQ(list->itemText(3), "Facebook");
  auto* formats = find<QComboBox>("AviAdvComboBox");
  // The format list has 11 entries, index 0 to 10.
  EXPECT_EQ(formats->count(), 11);
  EXPECT_EQ(formats->itemText(10), "WAV (audio only)");
}

TEST_F(MainFormTest, TheClipboardGivesTheLinkBoxOnlyShortHttpAndHttpsLinks) {
  struct Case {
    QString clipboard;
    bool taken;
  };
  const QString host = QStringLiteral("http://www.pelmora.com/videos/");
  const std::array kCases{
      Case{"http://www.pelmora.com/videos/a-1", true},
      Case{"https://www.pelmora.com/videos/a-1", true},
      Case{"HTTPS://www.pelmora.com/videos/a-1", false},
      Case{"HTTP://www.pelmora.com/videos/a-1", false},
      Case{" http://www.pelmora.com/videos/a-1", false},
      Case{"see http://www.pelmora.com", false},
      Case{"", false},
      Case{host + QString(254 - host.size(), QLatin1Char('x')), true},
      Case{host + QString(255 - host.size(), QLatin1Char('x')), false},
  };
  start();
  QLineEdit* link = find<QLineEdit>("LinkAdvLUEdit");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.clipboard.left(40).toStdString() + " length " +
                 std::to_string(c.clipboard.size()));
    // Reset each time, so a refusal shows as the typed text left in place.
    link->setText("typed by the user");
    QGuiApplication::clipboard()->setText(c.clipboard);
    form().paste_link();
    EXPECT_EQ(link->text(), c.taken ? c.clipboard : QStringLiteral("typed by the user"));
  }
}

TEST_F(MainFormTest, TheLinkBoxEmptiesOnFocusAndEnterRunsAdd) {
  start();
  QLineEdit* link = find<QLineEdit>("LinkAdvLUEdit");
  // The hint is drawn gray; a focus that empties the box turns the text black.
  EXPECT_EQ(link->palette().color(QPalette::Text), QColor(128, 128, 128));
  QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(link, &focus);
  EXPECT_EQ(link->text(), "");
  EXPECT_EQ(link->palette().color(QPalette::Text), QColor(Qt::black));

  // Only focus that the user moves into the box empties it; focus that returns with
  // the window (after an error box, or switching back to the program with a pasted
  // link) or after a pop-up leaves the link.
  struct Case {
    Qt::FocusReason reason;
    bool emptied;
  };
  constexpr std::array kCases{
      Case{Qt::MouseFocusReason, true},         Case{Qt::TabFocusReason, true},
      Case{Qt::BacktabFocusReason, true},       Case{Qt::OtherFocusReason, true},
      Case{Qt::ActiveWindowFocusReason, false}, Case{Qt::PopupFocusReason, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.reason));
    link->setText("http://www.pelmora.com/videos/a-1");
    QFocusEvent back(QEvent::FocusIn, c.reason);
    QApplication::sendEvent(link, &back);
    EXPECT_EQ(link->text(), c.emptied ? "" : "http://www.pelmora.com/videos/a-1");
  }

  // Both run the Add command, which refuses a link of no known site.
  QStringList shown;
  // Replaces the modal message box with a recorder, so Add's refusal does not block the test.
  form().set_error_box([&shown](const QString& text) { shown.append(text); });
  link->setText("http://www.example.com/videos/a-1");
  QTest::keyClick(link, Qt::Key_Return);
  QTest::mouseClick(find<QToolButton>("AddAdvToolButton"), Qt::LeftButton);
  // Enter and the Add button each run Add once, so the refusal shows twice.
  EXPECT_EQ(shown, QStringList(2, "No video to download or link already in list"));
}

TEST_F(MainFormTest, TheMakersButtonsOpenTheirPages) {
  UrlRecorder recorder;
  // Registered before start() and removed after the clicks, so only these four buttons' openings
  // are recorded.
  QDesktopServices::setUrlHandler("https", &recorder, "open");
  QDesktopServices::setUrlHandler("mailto", &recorder, "open");
  start();
  for (const char* name : {"HomepageAdvToolButton", "UpdateAdvToolButton", "SupportAdvToolButton",
                           "HelpAdvToolButton"}) {
    find<QToolButton>(name)->click();
  }
  QDesktopServices::unsetUrlHandler("https");
  QDesktopServices::unsetUrlHandler("mailto");
  // Opened in the order clicked: homepage, update, support by mail, then help.
  ASSERT_EQ(recorder.opened.size(), 4);
  EXPECT_EQ(recorder.opened[0].toString(), "https://www.brevando.com/pelmora-video-downloader/");
  EXPECT_TRUE(recorder.opened[1].toString().endsWith("/pelmora-video-downloader/update.html"));
  EXPECT_EQ(recorder.opened[2].scheme(), "mailto");
  EXPECT_TRUE(recorder.opened[3].toString().endsWith("/pelmora-video-downloader/faq.html"));
}

TEST_F(MainFormTest, ListRowsFollowTheItemListAndDriveTheCommands) {
  start();
  form().FormActivate();
  testing::TempFolder folder;
  QTableView* list = find<QTableView>("MainListView");
  for (const char* title : {"first", "second", "third"}) {
    ItemView made;
    made.item.server = 34;
    made.item.link = std::string("https://www.pelmora.com/videos/") + title;
    made.item.title = title;
    made.item.filename = title;
    made.item.saveto = folder.path();
    made.item.size = 2048;
    made.item.state = ItemState::kReady;
    // Each item is added on its own and its new last row selected, so row 2 ends up selected.
    form().list_items({made});
    list->selectRow(list->model()->rowCount() - 1);
  }
  ASSERT_EQ(list->model()->rowCount(), 3);
  EXPECT_EQ(form().selected_row(), 2);
  EXPECT_TRUE(find<QToolButton>("StartAdvToolButton")->isEnabled());
  EXPECT_TRUE(find<QAction>("StartDownloadItem")->isEnabled());
  EXPECT_FALSE(find<QToolButton>("StopAdvToolButton")->isEnabled());
  // Header sections cannot be clicked, so the rows keep the session's order.
  EXPECT_FALSE(list->horizontalHeader()->sectionsClickable());

  // Removing the selected row keeps its place selected, now showing the next item;
  // removing the last row leaves none selected, so a second click removes nothing.
  struct Case {
    int selected;
    const char* rows;
    int selected_after;
  };
  // Selecting row 2 of three removes "third" and leaves nothing selected; row 0 removes "first"
  // and keeps row 0 selected; the last removal leaves no rows and no selection.
  constexpr std::array kCases{Case{2, "first second", -1}, Case{0, "second", 0}, Case{0, "", -1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rows);
    list->selectRow(c.selected);
    form().RemoveAdvToolButtonClick();
    QStringList rows;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
      rows.append(list->model()->index(row, 0).data().toString());
    }
    EXPECT_EQ(rows.join(' '), c.rows);
    // The session's item count follows the table's rows.
    EXPECT_EQ(form().session().items().size(), static_cast<std::size_t>(rows.size()));
    EXPECT_EQ(form().selected_row(), c.selected_after);
    EXPECT_EQ(find<QToolButton>("StartAdvToolButton")->isEnabled(), c.selected_after >= 0);
    EXPECT_EQ(find<QAction>("RemoveEntryItem")->isEnabled(), c.selected_after >= 0);
  }
}

TEST_F(MainFormTest, TheProxyToggleStoresAllFiveValuesOrNone) {
  start();
  auto* box = find<QCheckBox>("ProxyCheckBox");
  auto* server = find<QLineEdit>("ServerAdvLUEdit");
  EXPECT_FALSE(box->isChecked());
  // The server box is enabled before the first click, even with the proxy unchecked.
  EXPECT_TRUE(server->isEnabled());

  box->click();
  // Checking stores "1" and stores server, port and username as empty strings.
  EXPECT_EQ(stored("proxy"), "1");
  for (const char* name : {"server", "port", "username"}) {
    EXPECT_EQ(stored(name), "") << name;
  }
  EXPECT_EQ(secrets.stored("password"), "");
  // The password goes to the secret store as "" and never into the settings file.
  EXPECT_EQ(stored("password"), std::nullopt);

  // Unchecking deletes all five values, the password from the secret store too, and disables the
  // boxes.
  box->click();
  EXPECT_FALSE(server->isEnabled());
  for (const char* name : {"proxy", "server", "port", "username", "password"}) {
    EXPECT_EQ(stored(name), std::nullopt) << name;
  }
  EXPECT_EQ(secrets.stored("password"), std::nullopt);
}

TEST_F(MainFormTest, ActivationLoadsTheProxyAndWorkersUseIt) {
  store_text("proxy", "1");
  store_text("server", "proxy.example.net");
  store_text("port", "abc");
  store_text("username", "ann");
  secrets.secrets.insert("password", "s3cret");
  start();
  form().FormActivate();

  EXPECT_TRUE(find<QCheckBox>("ProxyCheckBox")->isChecked());
  EXPECT_EQ(find<QLineEdit>("ServerAdvLUEdit")->text(), "proxy.example.net");
  // The port is kept as the text stored, with no number check.
  EXPECT_EQ(find<QLineEdit>("PortAdvLUEdit")->text(), "abc");
  EXPECT_EQ(find<QLineEdit>("UsernameAdvLUEdit")->text(), "ann");
  auto* password = find<QLineEdit>("PasswordAdvLUEdit");
  EXPECT_EQ(password->text(), "s3cret");
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  // The load stores what it read, so the values survive it unchanged.
  EXPECT_EQ(stored("server"), "proxy.example.net");
  EXPECT_EQ(stored("port"), "abc");
  EXPECT_EQ(stored("username"), "ann");
  EXPECT_EQ(secrets.stored("password"), "s3cret");
  QFile file(store.file_of(kKey));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The password exists only in the secret store; the settings file must not contain it.
  EXPECT_FALSE(file.readAll().contains("s3cret"));

  // The settings the download workers use carry exactly the values loaded.
  const ProxySettings proxy = form().network_settings().proxy;
  EXPECT_TRUE(proxy.enabled);
  EXPECT_EQ(proxy.server, "proxy.example.net");
  EXPECT_EQ(proxy.port, "abc");
  EXPECT_EQ(proxy.username, "ann");
  EXPECT_EQ(proxy.password, "s3cret");

  // An empty stored text leaves the box as it is.
  store_text("server", "");
  find<QLineEdit>("ServerAdvLUEdit")->setText("typed.example.net");
  form().FormActivate();
  // An empty stored server is skipped, and activation then stores the box's text.
  EXPECT_EQ(stored("server"), "typed.example.net");
}

TEST_F(MainFormTest, LeavingTheProxyWindowKeepsWhatWasTypedThere) {
  store_text("proxy", "1");
  store_text("server", "old.example.net");
  start();
  form().FormActivate();
  auto* server = find<QLineEdit>("ServerAdvLUEdit");
  server->setText("new.example.net");
  QEvent leave(QEvent::ActivationChange);
  // The proxy window storing its values on losing activation keeps the typed server, so the next
  // activation loads it back.
  QApplication::sendEvent(&windows->_proxyForm, &leave);
  EXPECT_EQ(stored("server"), "new.example.net");
  form().FormActivate();
  EXPECT_EQ(server->text(), "new.example.net");
}

TEST_F(MainFormTest, WithoutAKeychainTheProxyWindowSaysThePasswordIsKeptForTheSession) {
  start();
  auto* notice = find<QLabel>("KeychainLabel");
  EXPECT_FALSE(notice->isVisibleTo(&windows->_proxyForm));
  // Once the secret store fails, the notice that the password is kept only for this session
  // becomes visible.
  secrets.fail();
  EXPECT_TRUE(notice->isVisibleTo(&windows->_proxyForm));
}

TEST_F(MainFormTest, AFailedWriteShowsItsTextInTheErrorBox) {
  QFile blocker(config.path() + "/blocked");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The store's folder is a plain file, so every settings write fails.
  const SettingsStore broken(blocker.fileName());
  ApplicationWindows broken_windows(broken, secrets);

  QString shown;
  QTimer closer;
  // The error box is modal and blocks inside click(), so this timer, polling every 10 ms, records
  // its text and accepts it.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
    }
  });
  closer.start(10);
  QCheckBox* autostart = child<QCheckBox>(broken_windows._mainForm, "AutoCheckBox");
  autostart->click();
  EXPECT_TRUE(shown.startsWith("Failed to")) << shown.toStdString();
  // The box stays checked even though its value could not be stored.
  EXPECT_TRUE(autostart->isChecked());
}

}  // namespace
}  // namespace pelmora

#include "main_form_test.moc"
