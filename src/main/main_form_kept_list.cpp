// The download list kept between runs, when the user asks for it: saved whenever
// the list or a status changes and when the window goes, brought back once at start,
// deleted when the user stops keeping it.
#include <set>
#include <string>

#include "download/kept_item.h"
#include "download/partial_records.h"
#include "main/desktop_settings.h"
#include "main/error_box.h"
#include "main/item_list_model.h"
#include "main/main_form.h"

namespace pelmora {

void T_mainForm::restore_kept_list() {
  if (!desktop_settings_->keep_list_enabled()) {
    return;
  }
  const PartialRecords records(commands_.partials_folder());
  std::set<std::string> links;
  for (const ItemList::Entry& listed : items.snapshot()) {
    links.insert(listed.item.link);
  }
  for (ItemList::Entry& entry : kept_list_.load()) {
    // A link is listed once, as the Add command sees to.
    if (!restore_kept_item(entry.item, entry.row, records) ||
        !links.insert(entry.item.link).second) {
      continue;
    }
    const ItemKey key = items.append_listed(entry.item, entry.row);
    model_->append_row(key, entry.row);
  }
  enable_buttons();
}

void T_mainForm::save_kept_list() {
  report_keep_error(write_kept_list());
}

QString T_mainForm::write_kept_list() {
  if (!desktop_settings_->keep_list_enabled()) {
    return {};
  }
  std::vector<ItemList::Entry> listed;
  for (ItemList::Entry& entry : items.snapshot()) {
    if (entry.has_row) {
      listed.push_back(std::move(entry));
    }
  }
  return kept_list_.save(listed);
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
