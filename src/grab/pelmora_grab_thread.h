// The page grabber: a worker that turns the address of a Pelmora video page into a
// filled item. It GETs the page, cuts title, statistics, duration and the standard
// and HD stream addresses out of it, asks the stream servers for their lengths with
// HEAD requests, and raises grab_done on every way out. Failures reach the user
// through the message sink, each ending in its code word.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "grab/grab_control.h"
#include "list/item_list.h"
#include "net/http_client_factory.h"
#include "util/message_sink.h"
#include "util/reason_text.h"

namespace pelmora {

class TPelmoraGrabThread {
 public:
  // Grabs into the element with this key. The grab shares the list, the sink, its
  // control and the client factory with the session, so they stay while it runs.
  TPelmoraGrabThread(std::shared_ptr<ItemList> items, std::shared_ptr<MessageSink> messages,
                     std::shared_ptr<GrabControl> control, ItemKey key,
                     std::shared_ptr<const HttpClientFactory> clients);

  // The whole grab, once. From a stop request (or grab_done raised by the caller)
  // on, it changes nothing in the list, starts no request and shows no message; the
  // request under way is aborted.
  void Execute();

 private:
  bool stopped() const;
  // Applies the change to the item under the list's lock unless a stop came first.
  // False when the change was not made.
  bool change_item(const std::function<void(TItem&)>& change);
  // Records why the grab failed in the item's figures, unless a stop or an earlier
  // failure came first.
  void fail(FailureCause cause, const ReasonText& reason);
  std::string get_page(const std::string& address);
  // HEADs the stream for its length; false when the request failed (its message
  // shown) or a stop came while it ran.
  bool stream_length(const std::string& address, std::int64_t& length);
  void show(const std::string& text, std::string_view code);

  std::shared_ptr<ItemList> items_;
  std::shared_ptr<MessageSink> messages_;
  std::shared_ptr<GrabControl> control_;
  ItemKey key_;
  std::shared_ptr<const HttpClientFactory> clients_;
  // The last redirect destination of the page request; empty without redirect.
  std::string redirect_target;
  // The page address after any redirect, trimmed: the Referer of the HEAD requests.
  std::string page_address_;
};

// Why a page that was read shows no video, as its item's reason.
inline constexpr std::string_view kNoVideoReason =
    PELMORA_TEXT("pelmora::Reasons", "no video on this page");

// Starts a grab for the element with this key as the Add command does: clears
// grab_done, then runs TPelmoraGrabThread in a new worker at the lowest priority, and
// calls on_end (when given) from the worker once the grab has ended, also after a
// stop. Every request of the grab comes from the factory.
std::shared_ptr<GrabControl> start_grab(std::shared_ptr<ItemList> items,
                                        std::shared_ptr<MessageSink> messages,
                                        std::shared_ptr<const HttpClientFactory> clients,
                                        ItemKey key, std::function<void()> on_end = {});

}  // namespace pelmora
