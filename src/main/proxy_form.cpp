/*
 * Builds the proxy window at fixed pixel positions and keeps two copies of its values. One is a
 * ProxySettings snapshot, refreshed under mutex_ on every edit and toggle so that
 * current_settings() can hand it to other threads. The other is the stored values, which only
 * toggle() writes or deletes. toggle() runs when the box is toggled, when the window loses
 * activation while the box is ticked, and from load_proxy(). The password goes to secrets_ under
 * kPassword and the other values go to store_. The Close button's place and the window's height
 * follow whether the keychain notice is shown.
 */
#include "main/proxy_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "main/error_box.h"
#include "main/screen_fit.h"
#include "main/window_style.h"
#include "settings/secret_store.h"
#include "settings/settings_store.h"

namespace pelmora {
namespace {

constexpr int kWidth = 248;
// Below the password box: the keychain notice, when shown, then the Close button.
constexpr int kBelowBoxes = 124;
constexpr int kNoticeHeight = 30;
constexpr QSize kCloseSize(75, 24);
constexpr int kMargin = 8;

// The secret store's key for the password is the name of the proxy password setting.
const QString kPassword = qt_text(setting::kProxyPassword.name);

QLabel* make_label(QWidget* parent, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setFont(tahoma());
  label->move(x, y);
  return label;
}

// The boxes' text is drawn in the window style's hint colour rather than the palette's default
// text colour.
QLineEdit* make_box(QWidget* parent, const char* name, QRect geometry) {
  auto* box = new QLineEdit(parent);
  place(box, name, geometry);
  box->setFont(tahoma());
  QPalette palette = box->palette();
  palette.setColor(QPalette::Text, window_colours().hint);
  box->setPalette(palette);
  return box;
}

}  // namespace

// With Qt::Dialog and an owner, the widget is a separate window that stays with its owner.
T_proxyForm::T_proxyForm(const SettingsStore& store, SecretStore& secrets, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      store_(store),
      secrets_(secrets) {
  setObjectName(QStringLiteral("_proxyForm"));
  setWindowTitle(tr("Proxy Settings"));

  auto* panel = new QFrame(this);
  // The panel is tall enough for the notice and the button together: 124 + 30 + 2 × 8 + 24 = 194.
  // The window is then sized by lay_out_bottom(), so the panel may reach below it.
  place(panel, "AdvPanel1",
        QRect(0, 0, kWidth, kBelowBoxes + kNoticeHeight + 2 * kMargin + kCloseSize.height()));
  paint_background(panel, window_colours().proxy_panel);

  ProxyCheckBox = new QCheckBox(tr("&Use HTTP proxy"), panel);
  place(ProxyCheckBox, "ProxyCheckBox", QRect(11, 14, 114, 17));
  ProxyCheckBox->setFont(tahoma(8, true));

  QLabel* server = make_label(panel, tr("&Server"), 11, 41);
  ServerAdvLUEdit = make_box(panel, "ServerAdvLUEdit", QRect(70, 39, 166, 19));
  QLabel* port = make_label(panel, tr("&Port"), 12, 60);
  PortAdvLUEdit = make_box(panel, "PortAdvLUEdit", QRect(70, 59, 44, 19));
  QLabel* username = make_label(panel, tr("User&name"), 12, 79);
  UsernameAdvLUEdit = make_box(panel, "UsernameAdvLUEdit", QRect(70, 79, 100, 19));
  QLabel* password = make_label(panel, tr("Pass&word"), 13, 100);
  PasswordAdvLUEdit = make_box(panel, "PasswordAdvLUEdit", QRect(70, 99, 100, 19));
  // Each label's mnemonic moves the focus to its box.
  server->setBuddy(ServerAdvLUEdit);
  port->setBuddy(PortAdvLUEdit);
  username->setBuddy(UsernameAdvLUEdit);
  password->setBuddy(PasswordAdvLUEdit);
  ServerAdvLUEdit->setAccessibleName(tr("Proxy server"));
  PortAdvLUEdit->setAccessibleName(tr("Proxy port"));
  UsernameAdvLUEdit->setAccessibleName(tr("Proxy user name"));
  PasswordAdvLUEdit->setAccessibleName(tr("Proxy password"));
  // The password is masked while typed, so nobody reads it over the user's shoulder.
  PasswordAdvLUEdit->setEchoMode(QLineEdit::Password);

  KeychainLabel = new QLabel(
      tr("No keychain service answered: the password is kept for this session only."), panel);
  place(KeychainLabel, "KeychainLabel", QRect(11, kBelowBoxes, kWidth - 22, kNoticeHeight));
  KeychainLabel->setFont(tahoma(7));
  KeychainLabel->setWordWrap(true);
  KeychainLabel->hide();

  CloseButton = new QPushButton(tr("Close"), panel);
  CloseButton->setObjectName(QStringLiteral("CloseButton"));
  CloseButton->setFont(tahoma());
  CloseButton->setAccessibleDescription(tr("Closes the window; Escape does the same"));
  connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
  // Runs before any notice is shown, giving the layout without the notice: button at (165, 128),
  // window 248 × 160.
  lay_out_bottom();

  // A SettingsError thrown by a write in the toggle goes to report_errors over this window rather
  // than out of the signal.
  connect(ProxyCheckBox, &QCheckBox::toggled, this,
          [this] { report_errors(this, [this] { ProxyCheckBoxClick(); }); });
  for (QLineEdit* box : {ServerAdvLUEdit, PortAdvLUEdit, UsernameAdvLUEdit, PasswordAdvLUEdit}) {
    // Typing only republishes the snapshot; the stored values change on the next toggle or when
    // the window is left.
    connect(box, &QLineEdit::textChanged, this, &T_proxyForm::publish);
  }
  // The secret store can report later that it has become unavailable; the notice then appears and
  // the layout grows, even while the window is open.
  secrets_.set_unavailable_handler([this] { show_keychain_notice(); });
  if (!secrets_.available()) {
    show_keychain_notice();
  }
}

void T_proxyForm::ProxyCheckBoxClick() {
  toggle();
}

void T_proxyForm::ProxyALCheckBoxClick() {
  toggle();
}

// The base handler runs first so the widget's own activation handling is done before the check.
void T_proxyForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() &&
      ProxyCheckBox->isChecked()) {
    report_errors(this, [this] { ProxyCheckBoxClick(); });
  }
}

void T_proxyForm::toggle() {
  const bool ticked = ProxyCheckBox->isChecked();
  for (QLineEdit* box : {ServerAdvLUEdit, PortAdvLUEdit, UsernameAdvLUEdit, PasswordAdvLUEdit}) {
    box->setEnabled(ticked);
  }
  // Publishing comes before any write, so a write that throws still leaves current_settings()
  // matching what the window shows.
  publish();
  if (!ticked) {
    // Unticking deletes the flag, server, port and user name settings and the stored password,
    // rather than writing empty values.
    for (const SettingKey& value :
         {setting::kProxy, setting::kProxyServer, setting::kProxyPort, setting::kProxyUsername}) {
      store_.remove(value);
    }
    secrets_.remove(kPassword);
    return;
  }
  store_.write(setting::kProxy, 1);
  store_.write(setting::kProxyServer, ServerAdvLUEdit->text());
  store_.write(setting::kProxyPort, PortAdvLUEdit->text());
  store_.write(setting::kProxyUsername, UsernameAdvLUEdit->text());
  secrets_.write(kPassword, PasswordAdvLUEdit->text());
}

// A stored value that is empty or missing leaves the box's current text as it is, so nothing typed
// is cleared by a load.
void T_proxyForm::load_proxy(const SettingsReader& reader) {
  const std::pair<const SettingKey&, QLineEdit*> boxes[] = {
      {setting::kProxyServer, ServerAdvLUEdit},
      {setting::kProxyPort, PortAdvLUEdit},
      {setting::kProxyUsername, UsernameAdvLUEdit}};
  for (const auto& [value, box] : boxes) {
    const QString text = reader.read_text(value);
    if (!text.isEmpty()) {
      box->setText(text);
    }
  }
  const QString password = secrets_.read(kPassword);
  if (!password.isEmpty()) {
    PasswordAdvLUEdit->setText(password);
  }
  // With signals blocked, the toggled connection and its report_errors do not run;
  // ProxyCheckBoxClick() is called directly so that its exception reaches the caller.
  if (!ProxyCheckBox->isChecked()) {
    // Ticking the box from here runs the toggle as a click does, and its errors end
    // the load.
    const QSignalBlocker blocker(ProxyCheckBox);
    ProxyCheckBox->setChecked(true);
    ProxyCheckBoxClick();
  }
  // Runs the toggle, so the values just loaded are published, the boxes are enabled and the values
  // are written back.
  ProxyALCheckBoxClick();
}

ProxySettings T_proxyForm::current_settings() const {
  std::lock_guard lock(mutex_);
  return published_;
}

// The texts are gathered without the lock; the mutex only guards the assignment that readers on
// other threads copy.
void T_proxyForm::publish() {
  ProxySettings settings;
  settings.enabled = ProxyCheckBox->isChecked();
  settings.server = ServerAdvLUEdit->text().toStdString();
  settings.port = PortAdvLUEdit->text().toStdString();
  settings.username = UsernameAdvLUEdit->text().toStdString();
  settings.password = PasswordAdvLUEdit->text().toStdString();
  std::lock_guard lock(mutex_);
  published_ = settings;
}

void T_proxyForm::show_keychain_notice() {
  KeychainLabel->show();
  lay_out_bottom();
}

void T_proxyForm::lay_out_bottom() {
  // isVisibleTo(this) rather than isVisible(), because the notice counts as shown even before the
  // window itself is shown. With the notice, top is 124 + 30 + 4 = 158 and the window is 190 high.
  const int notice = KeychainLabel->isVisibleTo(this) ? kNoticeHeight : 0;
  const int top = kBelowBoxes + notice + kMargin / 2;
  CloseButton->setGeometry(QRect(QPoint(kWidth - kMargin - kCloseSize.width(), top), kCloseSize));
  setFixedSize(kWidth, top + kCloseSize.height() + kMargin);
}

void T_proxyForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Centred on the main window every time, as the main window may have moved.
  centre_on_owner(*this);
}

// Only a plain Escape closes the window; Escape with any modifier and every other key go to
// QWidget.
void T_proxyForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace pelmora
