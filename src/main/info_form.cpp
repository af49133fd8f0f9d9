#include "main/info_form.h"
#include "main/reason_words.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

#include "list/link_recognition.h"
#include "list/server_names.h"
#include "main/format_captions.h"
#include "main/row_tooltip.h"
#include "main/screen_fit.h"
#include "main/window_style.h"
#include "util/display_text.h"

namespace pelmora {
namespace {

constexpr int kRowHeight = 19;
constexpr int kRows = 11;
constexpr int kPanelHeight = 36 + kRows * kRowHeight;

// Most values come from the page: shown without control characters.
QString text_of(const std::string& text) {
  return QString::fromStdString(display_text(text));
}

// The caption of the service the item came from, as the "Download From" list names it.
QString server_caption(std::int32_t server) {
  if (server == kPelmoraServer) {
    return QString::fromUtf8(server_names[kPelmoraServerName].data(),
                             static_cast<qsizetype>(server_names[kPelmoraServerName].size()));
  }
  return QString::number(server);
}

}  // namespace

T_InfoForm::T_InfoForm(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("_InfoForm"));
  setWindowTitle(tr("Info"));
  setAccessibleDescription(tr("The particulars of the selected video; Escape closes"));
  // The window is as tall as its eleven rows: the item's link, server, file name, folder
  // and format, the grab's statistics, the download's speed and time left, and the
  // reason of an unfinished download.
  setFixedSize(521, kPanelHeight + 21);
  const WindowColours colours = window_colours();
  paint_background(this, colours.panel);

  AdvPanel1 = make_panel(this, "AdvPanel1", QRect(0, 0, 521, kPanelHeight + 21), colours.panel,
                         colours.outer_border);
  LeftAdvPanel = make_panel(AdvPanel1, "LeftAdvPanel", QRect(10, 10, 496, kPanelHeight),
                            colours.panel, colours.panel_border);

  // Each caption carries a mnemonic that moves the focus to its value.
  struct Row {
    const char* caption;
    const char* mnemonic_caption;
    const char* value_name;
    QLabel* T_InfoForm::*value;
  };
  const Row rows[kRows] = {
      {QT_TR_NOOP("Link"), QT_TR_NOOP("&Link"), "Link2", &T_InfoForm::Link2},
      {QT_TR_NOOP("Server"), QT_TR_NOOP("&Server"), "Server2", &T_InfoForm::Server2},
      {QT_TR_NOOP("Filename"), QT_TR_NOOP("&Filename"), "Filename2", &T_InfoForm::Filename2},
      {QT_TR_NOOP("Folder"), QT_TR_NOOP("F&older"), "Folder2", &T_InfoForm::Folder2},
      {QT_TR_NOOP("Format"), QT_TR_NOOP("Fo&rmat"), "Format2", &T_InfoForm::Format2},
      {QT_TR_NOOP("Length"), QT_TR_NOOP("Le&ngth"), "Length2", &T_InfoForm::Length2},
      {QT_TR_NOOP("Views"), QT_TR_NOOP("&Views"), "Views2", &T_InfoForm::Views2},
      {QT_TR_NOOP("Favorited"), QT_TR_NOOP("F&avorited"), "Favorited2", &T_InfoForm::Favorited2},
      {QT_TR_NOOP("Speed"), QT_TR_NOOP("S&peed"), "Speed2", &T_InfoForm::Speed2},
      {QT_TR_NOOP("Time left"), QT_TR_NOOP("&Time left"), "Left2", &T_InfoForm::Left2},
      {QT_TR_NOOP("Reason"), QT_TR_NOOP("R&eason"), "Reason2", &T_InfoForm::Reason2}};
  int y = 18;
  for (const Row& row : rows) {
    auto* caption = new QLabel(tr(row.mnemonic_caption), LeftAdvPanel);
    place(caption, row.caption, QRect(18, y, 56, 16),
          QStringLiteral("color: %1;").arg(colours.caption.name()));
    caption->setFont(tahoma());
    auto* value = new QLabel(tr(row.caption), LeftAdvPanel);
    // A transparent border keeps the value's place when the focus draws it.
    place(value, row.value_name, QRect(74, y - 1, 410, 18),
          QStringLiteral("QLabel { border: 1px solid transparent; }"
                         "QLabel:focus { border: 1px dashed %1; }")
              .arg(colours.text.name()));
    value->setFont(tahoma());
    // Values from the page are shown as they stand, never as markup.
    value->setTextFormat(Qt::PlainText);
    // Long links and paths can be selected and copied, by mouse or keyboard; Tab
    // walks the values, so a screen reader reads each with its caption.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    value->setFocusPolicy(Qt::StrongFocus);
    // The caption labels its value for a screen reader too.
    caption->setBuddy(value);
    this->*row.value = value;
    y += kRowHeight;
  }
}

void T_InfoForm::attach(const QWidget* main_window, const QFrame* main_panel) {
  main_window_ = main_window;
  main_panel_ = main_panel;
}

void T_InfoForm::show_item(const ItemView& view, char separator) {
  const TItem& item = view.item;
  Link2->setText(text_of(item.link));
  Server2->setText(server_caption(item.server));
  Filename2->setText(text_of(item.filename));
  Folder2->setText(text_of(item.saveto));
  Format2->setText(format_caption(item.format));
  Length2->setText(text_of(item.Length));
  Views2->setText(text_of(item.views));
  Favorited2->setText(text_of(item.favorited));
  // A download that waits to try again says when and why in place of a reason.
  const QString retry = retry_line(view.progress);
  Reason2->setText(retry.isEmpty() ? worded_reason(view.progress.reason) : retry);
  Speed2->setText(speed_line(view.progress, separator));
  Left2->setText(time_left_line(view.progress));
}

void T_InfoForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void T_InfoForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  centre_on_owner(*this);
}

void T_InfoForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  const QWidget* active = QApplication::activeWindow();
  if ((active == nullptr || active == this) && parentWidget() != nullptr &&
      parentWidget()->isVisible()) {
    parentWidget()->activateWindow();
  }
}

void T_InfoForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    FormActivate();
  }
}

void T_InfoForm::FormActivate() {
  if (main_window_ != nullptr) {
    paint_background(this, main_window_->palette().color(QPalette::Window));
  }
  if (main_panel_ != nullptr) {
    const QColor colour = panel_colour(main_panel_);
    set_panel_colour(AdvPanel1, colour);
    set_panel_colour(LeftAdvPanel, colour);
  }
}

}  // namespace pelmora
