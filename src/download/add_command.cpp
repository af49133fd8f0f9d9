/*
 * Checks a typed link before its page grab and lists the grabbed item after it. begin_add lets
 * recognise_link append rows, then tests links on a snapshot and drops its additions on refusal;
 * finish_add, given the returned key, drops an untitled element or fills in stream, folder and
 * name from the choices.
 */
#include "download/add_command.h"

#include <vector>

#include "download/file_name_rule.h"
#include "download/output_formats.h"
#include "download/title_cleanup.h"
#include "grab/pelmora_grab_thread.h"
#include "list/link_recognition.h"
#include "list/video_id.h"
#include "sys/file_ops.h"
#include "util/local_date.h"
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
  request.cause = request.accepted ? FailureCause::kNone : FailureCause::kNotVideo;
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    // The first match decides the cause, since later ones see accepted already false; with rows A
    // and B listed before and a typed link equal to A's, the cause is kAlreadyListed.
    if (entries[i].item.link == request.link && request.accepted) {
      request.accepted = false;
      // A row that recognition itself just added makes no listed duplicate.
      request.cause = i < count_before ? FailureCause::kAlreadyListed : FailureCause::kNotVideo;
    }
  }
  if (request.accepted && entries.back().item.server != kPelmoraServer) {
    request.accepted = false;
    request.cause = FailureCause::kNotVideo;
  }
  if (request.accepted) {
    request.key = entries.back().key;
  } else {
    messages.show_error("No video to download or link already in list");
    // Removing from the end back to the old count undoes every row recognition appended, whatever
    // refused the link.
    while (items.size() > count_before) {
      items.drop_last();
    }
  }
  return request;
}

NameFields name_fields(const TItem& item, std::int32_t format, bool hd) {
  // An unknown format index falls back to the first format; substr(1) drops the extension's
  // leading dot, so ".avi" gives "avi".
  const std::string_view extension = output_format(format).value_or(kOutputFormats[0]).extension;
  return {file_name_for_title(item.title, item.link),
          file_name_for_title(video_id(item.link), item.link), hd ? "720p" : "480p",
          std::string(extension.substr(1)), local_date_today()};
}

FinishedAdd finish_add(ItemList& items, ItemKey key, const AddChoices& choices) {
  FinishedAdd finished;
  const std::optional<ItemList::Entry> grabbed = items.entry_of(key);
  if (!grabbed) {
    return finished;
  }
  if (grabbed->item.title.empty()) {
    const ItemProgress& progress = grabbed->progress;
    finished.cause =
        progress.cause != FailureCause::kNone ? progress.cause : FailureCause::kNotVideo;
    finished.reason = !progress.reason.empty() ? progress.reason : std::string(kNoVideoReason);
    if (const std::optional<std::size_t> index = items.index_of(key)) {
      items.remove_at(*index);
    }
    return finished;
  }
  items.modify_by_key(key, [&choices](TItem& item) {
    item.title = clean_title(item.title);
    // HD is used only when asked for and the page gave an HD address; its size then replaces the
    // normal one too.
    const bool hd = choices.prefer_hd && !item.url_hq.empty();
    if (hd) {
      item.url = item.url_hq;
      item.size = item.size_hq;
    }
    item.format = choices.format;
    const SavePath path = choices.name_template.expand(name_fields(item, choices.format, hd));
    // With a template folder of "a/b" and saveto "/v", the item saves to "/v/a/b" and keeps "a/b"
    // apart.
    item.saveto = path.folder.empty() ? choices.saveto : join_path(choices.saveto, path.folder);
    item.sub_folders = path.folder;
    item.filename = path.base;
    item.state = ItemState::kReady;
  });
  finished.index = items.index_of(key);
  return finished;
}

}  // namespace pelmora
