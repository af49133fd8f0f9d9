/*
 * Builds the main window and ties it to the download session. The window holds a scroll area
 * around one outer panel, with four panels of controls placed at fixed positions and anchored to
 * window edges, a table view over ItemListModel and a popup menu whose entries share handlers with
 * the buttons. The constructor creates the session and the helpers around it; the RowUpdateBridge
 * carries session events into model rows, and its states_changed signal drives enable_buttons and
 * save_kept_list. The panels are built first, FormCreate then fills and binds them, and only then
 * is the kept list restored. Close and Exit stop the workers and leave the event loop; the
 * destructor saves the kept list once the workers have ended.
 */
#include "main/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDBusConnection>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "main/accessible_drop_down.h"
#include "main/anchors.h"
#include "main/desktop_notifier.h"
#include "main/desktop_settings.h"
#include "main/directory_edit.h"
#include "main/error_box.h"
#include "main/glyphs.h"
#include "main/info_form.h"
#include "main/item_list_model.h"
#include "main/launcher_entry.h"
#include "main/progress_announcer.h"
#include "main/proxy_form.h"
#include "main/row_update_bridge.h"
#include "main/setting_binder.h"
#include "main/sleep_inhibitor.h"
#include "main/transfer_limits.h"
#include "main/wait_form.h"
#include "main/when_all_ended.h"
#include "main/window_style.h"
#include "sys/user_folders.h"

namespace pelmora {
namespace {

// The default client size; the outer panel starts at this size and every panel's fixed geometry is
// laid out within it.
constexpr int kClientWidth = 613;
constexpr int kClientHeight = 557;
// The list gives up height down to this, where the right-hand buttons still fit;
// a smaller window scrolls its content.
constexpr int kContentMinimumHeight = 429;
// A window this small still shows its caption and scroll bars.
constexpr QSize kSmallestWindow(240, 160);
// The width of the Size and Progress columns.
constexpr int kNarrowColumnWidth = 70;
// Command buttons are square: this is both their width and their height.
constexpr int kCommandButtonSize = 55;

// Builds a square command button with its glyph above the caption; place() gives it its object
// name and geometry.
QToolButton* make_tool_button(QWidget* parent, const char* name, QPoint at, const QString& caption,
                              const QString& hint, Glyph glyph) {
  auto* button = new QToolButton(parent);
  place(button, name, QRect(at, QSize(kCommandButtonSize, kCommandButtonSize)));
  button->setText(caption);
  button->setToolTip(hint);
  button->setIcon(glyph_icon(glyph));
  button->setIconSize(QSize(30, 30));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setFont(tahoma());
  // Normal, hover and pressed share the colour; a frame shows where the pointer is.
  const WindowColours colours = window_colours();
  // The five arg() values fill %1 to %5 in order: panel, button border, pressed, disabled and text
  // colour; %1 serves as both background and border, so the resting frame is invisible.
  button->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border: 1px solid %1;"
                                       " border-radius: 4px; color: %5; }"
                                       "QToolButton:hover { border-color: %2; }"
                                       "QToolButton:pressed { border-color: %3; }"
                                       "QToolButton:focus { border: 1px dashed %5; }"
                                       "QToolButton:disabled { color: %4; }")
                            .arg(colours.panel.name(), colours.button_border.name(),
                                 colours.button_pressed.name(), colours.button_disabled.name(),
                                 colours.text.name()));
  return button;
}

QLabel* make_picture(QWidget* parent, QPoint at, Glyph glyph) {
  // The pixmap is rendered at the label's own 20 pixels, so it is not scaled.
  auto* picture = new QLabel(parent);
  picture->setGeometry(QRect(at, QSize(20, 20)));
  picture->setPixmap(glyph_pixmap(glyph, 20));
  return picture;
}

QLabel* make_bold_label(QWidget* parent, const char* name, QPoint at, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = tahoma(8, true);
  // Bold 8 pt, the label font (Tahoma, or the sans-serif that stands in for it) runs
  // wider than the layout allows; a smaller size and tighter spacing keep the label
  // clear of the control beside it.
  font.setPointSizeF(7.5);
  font.setLetterSpacing(QFont::PercentageSpacing, 96);
  label->setFont(font);
  label->move(at);
  // Sized after the font is set, so the label's width fits the smaller, tighter text.
  label->adjustSize();
  return label;
}

// The drop-downs are not editable here, and show up to 20 entries before their list scrolls.
QComboBox* make_drop_down(QWidget* parent, const char* name, QRect geometry) {
  auto* box = new QComboBox(parent);
  place(box, name, geometry);
  box->setEditable(false);
  box->setFont(tahoma());
  box->setMaxVisibleItems(20);
  return box;
}

QLabel* make_plain_label(QWidget* parent, const char* name, QPoint at, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(tahoma());
  label->move(at);
  label->adjustSize();
  return label;
}

QCheckBox* make_check_box(QWidget* parent, const char* name, QRect geometry, const QString& text) {
  auto* box = new QCheckBox(text, parent);
  place(box, name, geometry);
  box->setFont(tahoma());
  return box;
}

// The object name lets the entry be found by name, as the widgets are.
QAction* add_menu_entry(QMenu* menu, const char* name, const QString& caption) {
  QAction* entry = menu->addAction(caption);
  entry->setObjectName(QString::fromLatin1(name));
  return entry;
}

}  // namespace

// kept_list_ gets a callback rather than a value, so every save or restore reads the keep-list
// setting as it stands at that moment. The bridge likewise asks the session for its decimal
// separator each time it needs one.
T_mainForm::T_mainForm(const SettingsStore& store, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      store_(store),
      options_(new SettingBinder(store, SettingBinder::Load::kAsChange, this)),
      environment_network_(network_settings_from_environment()),
      messages_(std::make_shared<WindowMessageSink>(this)),
      session_(std::make_unique<DownloadSession>(
          DownloadSession::Setup{
              environment_network_, DownloadSession::default_partials_folder(), {}, {}, {}, {}},
          messages_)),
      model_(new ItemListModel(this)),
      bridge_(new RowUpdateBridge(
          *model_, [this] { return session_->decimal_separator(); }, 150, this)),
      desktop_settings_(new DesktopSettings(store, this)),
      notifier_(new DesktopNotifier(QDBusConnection::sessionBus(), this)),
      transfer_limits_(new TransferLimits(store, *session_, this)),
      sleep_inhibitor_(new SleepInhibitor(this)),
      launcher_entry_(new LauncherEntry(QDBusConnection::sessionBus(), this)),
      all_ended_(new AllEndedAction(this, [this] { ExitAdvToolButtonClick(); })),
      kept_list_(KeptListFile::path_in(QString::fromStdString(data_folder())), *session_,
                 [this] { return desktop_settings_->keep_list_enabled(); }) {
  install_accessible_drop_downs();
  setObjectName(QStringLiteral("_mainForm"));
  setMinimumSize(kSmallestWindow);
  setWindowIcon(glyph_icon(Glyph::Program));
  setFont(tahoma());
  const WindowColours colours = window_colours();
  paint_background(this, colours.panel);

  // The panels keep the layout of the default size and grow with the window; below
  // their smallest size the content scrolls.
  AdvPanel1 = make_panel(nullptr, "AdvPanel1", QRect(0, 0, kClientWidth, kClientHeight),
                         colours.panel, colours.outer_border);
  build_top_panel();
  build_second_panel();
  build_bottom_panel();
  build_right_panel();
  // Wider or taller windows stretch the panel; below this size the scroll area shows scroll bars
  // instead of shrinking it.
  AdvPanel1->setMinimumSize(kClientWidth, kContentMinimumHeight);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("MainScrollArea"));
  scroll->setFrameShape(QFrame::NoFrame);
  // Tab goes from control to control; the scroll area itself is no stop on the way.
  scroll->setFocusPolicy(Qt::NoFocus);
  // Lets the panel follow the viewport's size above its minimum, so the anchors can move the
  // controls.
  scroll->setWidgetResizable(true);
  scroll->setWidget(AdvPanel1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  // Tab reads the top row from the left: keep awake, then autostart, then the link box.
  // Set once the panels sit in the window, whose focus chain they join.
  setTabOrder(KeepAwakeCheckBox, AutoCheckBox);

  // The session now reports to the bridge; the destructor detaches it again once the workers have
  // stopped.
  session_->set_events(bridge_);
  // Both slots hang on the same signal and Qt calls them in the order connected: the buttons are
  // updated first, then the list is saved.
  connect(bridge_, &RowUpdateBridge::states_changed, this, &T_mainForm::enable_buttons);
  connect(bridge_, &RowUpdateBridge::states_changed, this, &T_mainForm::save_kept_list);
  // Runs after the panels exist, since it fills and binds their controls.
  FormCreate();
  join_desktop(QSize(kClientWidth, kClientHeight));
  // Restored only once the bridge listens and the options are bound, so the restored items reach
  // the model as rows; show_changes() flushes them at once.
  kept_list_.restore();
  show_changes();
}

T_mainForm::~T_mainForm() {
  // Stops the workers before the save, so no download changes the list while it is written.
  stop_workers(kCloseWait);
  // The downloads have ended now, so the list keeps them as they stand. No box can
  // show any more while the program ends; the reason goes to the error output.
  if (const QString error = kept_list_.save(); !error.isEmpty()) {
    qWarning("%s", qUtf8Printable(error));
  }
  // Detached last, so the session no longer reports to the bridge, which Qt deletes with the
  // window's other children after this body.
  session_->set_events(nullptr);
}

void T_mainForm::build_top_panel() {
  const WindowColours colours = window_colours();
  // The top panel holds the autostart and keep-awake boxes, the link box with its Add button and
  // the example line.
  TopAdvPanel = make_panel(AdvPanel1, "TopAdvPanel", QRect(9, 8, 510, 75), colours.panel,
                           colours.panel_border);

  TopAdvPanel->setAccessibleName(tr("Video address"));
  AutoCheckBox = make_check_box(TopAdvPanel, "AutoCheckBox", QRect(347, 10, 160, 17),
                                tr("E&nable autostart downloads"));
  AutoCheckBox->setAccessibleDescription(
      tr("Starts the download of each video as soon as it is listed"));
  // Beside autostart: both say how downloads run.
  KeepAwakeCheckBox = make_check_box(TopAdvPanel, "KeepAwakeCheckBox", QRect(36, 10, 290, 17),
                                     tr("Keep the co&mputer awake while downloading"));
  make_picture(TopAdvPanel, QPoint(10, 28), Glyph::Link);

  // The hint is the box's real text, drawn in the hint colour; the window's event filter sees the
  // box's events.
  LinkAdvLUEdit = new QLineEdit(tr("  Copy web page address (URL) here"), TopAdvPanel);
  place(LinkAdvLUEdit, "LinkAdvLUEdit", QRect(36, 29, 350, 19));
  LinkAdvLUEdit->setFont(tahoma());
  QPalette link_palette = LinkAdvLUEdit->palette();
  link_palette.setColor(QPalette::Base, colours.field);
  link_palette.setColor(QPalette::Text, colours.hint);
  LinkAdvLUEdit->setPalette(link_palette);
  LinkAdvLUEdit->installEventFilter(this);
  LinkAdvLUEdit->setAccessibleName(tr("Video page address"));
  LinkAdvLUEdit->setAccessibleDescription(
      tr("The address of a Pelmora video page; Enter or Add lists its video"));
  // The box has no label to carry a mnemonic; Ctrl+L goes there, as in a web browser.
  auto* to_link = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
  connect(to_link, &QShortcut::activated, LinkAdvLUEdit,
          [this] { LinkAdvLUEdit->setFocus(Qt::ShortcutFocusReason); });

  AddAdvToolButton = new QToolButton(TopAdvPanel);
  place(AddAdvToolButton, "AddAdvToolButton", QRect(391, 29, 110, 19),
        QStringLiteral("QToolButton { background-color: %1; color: %5; border: 1px solid %2;"
                       " border-radius: 3px; }"
                       "QToolButton:hover { border-color: %3; }"
                       "QToolButton:focus { border: 1px dashed %5; }"
                       "QToolButton:pressed { background-color: %4; }")
            .arg(colours.field.name(), colours.button_border.name(), colours.outer_border.name(),
                 colours.field_pressed.name(), colours.field_text.name()));
  AddAdvToolButton->setText(tr("&Add"));
  AddAdvToolButton->setAccessibleDescription(tr("Lists the video of the page address above"));
  AddAdvToolButton->setFont(tahoma(8, true));

  auto* example_label = new QLabel(tr("Example:"), TopAdvPanel);
  place(example_label, "ExampleLabel", QRect(10, 50, 41, 17));
  example_label->setFont(tahoma(7));
  example_label->setStyleSheet(QStringLiteral("color: %1;").arg(colours.example.name()));

  ExampleMemo = new QLineEdit(TopAdvPanel);
  // A transparent border keeps the line's place when the focus draws it.
  place(ExampleMemo, "ExampleMemo", QRect(54, 50, 447, 15),
        QStringLiteral("QLineEdit { background-color: %1; color: %2; border: 1px solid %1; }"
                       "QLineEdit:focus { border: 1px dashed %2; }")
            .arg(colours.panel.name(), colours.example.name()));
  ExampleMemo->setAccessibleName(tr("Example address"));
  ExampleMemo->setReadOnly(true);
  ExampleMemo->setFrame(false);
  ExampleMemo->setFont(tahoma(7));

  // The panel, link box and example stretch with the window's width; the autostart box and Add
  // button keep their distance to the right edge.
  anchor(TopAdvPanel, Qt::LeftEdge | Qt::RightEdge);
  anchor(AutoCheckBox, Qt::RightEdge);
  anchor(LinkAdvLUEdit, Qt::LeftEdge | Qt::RightEdge);
  anchor(AddAdvToolButton, Qt::RightEdge);
  anchor(ExampleMemo, Qt::LeftEdge | Qt::RightEdge);

  connect(AddAdvToolButton, &QToolButton::clicked, this, &T_mainForm::AddAdvToolButtonClick);
  // Enter in the link box does the same as Add.
  connect(LinkAdvLUEdit, &QLineEdit::returnPressed, this, &T_mainForm::AddAdvToolButtonClick);
}

void T_mainForm::build_second_panel() {
  const WindowColours colours = window_colours();
  SecondAdvPanel = make_panel(AdvPanel1, "SecondAdvPanel", QRect(8, 89, 510, 106), colours.panel,
                              colours.panel_border);

  make_picture(SecondAdvPanel, QPoint(10, 11), Glyph::SaveFolder);
  QLabel* save_label =
      make_bold_label(SecondAdvPanel, "SaveLabel", QPoint(32, 14), tr("Sa&ve To:"));
  // The "Sa&ve To:" label's mnemonic moves the focus to the folder edit through this buddy.
  SaveAdvDirectoryEdit = new DirectoryEdit(SecondAdvPanel);
  place(SaveAdvDirectoryEdit, "SaveAdvDirectoryEdit", QRect(90, 12, 411, 19));
  SaveAdvDirectoryEdit->setFont(tahoma());
  SaveAdvDirectoryEdit->set_accessible_names(tr("Save to folder"), tr("Choose the save folder"));
  save_label->setBuddy(SaveAdvDirectoryEdit);

  make_picture(SecondAdvPanel, QPoint(10, 39), Glyph::DownloadFrom);
  QLabel* download_label =
      make_bold_label(SecondAdvPanel, "DownloadLabel", QPoint(32, 42), tr("&Download From:"));
  DownloadAdvComboBox =
      make_drop_down(SecondAdvPanel, "DownloadAdvComboBox", QRect(112, 37, 128, 21));
  download_label->setBuddy(DownloadAdvComboBox);
  DownloadAdvComboBox->setAccessibleName(tr("Download from"));
  DownloadAdvComboBox->setAccessibleDescription(
      tr("The video site; a link is recognised by its own address"));

  make_picture(SecondAdvPanel, QPoint(246, 38), Glyph::SaveAs);
  QLabel* save_as_label =
      make_bold_label(SecondAdvPanel, "SaveAsLabel", QPoint(267, 42), tr("Sav&e As:"));
  AviAdvComboBox = make_drop_down(SecondAdvPanel, "AviAdvComboBox", QRect(325, 37, 176, 21));
  save_as_label->setBuddy(AviAdvComboBox);
  AviAdvComboBox->setAccessibleName(tr("Save as"));
  AviAdvComboBox->setAccessibleDescription(
      tr("The output format of the videos listed from now on"));

  SecondAdvPanel->setAccessibleName(tr("Options"));
  HQCheckBox = make_check_box(SecondAdvPanel, "HQCheckBox", QRect(10, 64, 200, 17),
                              tr("Download in high ( or HD ) &quality  "));
  HQCheckBox->setAccessibleName(tr("Download in high or HD quality"));
  // The caption stands left of the box.
  HQCheckBox->setLayoutDirection(Qt::RightToLeft);
  NotifyCheckBox = make_check_box(SecondAdvPanel, "NotifyCheckBox", QRect(325, 64, 176, 17),
                                  tr("Noti&fy when downloads end"));
  NotifyCheckBox->setAccessibleDescription(
      tr("A desktop notification tells when a download finishes or fails"));
  // Under the output format: it says what a conversion writes.
  FileTagsCheckBox = make_check_box(SecondAdvPanel, "FileTagsCheckBox", QRect(10, 84, 491, 17),
                                    tr("Write title and address into converted files"));
  FileTagsCheckBox->setAccessibleDescription(
      tr("A converted file carries the video's title, its page address and the date"));

  anchor(SecondAdvPanel, Qt::LeftEdge | Qt::RightEdge);
  anchor(SaveAdvDirectoryEdit, Qt::LeftEdge | Qt::RightEdge);

  // Connected before FormCreate fills the list; the first entry added to the empty list becomes
  // current and runs DownloadAdvComboBoxChange then.
  connect(DownloadAdvComboBox, &QComboBox::currentIndexChanged, this,
          &T_mainForm::DownloadAdvComboBoxChange);
}

void T_mainForm::build_bottom_panel() {
  const WindowColours colours = window_colours();
  BottomAdvPanel = make_panel(AdvPanel1, "BottomAdvPanel", QRect(8, 201, 510, 348), colours.panel,
                              colours.panel_border);

  StartAdvToolButton = make_tool_button(BottomAdvPanel, "StartAdvToolButton", QPoint(10, 10),
                                        tr("&Start"), tr("Start Download"), Glyph::Start);
  StopAdvToolButton = make_tool_button(BottomAdvPanel, "StopAdvToolButton", QPoint(69, 10),
                                       tr("St&op"), tr("Stop Download"), Glyph::Stop);
  RemoveAdvToolButton = make_tool_button(BottomAdvPanel, "RemoveAdvToolButton", QPoint(128, 10),
                                         tr("&Remove"), tr("Remove Video"), Glyph::Remove);
  PlayAdvToolButton = make_tool_button(BottomAdvPanel, "PlayAdvToolButton", QPoint(385, 10),
                                       tr("&Play"), tr("Play Video"), Glyph::Play);
  OpenAdvToolButton = make_tool_button(BottomAdvPanel, "OpenAdvToolButton", QPoint(446, 10),
                                       tr("&Browse"), tr("Open Folder"), Glyph::Browse);
  // Only Start begins enabled; Stop, Remove, Play and Browse wait for a selected row.
  for (QToolButton* button :
       {StopAdvToolButton, RemoveAdvToolButton, PlayAdvToolButton, OpenAdvToolButton}) {
    button->setEnabled(false);
  }
  // Between the row commands and the list's own buttons: both say what happens to the
  // downloads as a whole.
  auto* when_label = new QLabel(tr("&When all downloads end:"), BottomAdvPanel);
  place(when_label, "WhenAllEndedLabel", QRect(192, 8, 185, 15));
  when_label->setFont(tahoma());
  WhenAllEndedComboBox =
      make_drop_down(BottomAdvPanel, "WhenAllEndedComboBox", QRect(192, 23, 185, 21));
  KeepListCheckBox = make_check_box(BottomAdvPanel, "KeepListCheckBox", QRect(192, 50, 185, 17),
                                    tr("&Keep the list between runs"));
  // The label's "&When" mnemonic gives focus to the drop-down beside it.
  when_label->setBuddy(WhenAllEndedComboBox);
  WhenAllEndedComboBox->setAccessibleName(tr("When all downloads end"));
  KeepListCheckBox->setAccessibleDescription(
      tr("The list comes back at the next start, unfinished downloads stopped"));

  MainListView = new QTableView(BottomAdvPanel);
  // kListWidth, like kVideoColumnWidth below, comes from the header.
  place(MainListView, "MainListView", QRect(13, 78, kListWidth, 232));
  BottomAdvPanel->setAccessibleName(tr("Downloads"));
  MainListView->setAccessibleName(tr("Download list"));
  MainListView->setAccessibleDescription(
      tr("The listed videos with their size and progress. Enter plays a finished "
         "video or starts a listed one, Delete removes it, Ctrl+I shows its Video "
         "Info, the menu key opens its commands"));
  // The status line under the list: the two limits, and what holds or went wrong.
  QLabel* parallel_label =
      make_plain_label(BottomAdvPanel, "ParallelLabel", QPoint(13, 318), tr("Downloads at on&ce:"));
  ParallelSpinBox = new QSpinBox(BottomAdvPanel);
  place(ParallelSpinBox, "ParallelSpinBox", QRect(113, 315, 72, 20));
  ParallelSpinBox->setFont(tahoma());
  parallel_label->setBuddy(ParallelSpinBox);
  ParallelSpinBox->setAccessibleName(tr("Downloads at once"));
  QLabel* speed_label =
      make_plain_label(BottomAdvPanel, "SpeedLimitLabel", QPoint(193, 318), tr("Speed l&imit:"));
  SpeedLimitComboBox =
      make_drop_down(BottomAdvPanel, "SpeedLimitComboBox", QRect(255, 315, 88, 20));
  speed_label->setBuddy(SpeedLimitComboBox);
  SpeedLimitComboBox->setAccessibleName(tr("Speed limit"));
  SpeedLimitComboBox->setToolTip(
      tr("Speed limit of all downloads together: choose one, or type bytes per "
         "second with K, M or G for KiB, MiB or GiB"));
  StatusLabel = new QLabel(BottomAdvPanel);
  place(StatusLabel, "StatusLabel", QRect(351, 317, 150, 16));
  StatusLabel->setFont(tahoma());
  StatusLabel->setTextFormat(Qt::PlainText);
  // Hidden at first; FormCreate hands it to the transfer limits, which decide what it shows.
  StatusLabel->hide();
  // The limit controls keep their distance to the bottom edge, so they stay under the list as it
  // grows.
  for (QWidget* limit :
       {static_cast<QWidget*>(parallel_label), static_cast<QWidget*>(ParallelSpinBox),
        static_cast<QWidget*>(speed_label), static_cast<QWidget*>(SpeedLimitComboBox)}) {
    anchor(limit, Qt::BottomEdge);
  }
  // Set before the selection model is connected below, since setModel() replaces the view's
  // selection model.
  MainListView->setModel(model_);
  MainListView->setFont(tahoma());
  MainListView->setShowGrid(true);
  MainListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  MainListView->setSelectionMode(QAbstractItemView::SingleSelection);
  MainListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MainListView->setWordWrap(false);
  // Tab moves on to the next control instead of through the list's cells.
  MainListView->setTabKeyNavigation(false);
  MainListView->installEventFilter(this);
  MainListView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  MainListView->verticalHeader()->hide();
  MainListView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows stay at the font's height plus 4 pixels: a 13-pixel font gives 17-pixel rows.
  MainListView->verticalHeader()->setDefaultSectionSize(MainListView->fontMetrics().height() + 4);
  QHeaderView* header = MainListView->horizontalHeader();
  // Unclickable headers give no sorting, so the row order stays the model's.
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setMinimumSectionSize(20);
  header->resizeSection(ItemListModel::kVideo, kVideoColumnWidth);
  header->resizeSection(ItemListModel::kSize, kNarrowColumnWidth);
  header->resizeSection(ItemListModel::kProgress, kNarrowColumnWidth);
  // Parented to the window, so it lives as long as the window without a pointer being kept.
  new ProgressAnnouncer(*MainListView, *model_, this);

  AdvPopupMenu = new QMenu(this);
  AdvPopupMenu->setObjectName(QStringLiteral("AdvPopupMenu"));
  AdvPopupMenu->setAccessibleName(tr("List commands"));
  StartDownloadItem = add_menu_entry(AdvPopupMenu, "StartDownloadItem", tr("&Start Download"));
  StopDownloadItem = add_menu_entry(AdvPopupMenu, "StopDownloadItem", tr("S&top Download"));
  VideoInfoItem = add_menu_entry(AdvPopupMenu, "VideoInfoItem", tr("Video &Info"));
  RemoveEntryItem = add_menu_entry(AdvPopupMenu, "RemoveEntryItem", tr("&Remove Entry"));
  PlayVideoItem = add_menu_entry(AdvPopupMenu, "PlayVideoItem", tr("&Play Video"));
  OpenVideoItem = add_menu_entry(AdvPopupMenu, "OpenVideoItem", tr("&Open Video"));
  // Video Info has no button; its key works in the whole window.
  VideoInfoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  // A shortcut fires only for an action in a widget that is shown; added to the window it works
  // while the menu is closed.
  addAction(VideoInfoItem);
  // The commands on every row need no selected row; their keys work anywhere in the
  // window, and the menu shows them.
  AdvPopupMenu->addSeparator();
  StartAllItem = add_menu_entry(AdvPopupMenu, "StartAllItem", tr("Start &all"));
  StopAllItem = add_menu_entry(AdvPopupMenu, "StopAllItem", tr("Stop a&ll"));
  RetryFailedItem = add_menu_entry(AdvPopupMenu, "RetryFailedItem", tr("Retry &failed"));
  // Each key is set and its action added to the window in the same loop, so the three keys work
  // anywhere in the window.
  const std::pair<QAction*, QKeySequence> keys[] = {
      {StartAllItem, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      {StopAllItem, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
      {RetryFailedItem, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)}};
  for (const auto& [entry, key] : keys) {
    entry->setShortcut(key);
    addAction(entry);
  }
  MainListView->setContextMenuPolicy(Qt::CustomContextMenu);
  // The request gives the point in viewport coordinates; it is mapped to the screen for popup().
  connect(MainListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    AdvPopupMenu->popup(MainListView->viewport()->mapToGlobal(at));
  });
  connect(MainListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &T_mainForm::enable_buttons);
  // A double click goes to MainListViewDblClick.
  connect(MainListView, &QAbstractItemView::doubleClicked, this, &T_mainForm::MainListViewDblClick);

  // The list panel and the list grow with the window on all four sides, the status label along the
  // bottom; Play and Browse keep to the right edge.
  anchor(BottomAdvPanel, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  anchor(PlayAdvToolButton, Qt::RightEdge);
  anchor(OpenAdvToolButton, Qt::RightEdge);
  anchor(MainListView, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  anchor(StatusLabel, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

  // The buttons and the menu entries share their handlers, so each command acts the same from
  // either.
  const std::pair<QToolButton*, void (T_mainForm::*)()> buttons[] = {
      {StartAdvToolButton, &T_mainForm::StartAdvToolButtonClick},
      {StopAdvToolButton, &T_mainForm::StopAdvToolButtonClick},
      {RemoveAdvToolButton, &T_mainForm::RemoveAdvToolButtonClick},
      {PlayAdvToolButton, &T_mainForm::PlayAdvToolButtonClick},
      {OpenAdvToolButton, &T_mainForm::OpenAdvToolButtonClick}};
  for (const auto& [button, handler] : buttons) {
    connect(button, &QToolButton::clicked, this, handler);
  }
  const std::pair<QAction*, void (T_mainForm::*)()> entries[] = {
      {StartDownloadItem, &T_mainForm::StartAdvToolButtonClick},
      {StopDownloadItem, &T_mainForm::StopAdvToolButtonClick},
      {VideoInfoItem, &T_mainForm::VideoInfoItemClick},
      {RemoveEntryItem, &T_mainForm::RemoveAdvToolButtonClick},
      {PlayVideoItem, &T_mainForm::PlayAdvToolButtonClick},
      {OpenVideoItem, &T_mainForm::OpenLabelClick},
      {StartAllItem, &T_mainForm::StartAllItemClick},
      {StopAllItem, &T_mainForm::StopAllItemClick},
      {RetryFailedItem, &T_mainForm::RetryFailedItemClick}};
  for (const auto& [entry, handler] : entries) {
    connect(entry, &QAction::triggered, this, handler);
  }
}

void T_mainForm::build_right_panel() {
  const WindowColours colours = window_colours();
  // The right panel runs the window's full height and keeps to its right edge.
  RightAdvPanel = make_panel(AdvPanel1, "RightAdvPanel", QRect(525, 8, 80, 541), colours.panel,
                             colours.panel_border);

  HomepageAdvToolButton = make_tool_button(RightAdvPanel, "HomepageAdvToolButton", QPoint(13, 13),
                                           tr("&Home"), tr("Home Page"), Glyph::Home);
  UpdateAdvToolButton = make_tool_button(RightAdvPanel, "UpdateAdvToolButton", QPoint(13, 77),
                                         tr("&Update"), tr("Update"), Glyph::Update);
  SupportAdvToolButton = make_tool_button(RightAdvPanel, "SupportAdvToolButton", QPoint(13, 140),
                                          tr("Suppor&t"), tr("Write to Support"), Glyph::Support);
  HelpAdvToolButton = make_tool_button(RightAdvPanel, "HelpAdvToolButton", QPoint(13, 204),
                                       tr("He&lp"), tr("Questions and Answers"), Glyph::Help);
  ExitAdvToolButton = make_tool_button(RightAdvPanel, "ExitAdvToolButton", QPoint(13, 265),
                                       tr("E&xit"), tr("Exit"), Glyph::Exit);
  ProxyAdvToolButton = make_tool_button(RightAdvPanel, "ProxyAdvToolButton", QPoint(13, 328),
                                        tr("Prox&y"), tr("Proxy Settings"), Glyph::Proxy);

  RightAdvPanel->setAccessibleName(tr("Program"));
  anchor(RightAdvPanel, Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge);

  connect(HomepageAdvToolButton, &QToolButton::clicked, this,
          &T_mainForm::HomepageAdvToolButtonClick);
  connect(UpdateAdvToolButton, &QToolButton::clicked, this, &T_mainForm::UpdateAdvToolButtonClick);
  connect(SupportAdvToolButton, &QToolButton::clicked, this,
          &T_mainForm::SupportAdvToolButtonClick);
  connect(HelpAdvToolButton, &QToolButton::clicked, this, &T_mainForm::HelpAdvToolButtonClick);
  connect(ExitAdvToolButton, &QToolButton::clicked, this, &T_mainForm::ExitAdvToolButtonClick);
  // The proxy window is known only after attach(); until then a click does nothing.
  connect(ProxyAdvToolButton, &QToolButton::clicked, this, [this] {
    if (_proxyForm != nullptr) {
      _proxyForm->show();
      _proxyForm->raise();
      _proxyForm->activateWindow();
    }
  });
}

void T_mainForm::FormCreate() {
  // Starts from an empty list; rows arrive later from the session through the bridge.
  model_->clear_rows();
  // Each time the program becomes the active application, paste_link() runs.
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) {
              paste_link();
            }
          });
  // Filled before the first entry is chosen, so index 0 names a real entry.
  fill_download_list();
  DownloadAdvComboBox->setCurrentIndex(0);
  fill_format_list();
  AviAdvComboBox->setCurrentIndex(0);
  bind_options();
  // The limits get their controls only after the options are bound.
  transfer_limits_->bind(ParallelSpinBox, SpeedLimitComboBox, StatusLabel);
  // The typed limit's field is a control of its own to a screen reader.
  SpeedLimitComboBox->lineEdit()->setAccessibleName(SpeedLimitComboBox->accessibleName());
}

// The wait and info forms are used at once and must not be null; the proxy form may be, and the
// code that uses it checks.
void T_mainForm::attach(T_proxyForm* proxy_form, T_waitForm* wait_form, T_InfoForm* info_form) {
  _proxyForm = proxy_form;
  _waitForm = wait_form;
  _InfoForm = info_form;
  _waitForm->attach(AdvPanel1);
  _InfoForm->attach(this, AdvPanel1);
}

ProxySettings T_mainForm::set_proxy() const {
  // Without a proxy window the proxy is the default ProxySettings.
  return _proxyForm != nullptr ? _proxyForm->current_settings() : ProxySettings{};
}

NetworkSettings T_mainForm::network_settings() const {
  // Starts from the settings read from the environment, and replaces only the proxy.
  NetworkSettings network = environment_network_;
  network.proxy = set_proxy();
  return network;
}

void T_mainForm::list_items(std::vector<ItemView> items) {
  // Hands the items to the session, then flushes the bridge so their rows exist before the buttons
  // are updated.
  session_->restore(std::move(items));
  show_changes();
  enable_buttons();
}

void T_mainForm::show_changes() {
  bridge_->flush();
}

void T_mainForm::select_item(ItemKey key) {
  // Flushes first, so a just-listed item already has its row when it is looked up.
  show_changes();
  const int row = model_->row_of(key);
  // A key that is not listed gives -1 and selects nothing, but the buttons are still updated.
  if (row >= 0) {
    // The view lays out the new row now, so selecting scrolls the whole row into view.
    MainListView->doItemsLayout();
    MainListView->selectRow(row);
    MainListView->setFocus();
  }
  enable_buttons();
}

int T_mainForm::selected_row() const {
  const QModelIndexList rows = MainListView->selectionModel()->selectedRows();
  // Single selection gives at most one row; -1 when none is selected.
  return rows.isEmpty() ? -1 : rows.front().row();
}

ItemKey T_mainForm::selected_key() const {
  const std::optional<ItemView> shown = model_->item_at(selected_row());
  // 0 stands for no selected item.
  return shown ? shown->key : 0;
}

std::optional<ItemView> T_mainForm::selected_item() const {
  const ItemKey key = selected_key();
  // Key 0 skips the session lookup.
  return key != 0 ? session_->item(key) : std::nullopt;
}

void T_mainForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Runs after the base handling, and only when the window has just become active, not when it
  // loses focus.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    FormActivate();
  }
}

void T_mainForm::closeEvent(QCloseEvent* event) {
  // Hidden first, so the window is gone while the workers stop.
  hide();
  // Let the window system take the window away before the wait.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // The workers get a moment to end cleanly (their requests are aborted, converters
  // ended); the process waits only until they have.
  stop_workers(kCloseWait);
  event->accept();
  // Leaves the message loop, so QApplication::exec() in main returns 0.
  QCoreApplication::exit(0);
}

void T_mainForm::ExitAdvToolButtonClick() {
  // Pending events are handled before the blocking wait for the workers.
  QCoreApplication::processEvents();
  stop_workers(kExitWait);
  QCoreApplication::exit(0);
}

}  // namespace pelmora
