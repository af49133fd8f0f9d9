#include "grab/pelmora_grab_thread.h"

#include <exception>
#include <optional>
#include <utility>

#include "grab/pelmora_markers.h"
#include "grab/pelmora_page.h"
#include "net/http_client.h"
#include "net/set_proxy.h"
#include "util/trim_controls.h"

namespace pelmora {

namespace marks = pelmora_markers;

TPelmoraGrabThread::TPelmoraGrabThread(ItemList& items, MessageSink& messages,
                                       std::atomic<bool>& grab_done, ItemKey key, WorkerThread self)
    : items_(items),
      messages_(messages),
      grab_done_(grab_done),
      key_(key),
      self_(std::move(self)) {}

void TPelmoraGrabThread::Execute() {
  // Every way out raises grab_done, after the last change to the item and after the
  // last message was closed.
  struct RaiseOnExit {
    std::atomic<bool>& flag;
    ~RaiseOnExit() { flag.store(true, std::memory_order_release); }
  } raise_on_exit{grab_done_};

  std::string link;
  change_item([&](TItem& item) {
    item.title.clear();
    item.Length.clear();
    item.views.clear();
    item.favorited.clear();
    link = item.link;
  });
  redirect_target.clear();
  page_address_ = trim_controls(link);

  std::string page;
  if (!stopped()) {
    page = get_page(page_address_);
  }
  if (stopped()) {
    return;
  }

  if (!redirect_target.empty()) {
    change_item([&](TItem& item) { item.link = redirect_target; });
    page_address_ = trim_controls(redirect_target);
  }

  const PelmoraPageValues values = scrape_pelmora_page(page);
  std::string url;
  std::string url_hq;
  const bool changed = change_item([&](TItem& item) {
    item.title = values.title;
    item.views = values.views;
    item.favorited = values.favorited;
    item.Length = values.Length;
    if (values.url) {
      item.url = *values.url;
    }
    if (values.url_hq) {
      item.url_hq = *values.url_hq;
    }
    url = item.url;
    url_hq = item.url_hq;
  });
  if (!changed) {
    return;
  }

  if (url.empty()) {
    show(std::string(marks::kNoStreamText), marks::kNoStream);
    return;
  }

  std::int64_t size = 0;
  if (stopped() || !stream_length(url, size) ||
      !change_item([&](TItem& item) { item.size = size; })) {
    return;
  }
  if (url_hq.empty()) {
    return;
  }
  std::int64_t size_hq = 0;
  if (stopped() || !stream_length(url_hq, size_hq)) {
    return;
  }
  change_item([&](TItem& item) { item.size_hq = size_hq; });
}

bool TPelmoraGrabThread::stopped() const {
  return self_.terminated() || grab_done_.load(std::memory_order_acquire);
}

bool TPelmoraGrabThread::change_item(const std::function<void(TItem&)>& change) {
  bool changed = false;
  items_.modify_by_key(key_, [&](TItem& item) {
    // Checked under the list's lock: once Stop has raised its flag and the caller
    // reads the item, no change of ours can land behind that read.
    if (!stopped()) {
      change(item);
      changed = true;
    }
  });
  return changed;
}

std::string TPelmoraGrabThread::get_page(const std::string& address) {
  try {
    HttpClient client;
    set_proxy(client);
    client.on_redirect([this](const std::string& destination) { redirect_target = destination; });
    client.set_user_agent(std::string(marks::kUserAgent));
    return client.get(address);
  } catch (const std::exception& error) {
    show(error.what(), marks::kPageFailed);
  }
  return {};
}

bool TPelmoraGrabThread::stream_length(const std::string& address, std::int64_t& length) {
  try {
    HttpClient client;
    set_proxy(client);
    client.set_user_agent(std::string(marks::kUserAgent));
    client.set_referer(page_address_);
    length = client.head(address);
    // A result that arrives after a stop request is dropped.
    return !stopped();
  } catch (const std::exception& error) {
    show(error.what(), marks::kLengthFailed);
  }
  return false;
}

void TPelmoraGrabThread::show(const std::string& text, std::string_view code) {
  messages_.show_error(text + std::string(marks::kLineBreak) + std::string(code));
}

WorkerThread start_grab(ItemList& items, MessageSink& messages, std::atomic<bool>& grab_done) {
  grab_done.store(false, std::memory_order_release);
  const std::size_t count = items.size();
  const std::optional<ItemList::Entry> last = count > 0 ? items.entry_at(count - 1) : std::nullopt;
  if (!last) {
    grab_done.store(true, std::memory_order_release);
    return {};
  }
  const ItemKey key = last->key;
  WorkerThread worker =
      WorkerThread::create([&items, &messages, &grab_done, key](const WorkerThread& self) {
        TPelmoraGrabThread grab(items, messages, grab_done, key, self);
        grab.Execute();
      });
  worker.start();
  return worker;
}

}  // namespace pelmora
