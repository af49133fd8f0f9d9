// The window's language: the German catalogue answers every text the windows ask for,
// German shows under a German locale and English stays as it is under any other.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDBusError>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QUrl>
#include <memory>

#include "child_widget.h"
#include "download/failure_reasons.h"
#include "main/application_windows.h"
#include "main/desktop_actions.h"
#include "main/end_notice.h"
#include "main/format_captions.h"
#include "main/item_list_model.h"
#include "main/power_countdown.h"
#include "main/power_request.h"
#include "main/row_tooltip.h"
#include "main/sleep_inhibitor.h"
#include "main/translations.h"
#include "main/when_all_ended.h"
#include "memory_secret_store.h"
#include "settings/settings_store.h"

namespace pelmora::testing {
namespace {

// Installed before the catalogues, so it is asked only for what none of them answers:
// it notes each of the program's own texts that went untranslated.
class MissingTexts : public QTranslator {
 public:
  // Installing in the constructor fixes its place among the translators by when it is made: Qt
  // asks the last installed first, so one made before the German Translations is asked last.
  MissingTexts() { QCoreApplication::installTranslator(this); }
  MissingTexts(const MissingTexts&) = delete;
  MissingTexts& operator=(const MissingTexts&) = delete;
  // Removing it again keeps later tests in the same process from still reporting to this object.
  ~MissingTexts() override { QCoreApplication::removeTranslator(this); }

  // It holds no texts, but reports that it is not empty so it is not taken for an empty catalogue.
  bool isEmpty() const override { return false; }
  // Records the text and returns a null string, so Qt falls back to the source text and the
  // windows still show English where nothing answered.
  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    const QString where = QString::fromUtf8(context);
    // Qt's own texts are its catalogue's business.
    if (where.startsWith(QLatin1String("pelmora::")) || where == QLatin1String("main")) {
      missing.insert(where + QStringLiteral(": ") + QString::fromUtf8(source));
    }
    return {};
  }

  // Mutable because translate is a const override yet must record what it was asked.
  mutable QSet<QString> missing;
};

// The windows as the program creates them, with a store of their own.
struct Windows {
  // Members are built in declaration order: the directory first, then the store on its path, and
  // the windows last because they take the store and the secrets.
  QTemporaryDir config;
  SettingsStore store{config.path()};
  MemorySecretStore secrets;
  std::unique_ptr<ApplicationWindows> windows =
      std::make_unique<ApplicationWindows>(store, secrets);
};

// Every text the windows show: captions, tooltips, titles, list entries and headers.
QStringList shown_texts(const ApplicationWindows& windows) {
  QStringList texts;
  // The main, proxy, wait and info windows; each contributes its title, every child's tooltip, and
  // the caption of each button, label or drop-down entry.
  const QList<const QWidget*> tops{&windows._mainForm, &windows._proxyForm, &windows._waitForm,
                                   &windows._InfoForm};
  for (const QWidget* top : tops) {
    texts << top->windowTitle();
    for (const QWidget* widget : top->findChildren<QWidget*>()) {
      texts << widget->toolTip();
      if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        texts << button->text();
      } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        texts << label->text();
      } else if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
        for (int i = 0; i < box->count(); ++i) {
          texts << box->itemText(i);
        }
      }
    }
    for (const QAction* action : top->findChildren<QAction*>()) {
      texts << action->text();
    }
  }
  // Header captions come from the list model, one per column, not from a widget.
  const QAbstractItemModel* model = windows._mainForm.list_model();
  for (int column = 0; column < model->columnCount(); ++column) {
    texts << model->headerData(column, Qt::Horizontal).toString();
  }
  // Widgets without a tooltip or caption add empty strings; they are dropped so only real texts
  // remain.
  texts.removeAll(QString());
  return texts;
}

// The texts drawn outside the windows' construction: notices, countdowns, refusals.
QStringList drawn_texts() {
  // Each call below builds its text on the spot, so calling it is what makes the catalogues be
  // asked.
  ItemView view;
  ItemProgress running;
  running.speed = 1000;
  running.seconds_left = 30;
  ItemProgress retrying;
  // Setting a retry gives this progress the retrying form of the row tooltip, unlike the running
  // one with speed 1000 and 30 seconds left.
  retrying.retry = RetryFigures{};
  QStringList texts{end_notice(view, false).summary,
                    end_notice(view, true).summary,
                    end_notice(view, true).body,
                    row_tooltip(running, '.'),
                    row_tooltip(retrying, '.'),
                    spoken_status(RowTexts{}, running, '.'),
                    nothing_opened_text(QUrl(QStringLiteral("mailto:someone@example.org"))),
                    nothing_opened_text(QUrl(QStringLiteral("https://example.org/"))),
                    nothing_opened_text(QUrl::fromLocalFile(QDir::tempPath())),
                    nothing_opened_text(QUrl::fromLocalFile(QStringLiteral("/no/such/file"))),
                    SleepInhibitor::reason(1),
                    SleepInhibitor::reason(2),
                    PowerRequest::refusal(PowerAction::kSuspend, QDBusError()),
                    PowerRequest::refusal(PowerAction::kPowerOff,
                                          QDBusError(QDBusError::AccessDenied, QString()))};
  // Counts 1 and 2 ask for both a single second and several seconds of each action's countdown.
  for (const PowerAction action : {PowerAction::kSuspend, PowerAction::kPowerOff}) {
    texts << PowerCountdown::text(action, 1) << PowerCountdown::text(action, 2);
  }
  texts << when_all_ended_captions();
  return texts;
}

TEST(WindowLanguage, TheGermanCatalogueAnswersEveryTextTheWindowsAsk) {
  // Order matters: the recorder exists before the German catalogue, which exists before the
  // windows, so the windows' texts pass through German first and reach the recorder only when
  // untranslated.
  const MissingTexts missing;
  const Translations german(QLocale(QLocale::German, QLocale::Germany));
  const Windows windows;
  // The returned lists are thrown away; only the translation lookups made while gathering them
  // count.
  shown_texts(*windows.windows);
  drawn_texts();
  EXPECT_TRUE(missing.missing.isEmpty())
      << missing.missing.values().join(QLatin1Char('\n')).toStdString();
}

// What a German and an English user see of the same controls.
struct Seen {
  QString add;
  QString stop;
  QString size_header;
  QString download_from;
  QString first_format;
  QString when_all_ended;
  QString proxy_title;
  QString failed;
  QString reason;  // a reason of the core, worded by the window
};

Seen seen_in(const ApplicationWindows& windows) {
  const T_mainForm& form = windows._mainForm;
  ItemView failed;
  failed.item.state = ItemState::kFailed;
  // A copy of the failed item that also carries a reason.
  ItemView cut = failed;
  // 5000 bytes is 4.88 KB, shown as 4.9, and 102400 bytes is 100.0 KB, matching "incomplete (4.9
  // of 100.0 KB)" in English.
  cut.progress.reason = incomplete_reason(5000, 102400);
  return {child<QToolButton>(form, "AddAdvToolButton")->text(),
          child<QToolButton>(form, "StopAdvToolButton")->text(),
          form.list_model()->headerData(ItemListModel::kSize, Qt::Horizontal).toString(),
          child<QComboBox>(form, "DownloadAdvComboBox")->itemText(0),
          child<QComboBox>(form, "AviAdvComboBox")->itemText(0),
          child<QComboBox>(form, "WhenAllEndedComboBox")->itemText(0),
          windows._proxyForm.windowTitle(),
          end_notice(failed, true).body.section(QLatin1Char('\n'), 1),
          end_notice(cut, true).body.section(QLatin1Char('\n'), 1)};
}

void expect_english(const Seen& seen) {
  EXPECT_EQ(seen.add, QStringLiteral("&Add"));
  EXPECT_EQ(seen.stop, QStringLiteral("St&op"));
  EXPECT_EQ(seen.size_header, QStringLiteral("Size"));
  EXPECT_EQ(seen.download_from, QStringLiteral("Auto"));
  EXPECT_EQ(seen.first_format, QStringLiteral("FLV for WEB (not converted)"));
  EXPECT_EQ(seen.when_all_ended, QStringLiteral("Do nothing"));
  EXPECT_EQ(seen.proxy_title, QStringLiteral("Proxy Settings"));
  EXPECT_EQ(seen.failed, QStringLiteral("Failed"));
  EXPECT_EQ(seen.reason, QStringLiteral("incomplete (4.9 of 100.0 KB)"));
}

void expect_german(const Seen& seen) {
  EXPECT_EQ(seen.add, QStringLiteral("Hin&zufügen"));
  EXPECT_EQ(seen.stop, QStringLiteral("S&topp"));
  EXPECT_EQ(seen.size_header, QStringLiteral("Größe"));
  EXPECT_EQ(seen.download_from, QStringLiteral("Automatisch"));
  EXPECT_EQ(seen.first_format, QStringLiteral("FLV fürs Web (unverändert)"));
  EXPECT_EQ(seen.when_all_ended, QStringLiteral("Nichts tun"));
  EXPECT_EQ(seen.proxy_title, QStringLiteral("Proxy-Einstellungen"));
  EXPECT_EQ(seen.failed, QStringLiteral("Fehler"));
  EXPECT_EQ(seen.reason, QStringLiteral("unvollständig (4.9 von 100.0 KB)"));
}

TEST(WindowLanguage, GermanShowsUnderAGermanLocaleAndEnglishUnderOthers) {
  {
    // An Austrian locale still yields German: the language chooses the catalogue, not the country.
    const Translations german(QLocale(QLocale::German, QLocale::Austria));
    const Windows windows;
    expect_german(seen_in(*windows.windows));
  }
  // US English, French and the C locale must all leave the English source texts untouched.
  for (const QLocale& other : {QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::French, QLocale::France), QLocale::c()}) {
    // Each pass builds its catalogue before its windows, and both are destroyed at the end of the
    // pass before the next locale is tried.
    const Translations translations(other);
    const Windows windows;
    expect_english(seen_in(*windows.windows));
  }
}

// Run by CTest with the desktop's locale variables set and the language they should
// give in PELMORA_EXPECTED_LANGUAGE: the language comes from the environment alone.
TEST(WindowLanguage, FollowsTheDesktopLocale) {
  const QString expected = qEnvironmentVariable("PELMORA_EXPECTED_LANGUAGE");
  // Without the variable this test has nothing to compare against and skips.
  if (expected.isEmpty()) {
    GTEST_SKIP() << "run by CTest with a locale set";
  }
  // Built without a locale, so the language comes from the environment CTest set.
  const Translations translations;
  const Windows windows;
  if (expected == QLatin1String("de")) {
    expect_german(seen_in(*windows.windows));
  } else {
    expect_english(seen_in(*windows.windows));
  }
}

}  // namespace
}  // namespace pelmora::testing
