// The download list kept between runs, when the user asks for it: saved whenever the
// list or a state changes, and troubles told to the user once.
#include "main/error_box.h"
#include "main/main_form.h"

namespace pelmora {

void T_mainForm::save_kept_list() {
  report_keep_error(kept_list_.save());
}

void T_mainForm::report_keep_error(const QString& text) {
  // Once for each new trouble, and only while the user sees the window.
  if (text == last_keep_error_) {
    return;
  }
  last_keep_error_ = text;
  if (!text.isEmpty() && isVisible()) {
    show_error_box(this, text);
  }
}

}  // namespace pelmora
