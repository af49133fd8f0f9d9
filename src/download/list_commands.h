// The Start and Stop commands that both front ends run on the download list. They keep the running
// downloads in a registry keyed by run identifier, so no item holds a thread object and an ended
// download is never touched.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "download/download_control.h"
#include "download/download_thread.h"
#include "list/item_list.h"
#include "net/http_client_factory.h"
#include "util/message_sink.h"

namespace pelmora {

class ListCommands {
 public:
  // Every download started here shares the list and the sink, so they outlive it.
  // Grabs and downloads share the setup; without a client factory they use one with
  // the default network settings.
  ListCommands(std::shared_ptr<ItemList> items, std::shared_ptr<MessageSink> messages,
               DownloadSetup setup = {});
  ListCommands(const ListCommands&) = delete;
  ListCommands& operator=(const ListCommands&) = delete;

  // Start on element i when it is ready (status 1): status 2, then a new download
  // thread whose run identifier becomes the item's thread_id, then the thread runs.
  // Returns the run identifier, or 0 when nothing was started. The front end
  // refreshes its commands afterwards.
  std::uint32_t start(std::size_t index);
  // The network settings of the grabs and downloads that start from now on; the front
  // end that owns them hands in a new value when they change.
  void set_network(NetworkSettings network);
  // Where the clients of grabs and downloads come from.
  std::shared_ptr<HttpClientFactory> clients() const;
  // Where the records of unfinished downloads are kept.
  std::string partials_folder() const;
  // Remove's part on element i when it is not downloading: its own unfinished
  // temporary file is deleted and the record of it dropped. The front end removes the
  // element afterwards. A file the program did not create is never touched.
  void discard_partial(std::size_t index);
  // Stop on element i while it downloads (status 2): asks its download to end, at
  // once even while no data arrives, and sets status 1 without waiting for it.
  void stop(std::size_t index);

  // The download with this run identifier, while this object knows it.
  std::shared_ptr<DownloadControl> download(std::uint32_t run_id) const;
  // Waits until every download started here has ended or the deadline passed; true
  // when all ended.
  bool wait_all(std::chrono::steady_clock::time_point deadline) const;

 private:
  std::shared_ptr<ItemList> items_;
  std::shared_ptr<MessageSink> messages_;
  mutable std::mutex mutex_;
  DownloadSetup setup_;
  std::map<std::uint32_t, std::shared_ptr<DownloadControl>> downloads_;
};

}  // namespace pelmora
