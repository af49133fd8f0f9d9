// The main window's link box, the example line, the option lists' entries, the maker's
// buttons and the list commands' enabled state.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

#include "download/output_formats.h"
#include "list/enable_buttons.h"
#include "list/link_recognition.h"
#include "list/server_names.h"
#include "main/desktop_actions.h"
#include "main/format_captions.h"
#include "main/item_list_model.h"
#include "main/main_form.h"
#include "main/window_style.h"

namespace pelmora {
namespace {

// The maker's pages that the right-hand buttons open.
constexpr char kHomePage[] = "https://www.brevando.com/pelmora-video-downloader/";
constexpr char kUpdatePage[] = "https://www.brevando.com/pelmora-video-downloader/update.html";
constexpr char kSupportAddress[] = "mailto:support@brevando.com";
constexpr char kHelpPage[] = "https://www.brevando.com/pelmora-video-downloader/faq.html";

// A clipboard text is taken as a link only when it is shorter than this.
constexpr qsizetype kLongestLink = 254;

}  // namespace

bool T_mainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MainListView && event->type() == QEvent::KeyPress &&
      list_key(*static_cast<QKeyEvent*>(event))) {
    return true;
  }
  if (watched == MainListView && event->type() == QEvent::Resize) {
    fit_video_column();
  }
  if (watched == LinkAdvLUEdit && event->type() == QEvent::FocusIn) {
    // Focus that comes back with the window's activation or after a pop-up closes
    // does not enter the box anew; the box keeps a link typed, pasted or written back
    // by Add.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      LinkAdvLUEditEnter();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void T_mainForm::fit_video_column() {
  MainListView->setColumnWidth(ItemListModel::kVideo,
                               kVideoColumnWidth + std::max(0, MainListView->width() - kListWidth));
}

void T_mainForm::LinkAdvLUEditEnter() {
  LinkAdvLUEdit->clear();
  QPalette palette = LinkAdvLUEdit->palette();
  palette.setColor(QPalette::Text, window_colours().field_text);
  LinkAdvLUEdit->setPalette(palette);
}

void T_mainForm::paste_link() {
  const QString text = QGuiApplication::clipboard()->text();
  // Secure addresses are taken as plain ones are: every page of the site is https.
  if (!text.isEmpty() && text.size() <= kLongestLink &&
      (text.startsWith(QStringLiteral("http://"), Qt::CaseSensitive) ||
       text.startsWith(QStringLiteral("https://"), Qt::CaseSensitive))) {
    LinkAdvLUEdit->setText(text);
  }
}

void T_mainForm::fill_download_list() {
  DownloadAdvComboBox->clear();
  for (const std::string& caption : download_from_captions()) {
    // "Auto" is the one caption that is a word; the others name sites.
    DownloadAdvComboBox->addItem(caption == server_names[0] ? tr("Auto")
                                                            : QString::fromStdString(caption));
  }
}

void T_mainForm::fill_format_list() {
  AviAdvComboBox->clear();
  for (std::size_t format = 0; format < kOutputFormats.size(); ++format) {
    AviAdvComboBox->addItem(format_caption(static_cast<std::int32_t>(format)));
  }
}

void T_mainForm::DownloadAdvComboBoxChange() {
  ExampleMemo->setText(
      QString::fromUtf8(kExampleAddress.data(), static_cast<qsizetype>(kExampleAddress.size())));
  ExampleMemo->setCursorPosition(0);
}

void T_mainForm::open_page(const QString& address) {
  const QUrl page(address);
  open_with_desktop(page, nothing_opened_report(page));
}

void T_mainForm::HomepageAdvToolButtonClick() {
  open_page(QString::fromLatin1(kHomePage));
}

void T_mainForm::UpdateAdvToolButtonClick() {
  open_page(QString::fromLatin1(kUpdatePage));
}

void T_mainForm::SupportAdvToolButtonClick() {
  open_page(QString::fromLatin1(kSupportAddress));
}

void T_mainForm::HelpAdvToolButtonClick() {
  open_page(QString::fromLatin1(kHelpPage));
}

void T_mainForm::enable_buttons() {
  ButtonStates states = pelmora::enable_buttons(selected_item());
  if (grab_running_) {
    // The running grab fills the list's last element; Remove would move it and Start
    // is held back with the other list changes until the grab has ended.
    states.start = false;
    states.remove = false;
  }
  const std::pair<QToolButton*, bool> buttons[] = {{StartAdvToolButton, states.start},
                                                   {StopAdvToolButton, states.stop},
                                                   {RemoveAdvToolButton, states.remove},
                                                   {PlayAdvToolButton, states.play},
                                                   {OpenAdvToolButton, states.browse}};
  for (const auto& [button, enabled] : buttons) {
    button->setEnabled(enabled);
  }
  // Each pop-up entry follows its button; "Video Info" keeps its state.
  StartDownloadItem->setEnabled(states.start);
  StopDownloadItem->setEnabled(states.stop);
  RemoveEntryItem->setEnabled(states.remove);
  PlayVideoItem->setEnabled(states.play);
  OpenVideoItem->setEnabled(states.browse);

  bool any_to_start = false;
  bool any_running = false;
  bool any_failed = false;
  for (const ItemView& view : session_->items()) {
    const bool startable = pelmora::enable_buttons(view.item).start;
    any_to_start = any_to_start || startable;
    any_running = any_running || view.item.status() == kStatusDownloading;
    any_failed = any_failed || (startable && view.item.state == ItemState::kFailed);
  }
  StartAllItem->setEnabled(any_to_start && !grab_running_);
  StopAllItem->setEnabled(any_running || grab_running_);
  RetryFailedItem->setEnabled(any_failed && !grab_running_);
}

}  // namespace pelmora
