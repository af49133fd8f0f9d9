// Recognition of pasted links: a fixed table of forty video services, each of which
// appends an item with its server code when the link is one of its video pages, and
// reports an invalid link when the site is right but the address has the wrong shape.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "list/item_list.h"
#include "util/message_sink.h"

namespace pelmora {

// The Pelmora site: its main and alternate domains, and an address of one of its
// video pages shown as the example of a valid link.
constexpr std::string_view kPelmoraDomain = "pelmora.com";
constexpr std::string_view kPelmoraAlternateDomain = "pelmora.tv";
constexpr std::string_view kExampleAddress = "https://www.pelmora.com/videos/funny-cat-12345";

// The server code of the Pelmora site, the one service with a page grabber.
constexpr std::int32_t kPelmoraServer = 34;

// Runs the link through every row of the table, in order and without stopping early.
// Each row that recognises it appends an item with the row's server code; each row
// that knows the site but not the address shows "Invalid link. Example: " followed by
// the example address. True when at least one item was appended.
bool recognise_link(const std::string& link, ItemList& items, MessageSink& messages);

}  // namespace pelmora
