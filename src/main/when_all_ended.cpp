#include "main/when_all_ended.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace pelmora {

QStringList when_all_ended_captions() {
  return {QCoreApplication::translate("pelmora::AllEndedAction", "Do nothing"),
          QCoreApplication::translate("pelmora::AllEndedAction", "Quit the program"),
          QCoreApplication::translate("pelmora::AllEndedAction", "Suspend"),
          QCoreApplication::translate("pelmora::AllEndedAction", "Power off")};
}

AllEndedAction::AllEndedAction(QWidget* window, std::function<void()> quit)
    : QObject(window), window_(window), quit_(std::move(quit)) {
  connect(&power_, &PowerRequest::refused, this, &AllEndedAction::refused);
}

void AllEndedAction::run(WhenAllEnded choice) {
  if (countdown_ != nullptr) {
    return;
  }
  switch (choice) {
    case WhenAllEnded::kNothing:
      return;
    case WhenAllEnded::kQuit:
      // After the end's other handlers, such as its notification and the kept list.
      QTimer::singleShot(0, this, [this] { quit_(); });
      return;
    case WhenAllEnded::kSuspend:
    case WhenAllEnded::kPowerOff:
      break;
  }
  const PowerAction action =
      choice == WhenAllEnded::kSuspend ? PowerAction::kSuspend : PowerAction::kPowerOff;
  countdown_ = new PowerCountdown(action, second_, window_);
  connect(countdown_, &PowerCountdown::confirmed, this, [this, action] { power_.request(action); });
  // The notice deletes itself once it closes; a later end may show a new one at once.
  connect(countdown_, &QDialog::finished, this, [this] { countdown_ = nullptr; });
  countdown_->show();
  countdown_->raise();
  countdown_->activateWindow();
}

void AllEndedAction::cancel() {
  if (countdown_ != nullptr) {
    countdown_->reject();
  }
}

}  // namespace pelmora
