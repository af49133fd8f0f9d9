// The worker that downloads one started item: GETs of the item's stream address into
// a temporary file in the item's folder (the item's own unfinished one when there is
// one, else a new one with a random name), with retries that resume, the progress
// texts of its row while the body arrives, then the output step (keep or convert)
// and the item's end state with its reason. It addresses its item only by its run
// identifier, looks it up again at every access, and touches nothing once the item is
// gone or was restarted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "download/download_control.h"
#include "download/progress_handlers.h"
#include "download/row_write_pacer.h"
#include "download/transfer_policy.h"
#include "list/item_list.h"
#include "net/http_client_factory.h"
#include "util/message_sink.h"

namespace pelmora {

// What every download that a front end starts shares.
struct DownloadSetup {
  // Where every request's client comes from, with the network settings.
  std::shared_ptr<HttpClientFactory> clients;
  // Where the records of unfinished downloads are kept across runs; empty keeps none.
  std::string partials_folder;
  // How a download waits before it tries again; empty waits with wait_unless_stopped.
  RetryWait retry_wait;
};

class TDownloadThread {
 public:
  // Creates the worker suspended. The caller stores control->worker().id() as the
  // item's thread_id and then starts the worker; the thread frees itself when it ends.
  // The worker shares the list and the sink, so they live as long as it runs.
  static std::shared_ptr<DownloadControl> create(std::shared_ptr<ItemList> items,
                                                 std::shared_ptr<MessageSink> messages,
                                                 const DownloadSetup& setup);

 private:
  struct Ending;
  class OpenFile;

  TDownloadThread(ItemList& items, MessageSink& messages, const DownloadSetup& setup)
      : items_(items), messages_(messages), setup_(setup) {}

  void Execute(const WorkerThread& self, DownloadControl& control);
  // Everything between the start and the end state; throws only what it did not expect.
  Ending download(const WorkerThread& self, DownloadControl& control, const TItem& item);
  // The item's unfinished file, or the one that the record of its page and folder
  // names, when nothing else writes it; else a new one. No file when none could be
  // opened (errno tells why).
  OpenFile open_file(const WorkerThread& self, const TItem& item);
  // Tells the record of the item's page what its file holds now.
  void save_record(const TItem& item, const std::string& name, const std::string& url,
                   const PartialFile& partial) const;
  // Writes texts and state into the item; false when the item is gone.
  bool write_item(const std::function<void(TItem&, RowTexts&)>& change);
  // Computes the texts for `on_disk` bytes of the file and writes them when a write is
  // due; false when the item is gone.
  bool handle_work(std::int64_t on_disk);
  // Writes texts that were computed but not yet written.
  void flush_row();

  ItemList& items_;
  MessageSink& messages_;
  const DownloadSetup setup_;
  std::uint32_t id_ = 0;
  ProgressCounts counts_;
  std::int64_t item_size_ = 0;
  RowTexts row_;
  bool row_dirty_ = false;
  bool item_gone_ = false;
  RowWritePacer pacer_;
};

}  // namespace pelmora
