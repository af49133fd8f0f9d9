// The worker that downloads one started item: GETs of the item's stream address into
// a temporary file in the item's folder (the item's own unfinished one when there is
// one, else a new one with a random name), with retries that resume, the figures of
// its row while the body arrives, then the output step (keep or convert) and the
// item's end state with its reason. It addresses its item only by its run
// identifier, looks it up again at every access, and touches nothing once the item is
// gone or was restarted.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "download/piece_plan.h"
#include "download/progress_handlers.h"
#include "download/row_write_pacer.h"
#include "download/space_check.h"
#include "download/transfer_policy.h"
#include "download/transfer_rate.h"
#include "list/item_list.h"
#include "net/http_client_factory.h"
#include "sys/unique_fd.h"
#include "sys/worker_thread.h"
#include "util/decimal_separator.h"
#include "util/message_sink.h"
#include "util/reason_text.h"

namespace pelmora {

// How a download waits before its next attempt; false when a stop ended the wait.
// Sessions leave it to wait_unless_stopped; tests hand in one that does not sleep.
using RetryWait = std::function<bool(const std::stop_token& stop, std::chrono::seconds wait)>;

// What every download of a session shares.
struct DownloadSetup {
  // Where every request's client comes from, with the network settings.
  std::shared_ptr<const HttpClientFactory> clients;
  // Where the records of unfinished downloads are kept across runs; empty keeps none.
  std::string partials_folder;
  // How a download waits before it tries again; empty waits with wait_unless_stopped.
  RetryWait retry_wait;
  // The session's decimal separator, which a conversion makes ".".
  std::shared_ptr<DecimalSeparator> separator;
  // The free space of a save folder; empty asks the system. Tests hand in their own.
  FreeSpace free_space;
  // Whether a converted file carries the video's title, page address and date.
  bool write_tags = true;
};

struct RetryPause;
struct TransferResult;
struct SplitResult;

class TDownloadThread {
 public:
  // Creates the worker suspended. The caller stores its id() as the item's thread_id
  // and then starts it; the thread frees itself when it ends. The worker shares the
  // list and the sink, so they live as long as it runs. `earlier` is the item's
  // earlier run, when one may still be ending: the worker lets it end before it takes
  // the item's file.
  static WorkerThread create(std::shared_ptr<ItemList> items, std::shared_ptr<MessageSink> messages,
                             DownloadSetup setup, WorkerThread earlier = {});

 private:
  struct Ending;
  class OpenFile;

  TDownloadThread(ItemList& items, MessageSink& messages, DownloadSetup setup, WorkerThread earlier)
      : items_(items),
        messages_(messages),
        setup_(std::move(setup)),
        earlier_(std::move(earlier)) {}

  void Execute(const WorkerThread& self);
  // Marks the item downloading unless a Stop came before the thread ran; false when
  // the run ends here.
  bool begin(const WorkerThread& self, TItem& item);
  // Everything between the start and the end state; throws only what it did not expect.
  Ending download(const WorkerThread& self, const TItem& item);
  // Finds the item's folder for the run, as folder_ says. The reason it cannot be
  // reached; empty when it can.
  ReasonText open_folder(const TItem& item);
  // The item's unfinished file, or the one that the record of its page and folder
  // names, when no other run writes it and it is still what the item or the record
  // says; else a new one. The file comes open and locked, and stays so until the run
  // ends, after its final rename. No file when none could be opened (errno tells why)
  // or a stop came first. A record that names a file not of the program's own is
  // dropped, and the message sink says the file was left alone.
  OpenFile open_file(const WorkerThread& self, const TItem& item);
  // The stream's transfer into the open file, its progress counted into the figures.
  TransferResult transfer(const WorkerThread& self, const TItem& item, const OpenFile& file);
  // The transfer over several connections, while the server answers their ranges.
  SplitResult split_transfer(const WorkerThread& self, const TItem& item, const OpenFile& file,
                             int connections);
  // Waits before the next attempt, with the retry's figures in the row; false when a
  // stop ended the wait.
  bool wait_to_retry(const WorkerThread& self, const RetryPause& pause);
  // Writes the speed, time left and retry figures of a wait into a downloading item.
  void write_wait_figures();
  // Converts or keeps the downloaded file and gives it its final name while the file
  // is still open and locked.
  Ending finish_file(const WorkerThread& self, const TItem& item, const OpenFile& file);
  // Tells the record of the item's page what its file holds now; false when it could
  // not be written.
  bool save_record(const TItem& item, const std::string& name, const std::string& url,
                   const PartialFile& partial, const std::vector<Piece>& pieces) const;
  // Writes into the item; false when the item is gone.
  bool write_item(const ItemList::Change& change);
  // Counts `on_disk` bytes of the file and writes the figures when a write is due;
  // false when the item is gone.
  bool count(std::int64_t on_disk);
  // Writes the figures when a write is due, or at once.
  void write_figures_when_due();
  void write_figures();

  ItemList& items_;
  MessageSink& messages_;
  const DownloadSetup setup_;
  const WorkerThread earlier_;
  std::uint32_t id_ = 0;
  ProgressCounts counts_;
  std::int64_t item_size_ = 0;
  // The figures as counted; written into the item a few times a second.
  ItemProgress figures_;
  bool figures_dirty_ = false;
  bool item_gone_ = false;
  RowWritePacer pacer_;
  // The path through which the run reaches the item's folder: its saveto, or, where the
  // file-name template put sub-folders below the chosen folder, the folder that a walk
  // following no symbolic link found at the run's start, held open so that a link
  // planted under a folder's name later cannot lead the file elsewhere.
  std::string folder_;
  UniqueFd folder_fd_;
  TransferRate rate_;
};

}  // namespace pelmora
