// The download item record: everything the Add command, the page grabber, the
// download thread and the list commands exchange about one video.
#pragma once

#include <cstdint>
#include <string>

namespace pelmora {

// Status codes of an item. There is no state 3.
constexpr std::int32_t kStatusNew = 0;          // appended by Add, page being grabbed, no row
constexpr std::int32_t kStatusReady = 1;        // listed, no download running (also after Stop)
constexpr std::int32_t kStatusDownloading = 2;  // a download thread was started
constexpr std::int32_t kStatusFinished = 4;     // downloaded (and converted) completely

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
  std::int32_t status = kStatusNew;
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
};

// The three texts of an item's row in the download list.
struct RowTexts {
  std::string caption;   // "Video": the cleaned title
  std::string size;      // "Size": "chunked" or FmtFileSize of the size, later the progress
  std::string progress;  // "Progress": a decimal number followed by "%"
  // Why the last run did not finish ("stalled for 30 s", "disk full", ...); empty
  // while it runs and after it finished. The window shows it as the row's tooltip.
  // Initialised, so that texts written as their first three leave it empty.
  std::string reason = {};

  bool operator==(const RowTexts&) const = default;
};

}  // namespace pelmora
