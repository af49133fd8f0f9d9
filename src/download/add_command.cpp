#include "download/add_command.h"

#include <vector>

#include "download/file_name_rule.h"
#include "download/title_cleanup.h"
#include "list/link_recognition.h"
#include "util/trim_controls.h"

namespace pelmora {
AddRequest begin_add(const std::string& typed, ItemList& items, MessageSink& messages) {
  AddRequest request;
  request.link = trim_controls(typed);
  const std::size_t count_before = items.size();
  request.accepted = recognise_link(request.link, items, messages);
  // Every element except the last takes part, those that recognition just added
  // included, so a link that passed two rows is refused too.
  const std::vector<ItemList::Entry> entries = items.snapshot();
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    if (entries[i].item.link == request.link) {
      request.accepted = false;
    }
  }
  if (request.accepted && entries.back().item.server != kPelmoraServer) {
    request.accepted = false;
  }
  if (!request.accepted) {
    messages.show_error("No video to download or link already in list");
    while (items.size() > count_before) {
      items.drop_last();
    }
  }
  return request;
}

std::optional<std::size_t> finish_add(ItemList& items, const AddChoices& choices) {
  std::optional<TItem> last = items.item_at(items.size() - 1);
  if (items.size() == 0 || !last || last->title.empty()) {
    if (items.size() > 0) {
      items.drop_last();
    }
    return std::nullopt;
  }
  items.modify_last([&choices](TItem& item) {
    item.title = clean_title(item.title);
    if (choices.prefer_hd && !item.url_hq.empty()) {
      item.url = item.url_hq;
      item.size = item.size_hq;
    }
    item.format = choices.format;
    item.saveto = choices.saveto;
    item.filename = file_name_for_title(item.title, item.link);
    item.state = ItemState::kReady;
  });
  return items.size() - 1;
}

}  // namespace pelmora
