// The main window: the link box with its Add button, the option controls, the list
// commands above the download list, and the maker's buttons. It shows the download
// session's list in its own model and hands the user's commands to the session; it
// loads the stored settings into the controls at every activation, and stores every
// option change at once. Links also arrive by drag and drop, from the clipboard and
// from programs started later (one window per user); ended downloads are announced on
// the desktop, running ones keep the computer awake and show on the task bar, and when
// all have ended the program quits or the computer sleeps or powers off if the user
// chose so; the list is kept between runs when the user asks for it. Two limits say
// how many downloads run at once and how fast they may go together.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "main/kept_list.h"
#include "main/window_message_sink.h"
#include "session/add_front_end.h"
#include "session/download_session.h"
#include "settings/setting_keys.h"
#include "util/network_settings.h"

class QAction;
class QCheckBox;
class QKeyEvent;
class QComboBox;
class QFrame;
class QLineEdit;
class QLabel;
class QMenu;
class QSpinBox;
class QTableView;
class QToolButton;
class QUrl;

namespace pelmora {

class AllEndedAction;
class DesktopNotifier;
class DesktopSettings;
class DirectoryEdit;
class ItemListModel;
class LauncherEntry;
class RowUpdateBridge;
class SecretStore;
class SettingBinder;
class SettingsStore;
class SingleInstance;
class SleepInhibitor;
class T_InfoForm;
class T_proxyForm;
class T_waitForm;
class TransferLimits;

// The product name and version that make the window's caption.
inline constexpr char kProductName[] = "Pelmora Video Downloader";
inline constexpr char kProductVersion[] = PELMORA_VERSION;
// The number that stands for "no language stored".
inline constexpr std::int32_t kNoLanguage = setting::kLanguage.fallback;

class T_mainForm : public QWidget, private AddFrontEnd {
  Q_OBJECT

 public:
  explicit T_mainForm(const SettingsStore& store, QWidget* parent = nullptr);
  ~T_mainForm() override;

  // Hands over the windows created after this one; the proxy window then gives the
  // proxy of every grab and download started afterwards.
  void attach(T_proxyForm* proxy_form, T_waitForm* wait_form, T_InfoForm* info_form);

  // Loads the stored settings into the controls; runs at every activation.
  void FormActivate();
  // Enables the list commands, buttons and pop-up entries, for the selected row.
  void enable_buttons();
  // The proxy for a worker's new HTTP client: the proxy window's current values.
  ProxySettings set_proxy() const;
  // The network settings that a grab or a download started now uses: the
  // environment's, read once when the window was made, with set_proxy()'s proxy.
  NetworkSettings network_settings() const;

  // Lists items that come from outside the Add command (a list kept from an earlier
  // run), when they pass the checks of a live item, and shows their rows.
  void list_items(std::vector<ItemView> items);
  // The selected row, or -1.
  int selected_row() const;

  void LinkAdvLUEditEnter();
  void paste_link();
  void DownloadAdvComboBoxChange();
  void HomepageAdvToolButtonClick();
  void UpdateAdvToolButtonClick();
  void SupportAdvToolButtonClick();
  void HelpAdvToolButtonClick();
  void ExitAdvToolButtonClick();
  // The Add command, from the Add button and the Enter key in the link box.
  void AddAdvToolButtonClick();

  // The list commands on the selected row, from their buttons and pop-up entries.
  void StartAdvToolButtonClick();
  void StopAdvToolButtonClick();
  void RemoveAdvToolButtonClick();
  void PlayAdvToolButtonClick();
  void OpenAdvToolButtonClick();
  void OpenLabelClick();
  void VideoInfoItemClick();
  // Enter or a double click on a row: plays a finished item, starts a ready one.
  void MainListViewDblClick();
  // A link dropped on the window or pasted into the list: it replaces the link box's
  // text, and the Add command runs for it as soon as the drop has ended.
  void add_link(const QString& link);
  // Links handed over by another program of the user: each runs through the Add
  // command in turn, as if typed into the link box, after the Add command that runs.
  void add_links(const QStringList& links);
  // Takes the links that later programs hand over, and comes to the front for them.
  void take_links_from(SingleInstance& instance);
  // Shows the window, not minimised, above the others.
  void come_to_front();

  // The commands on every row, from their pop-up entries and keys: Start on every row
  // that offers it, Stop on every running one (and the page grab), and Start on every
  // failed one, which resumes its file.
  void StartAllItemClick();
  void StopAllItemClick();
  void RetryFailedItemClick();

  // Replaces the error box, for tests that record the texts instead of showing them.
  void set_error_box(WindowMessageSink::Box box) { messages_->set_box(std::move(box)); }
  // Asks the grabs and the downloads to end and waits until they have, for no more
  // than the time given; no later call waits past the end of the first call's time.
  void stop_workers(std::chrono::milliseconds at_most);
  // Shows the session's pending changes in the list now.
  void show_changes();
  // How long closing the window and the Exit button wait for the workers at most.
  static constexpr std::chrono::milliseconds kCloseWait{5000};
  static constexpr std::chrono::milliseconds kExitWait{1000};

  // The download session the window shows: the list, its grabs and its downloads.
  DownloadSession& session() { return *session_; }
  ItemListModel* list_model() const { return model_; }
  DesktopSettings& desktop_settings() { return *desktop_settings_; }
  DesktopNotifier& notifier() { return *notifier_; }
  SleepInhibitor& sleep_inhibitor() { return *sleep_inhibitor_; }
  LauncherEntry& launcher_entry() { return *launcher_entry_; }
  AllEndedAction& all_ended_action() { return *all_ended_; }

  // The user's Documents folder, fetched again at every activation: the default save
  // folder.
  const QString& documents_folder() const { return documents_folder_; }
  // The number read from "language" by the last load; kNoLanguage when none.
  std::int32_t language_id() const { return language_id_; }

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Width of the Video column when the window is built and after every settings load,
  // at the list's width of the window's default size.
  static constexpr int kVideoColumnWidth = 335;
  static constexpr int kListWidth = 488;

  void set_language(std::int32_t n);
  // The selected row's item as the session has it now; empty when no row is selected.
  std::optional<ItemView> selected_item() const;
  // The key of the selected row's item, or 0.
  ItemKey selected_key() const;
  // Selects the item's row and gives the list the focus.
  void select_item(ItemKey key);
  // While a page grab runs, the controls that would change the list are disabled, the
  // proxy window's with them.
  void disable_all();
  void enable_all();
  void set_list_controls_enabled(bool enabled);
  // The Video column takes whatever width the list has beyond its default width.
  void fit_video_column();

  void build_top_panel();
  void build_second_panel();
  void build_bottom_panel();
  void build_right_panel();
  void FormCreate();
  void fill_download_list();
  void fill_format_list();
  // Binds the option controls to their stored values, in the order the load reads them.
  void bind_options();
  // Shows a load error once; the activation that follows the error box would raise
  // it again and again otherwise.
  void report_load_error(const QString& text);
  void open_page(const QString& address);
  // The Add command's hooks: the grab is waited for with the wait dialog up and the
  // controls that would change the list disabled, processing events until grab_done.
  void wait_for_grab(const PageGrab& grab) override;
  AddChoices choices() override;
  void row_added(ItemKey key) override;
  // What tells the user that the desktop opened nothing for the file, folder, page or
  // mail address; it may run after the window has gone, and then does nothing.
  std::function<void()> nothing_opened_report(const QUrl& address);
  // The keys of the list: Delete removes, Enter opens the row, the paste key adds the
  // clipboard's link. True when the key was taken.
  bool list_key(const QKeyEvent& key);
  // Ties the window to the desktop: links dropped on it, Ctrl+Q, notifications of
  // ended downloads, the sleep inhibitor and the task bar entry while downloads run,
  // the rows' transfer figures, and the stored desktop options and geometry
  // (default_size: the client size of a first start).
  void join_desktop(QSize default_size);
  // A download ended: a desktop notification says so, unless they are turned off.
  void announce_end(ItemKey key, ItemState state);
  // Tells the sleep inhibitor and the task bar what runs now; a running download
  // cancels the notice before the computer sleeps or powers off.
  void show_activity();
  // A run ended in this state: when it ended by itself (finished or failed) and no
  // download is queued, running or converting, nor is an Add going on, all downloads
  // have ended and the user's "When all downloads end" choice is carried out. A Stop,
  // Stop all included, is the user's own doing: the user is there and decides.
  void act_when_all_ended(ItemState state);
  // Runs the Add command for the next handed-over link, unless an Add runs.
  void add_next_link();
  // Starts every row whose item passes the test, in list order.
  void start_every(bool (*wanted)(const TItem& item));
  // Refills the info dialog while it shows a downloading item.
  void refresh_video_info();
  // Saves the listed items, when the user keeps the list; runs whenever the list or a
  // state changes, and tells the user once when it fails.
  void save_kept_list();
  // Tells the user once why the kept list could not be saved or deleted.
  void report_keep_error(const QString& text);

  QFrame* AdvPanel1;
  QFrame* TopAdvPanel;
  QFrame* SecondAdvPanel;
  QFrame* BottomAdvPanel;
  QFrame* RightAdvPanel;
  QCheckBox* AutoCheckBox;
  QLineEdit* LinkAdvLUEdit;
  QToolButton* AddAdvToolButton;
  QLineEdit* ExampleMemo;
  DirectoryEdit* SaveAdvDirectoryEdit;
  QComboBox* DownloadAdvComboBox;
  QComboBox* AviAdvComboBox;
  QCheckBox* HQCheckBox;
  QCheckBox* NotifyCheckBox;
  QCheckBox* KeepAwakeCheckBox;
  QCheckBox* FileTagsCheckBox;
  QComboBox* WhenAllEndedComboBox;
  QCheckBox* KeepListCheckBox;
  QSpinBox* ParallelSpinBox;
  QComboBox* SpeedLimitComboBox;
  QLabel* StatusLabel;
  QToolButton* StartAdvToolButton;
  QToolButton* StopAdvToolButton;
  QToolButton* RemoveAdvToolButton;
  QToolButton* PlayAdvToolButton;
  QToolButton* OpenAdvToolButton;
  QTableView* MainListView;
  QToolButton* HomepageAdvToolButton;
  QToolButton* UpdateAdvToolButton;
  QToolButton* SupportAdvToolButton;
  QToolButton* HelpAdvToolButton;
  QToolButton* ExitAdvToolButton;
  QToolButton* ProxyAdvToolButton;

  QMenu* AdvPopupMenu;
  QAction* StartDownloadItem;
  QAction* StopDownloadItem;
  QAction* VideoInfoItem;
  QAction* RemoveEntryItem;
  QAction* PlayVideoItem;
  QAction* OpenVideoItem;
  QAction* StartAllItem;
  QAction* StopAllItem;
  QAction* RetryFailedItem;

  const SettingsStore& store_;
  // The options of the settings key, bound to their controls.
  SettingBinder* options_;
  const NetworkSettings environment_network_;
  // Shared with the workers, which may outlive the window.
  std::shared_ptr<WindowMessageSink> messages_;
  std::unique_ptr<DownloadSession> session_;
  ItemListModel* model_;
  RowUpdateBridge* bridge_;
  DesktopSettings* desktop_settings_;
  DesktopNotifier* notifier_;
  TransferLimits* transfer_limits_;
  SleepInhibitor* sleep_inhibitor_;
  LauncherEntry* launcher_entry_;
  AllEndedAction* all_ended_;
  // The item the info dialog shows.
  std::optional<ItemKey> info_key_;
  T_proxyForm* _proxyForm = nullptr;
  T_waitForm* _waitForm = nullptr;
  T_InfoForm* _InfoForm = nullptr;
  QString documents_folder_;
  std::int32_t language_id_ = 0;
  QString last_load_error_;
  KeptList kept_list_;
  QString last_keep_error_;
  bool grab_running_ = false;
  // Set while the Add command runs, error boxes included.
  bool add_running_ = false;
  // Whether a load of the stored settings into the controls ran once.
  bool loaded_ = false;
  // Handed-over links that wait for their Add command, in order.
  QStringList waiting_links_;
  // When the workers' time to end runs out; set by the first stop_workers.
  std::optional<std::chrono::steady_clock::time_point> workers_deadline_;
};

}  // namespace pelmora
