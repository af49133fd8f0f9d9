// The JSON lines pelmora-dl writes for programs: one object a page for --print-json
// on standard output, and the progress events of --progress=json on standard error.
// Each is one line of valid UTF-8 JSON, whatever the site sent: control characters
// are escaped and invalid UTF-8 is replaced.
#pragma once

#include <cstddef>
#include <string>

#include "list/item.h"

namespace pelmora {

// A listed page, listed with its standard stream: "url", "id", "title", "duration" (seconds),
// "views", "favourites", "stream_url", "stream_size", "hd_stream_url", "hd_stream_size", "filename"
// (inside the output folder) and "path"; null where the page did not tell.
std::string page_json(const ItemView& view, const std::string& filename, const std::string& path);

// {"event":"added","index":N,"url":...,"title":...}: the address's item is listed.
std::string added_json(std::size_t index, const ItemView& view);
// {"event":"progress","index":N,"state":...,"bytes":N,"total":N|null,"speed":N|null,
// "seconds_left":N|null}.
std::string progress_json(std::size_t index, const ItemView& view);

// How an address ended.
struct EndReport {
  std::size_t index = 0;
  std::string url;
  std::string state;  // "finished", "skipped", "failed" or "stopped"
  FailureCause cause = FailureCause::kNone;
  std::string reason;
  std::string path;  // the finished file; empty for none
};
// {"event":"ended","index":N,"url":...,"state":...,"cause":...|null,"reason":...|null,
// "path":...|null}.
std::string ended_json(const EndReport& report);
// {"event":"message","text":...}: a message for the user.
std::string message_json(const std::string& text);

// The cause's name in the JSON lines: "disk", "network", "server", "not-video",
// "conversion", "already-listed" or "unexpected"; empty for kNone.
std::string cause_name(FailureCause cause);

}  // namespace pelmora
