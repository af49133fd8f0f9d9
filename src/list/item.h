// The download item record: everything the Add command, the page grabber, the
// download thread and the list commands exchange about one video.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "util/reason_text.h"

namespace pelmora {

// Status codes of an item, as the list commands and the kept list know them. There is
// no state 3.
constexpr std::int32_t kStatusNew = 0;          // appended by Add, page being grabbed, no row
constexpr std::int32_t kStatusReady = 1;        // listed, no download running (also after Stop)
constexpr std::int32_t kStatusDownloading = 2;  // a download thread was started
constexpr std::int32_t kStatusFinished = 4;     // downloaded (and converted) completely

// Where an item stands. Every state but kGrabbing has a row in the list.
enum class ItemState : std::uint8_t {
  kGrabbing,     // appended by Add, its page being grabbed
  kReady,        // listed, never started
  kQueued,       // started, waiting for its turn to download
  kDownloading,  // its stream arrives
  kConverting,   // the converter turns the download into the output format
  kFinished,     // downloaded (and converted) completely
  kFailed,       // the last run ended with a failure; the reason says why
  kStopped,      // the last run was stopped
};

// The status code of a state: 0 grabbing, 1 ready (also failed or stopped, so Start is
// offered again), 2 queued, downloading or converting, 4 finished.
constexpr std::int32_t status_code(ItemState state) {
  switch (state) {
    case ItemState::kGrabbing:
      return kStatusNew;
    case ItemState::kQueued:
    case ItemState::kDownloading:
    case ItemState::kConverting:
      return kStatusDownloading;
    case ItemState::kFinished:
      return kStatusFinished;
    case ItemState::kReady:
    case ItemState::kFailed:
    case ItemState::kStopped:
      break;
  }
  return kStatusReady;
}

// A run ends in one of these.
constexpr bool is_end_state(ItemState state) {
  return state == ItemState::kFinished || state == ItemState::kFailed ||
         state == ItemState::kStopped;
}

// Why an item did not get to a finished file, as a code beside the reason's words:
// front ends map it to what they show or return (pelmora-dl's exit status) and may
// word it in the user's language; nobody reads it out of the reason text.
enum class FailureCause : std::uint8_t {
  kNone,           // no failure: running, finished or stopped
  kDisk,           // the save folder or the disk: missing, not writable, full, a name not given
  kNetwork,        // no connection, TLS, a stall or an early close, after the retries
  kServer,         // the server refused (an HTTP error, an expired address not found
                   // again) or sent something other than the video
  kNotVideo,       // the link names no Pelmora video page, or the page shows no video
  kConversion,     // the converter could not start or failed
  kAlreadyListed,  // the Add command refused a link that is listed already
  kUnexpected,     // an error nobody expected
};

// Text is UTF-8; every marker and rule of the system is ASCII, so byte positions give
// the same results as character positions would.
struct TItem {
  // Run identifier of the item's most recent download thread; 0 until the first Start.
  // Identifiers are never reused, so a thread that no longer finds its own is gone.
  std::uint32_t thread_id = 0;
  std::string link;          // page address as entered, trimmed; replaced by a redirect target
  std::string url;           // stream address that is downloaded
  std::string url_hq;        // high-quality stream address, when the page has one
  std::string filename;      // result file name inside saveto (extension added by the download)
  std::int32_t server = 0;   // server code of the recognition table
  std::string title;         // empty means the page yielded no video
  std::string Length;        // duration as SecToTime text
  std::string views;         // view count as text
  std::string favorited;     // favourites count as text
  std::int64_t size = 0;     // bytes of the stream at url; -1 when unknown
  std::int64_t size_hq = 0;  // bytes of the stream at url_hq; -1 when unknown
  std::int32_t format = 0;   // output-format index; 0 keeps the download unconverted
  std::string saveto;        // destination folder
  // The end of saveto that the file-name template put below the chosen folder ("a/b"),
  // walked without following a symbolic link; empty for none.
  std::string sub_folders;
  ItemState state = ItemState::kGrabbing;
  std::string filenamet;  // temporary download file name inside saveto
  // The result's name without extension, kept between runs so that a restarted
  // item does not get a second extension; empty until the first download sets it
  // from filename.
  std::string base_name;
  // Set while filenamet names the unfinished download of an earlier run, which the
  // next Start resumes. validator names the version of the file its bytes belong to
  // (ETag, else Last-Modified; empty when the server sent neither) and stated_length
  // that file's whole length (-1 while unknown).
  bool partial_kept = false;
  std::string validator;
  std::int64_t stated_length = -1;

  std::int32_t status() const { return status_code(state); }

  bool operator==(const TItem&) const = default;
};

// A download that waits to try again after a transient failure: the seconds until
// its next try, which try that is, how many are allowed, and what went wrong.
struct RetryFigures {
  std::int64_t seconds_left = 0;
  int retry = 0;
  int retries = 0;
  ReasonText reason;

  bool operator==(const RetryFigures&) const = default;
};

// The figures beside an item's state, from which its row is drawn.
struct ItemProgress {
  // Bytes of the file on disk as the download last counted them, resumed ones
  // included; -1 before the first count.
  std::int64_t received = -1;
  // The whole file's length that the last answer announced; 0 before an answer, -1
  // when it announced none.
  std::int64_t total = 0;
  // The Progress column's figure: the share of the file received, the converter's
  // share while it runs, or a step that runs from 1 to 100 and starts over while the
  // size is unknown; after a stop, the share of the file on disk.
  std::int64_t percent = 0;
  // Bytes per second of late and the time the rest needs at that speed, while the
  // stream arrives; empty while unknown.
  std::optional<double> speed;
  std::optional<double> seconds_left;
  // Why the last run did not finish ("stalled for 30 s", "disk full", "stopped", ...);
  // empty while it runs and after it finished.
  ReasonText reason;
  // Set while the download waits before its next try; empty otherwise.
  std::optional<RetryFigures> retry;
  // The cause of that failure; kNone while it runs, after it finished or was stopped.
  FailureCause cause = FailureCause::kNone;
  // The connections that fetch the stream now; 0 while none does.
  int connections = 0;

  bool operator==(const ItemProgress&) const = default;
};

// The whole file's length: the one the last answer announced, else the size the page
// grab found (-1 when unknown).
constexpr std::int64_t whole_length(std::int64_t announced, std::int64_t size) {
  return announced > 0 ? announced : size;
}

// Stable key of an element of the item list: given when the element is added, never
// reused, and unchanged when elements ahead of it are removed.
using ItemKey = std::uint64_t;

// One item as the list holds it: its key, its record and the figures beside its state.
struct ItemView {
  ItemKey key = 0;
  TItem item;
  ItemProgress progress;

  bool listed() const { return item.state != ItemState::kGrabbing; }
  std::int64_t length() const { return whole_length(progress.total, item.size); }
  bool operator==(const ItemView&) const = default;
};

}  // namespace pelmora
