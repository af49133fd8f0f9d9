// The worker that downloads one started item: one GET of the item's stream address
// into a new file with a random temporary name in the item's folder, the progress
// texts of its row while the body arrives, then the output step (keep or convert)
// and the item's end state. It addresses its item only by its run identifier, looks
// it up again at every access, and touches nothing once the item is gone or was
// restarted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "download/download_control.h"
#include "download/progress_handlers.h"
#include "download/row_write_pacer.h"
#include "list/item_list.h"
#include "net/network_settings.h"
#include "util/message_sink.h"

namespace pelmora {

class TDownloadThread {
 public:
  static constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";

  // Creates the worker suspended. The caller stores control->worker().id() as the
  // item's thread_id and then starts the worker; the thread frees itself when it ends.
  // The worker shares the list and the sink, so they live as long as it runs. Its
  // requests use the network settings.
  static std::shared_ptr<DownloadControl> create(std::shared_ptr<ItemList> items,
                                                 std::shared_ptr<MessageSink> messages,
                                                 const NetworkSettings& network);

  // The Referer sent for a stream of this server: the Pelmora site's home address, or
  // its mirror's when the stream lies there; empty (none) for other servers.
  static std::string referer_for(std::int32_t server, const std::string& url);

 private:
  TDownloadThread(ItemList& items, MessageSink& messages, const NetworkSettings& network)
      : items_(items), messages_(messages), network_(network) {}

  void Execute(const WorkerThread& self, DownloadControl& control);
  // Writes texts and state into the item; false when the item is gone.
  bool write_item(const std::function<void(TItem&, RowTexts&)>& change);
  // Computes one work event's texts and writes them when a write is due.
  void handle_work(std::int64_t count, HttpClient& client);
  // Writes texts that were computed but not yet written.
  void flush_row();

  ItemList& items_;
  MessageSink& messages_;
  const NetworkSettings network_;
  std::uint32_t id_ = 0;
  ProgressCounts counts_;
  std::int64_t item_size_ = 0;
  RowTexts row_;
  bool row_dirty_ = false;
  bool item_gone_ = false;
  RowWritePacer pacer_;
};

}  // namespace pelmora
