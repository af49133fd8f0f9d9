#include "grab/pelmora_grab_thread.h"

#include <exception>
#include <optional>
#include <utility>

#include "grab/http_failure_cause.h"
#include "grab/pelmora_markers.h"
#include "grab/pelmora_page.h"
#include "net/http_client.h"
#include "util/trim_controls.h"

namespace pelmora {

namespace marks = pelmora_markers;

TPelmoraGrabThread::TPelmoraGrabThread(std::shared_ptr<ItemList> items,
                                       std::shared_ptr<MessageSink> messages,
                                       std::shared_ptr<GrabControl> control, ItemKey key,
                                       std::shared_ptr<const HttpClientFactory> clients)
    : items_(std::move(items)),
      messages_(std::move(messages)),
      control_(std::move(control)),
      key_(key),
      clients_(std::move(clients)) {}

void TPelmoraGrabThread::Execute() {
  // Every way out raises grab_done, after the last change to the item and after the
  // last message was closed.
  struct RaiseOnExit {
    std::atomic<bool>& flag;
    ~RaiseOnExit() { flag.store(true, std::memory_order_release); }
  } raise_on_exit{control_->grab_done};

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
    fail(FailureCause::kNotVideo, std::string(kNoVideoReason));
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
  return control_->stopped();
}

bool TPelmoraGrabThread::change_item(const std::function<void(TItem&)>& change) {
  bool changed = false;
  items_->modify_by_key(key_, [&](TItem& item) {
    // Checked under the list's lock: once Stop has raised its flag and the caller
    // reads the item, no change of ours can land behind that read.
    if (!stopped()) {
      change(item);
      changed = true;
    }
  });
  return changed;
}

void TPelmoraGrabThread::fail(FailureCause cause, const ReasonText& reason) {
  items_->update(key_, [&](TItem&, ItemProgress& progress) {
    // The first failure is the cause: a page that failed also shows no stream.
    if (!stopped() && progress.cause == FailureCause::kNone) {
      progress.cause = cause;
      progress.reason = reason;
    }
  });
}

namespace {

// The cause of a request's failure: an HttpError says which; anything else is the
// network's.
FailureCause cause_of(const std::exception& error) {
  const auto* http = dynamic_cast<const HttpError*>(&error);
  return http != nullptr ? failure_cause(http->details()) : FailureCause::kNetwork;
}

ReasonText reason_of(const std::exception& error) {
  const auto* http = dynamic_cast<const HttpError*>(&error);
  return http != nullptr ? http->reason() : ReasonText(error.what());
}

}  // namespace

std::string TPelmoraGrabThread::get_page(const std::string& address) {
  try {
    const std::unique_ptr<HttpClient> client =
        clients_->make(control_->grab_thread.stop_token(), RequestRole::kPage);
    client->on_redirect([this](const std::string& destination) { redirect_target = destination; });
    return client->get(address);
  } catch (const std::exception& error) {
    fail(cause_of(error), reason_of(error));
    show(error.what(), marks::kPageFailed);
  }
  return {};
}

bool TPelmoraGrabThread::stream_length(const std::string& address, std::int64_t& length) {
  try {
    const std::unique_ptr<HttpClient> client =
        clients_->make(control_->grab_thread.stop_token(), RequestRole::kPage);
    client->set_referer(page_address_);
    length = client->head(address);
    // A result that arrives after a stop request is dropped.
    return !stopped();
  } catch (const std::exception& error) {
    fail(cause_of(error), reason_of(error));
    show(error.what(), marks::kLengthFailed);
  }
  return false;
}

void TPelmoraGrabThread::show(const std::string& text, std::string_view code) {
  // A grab that was given up says nothing more: its failure is most likely the abort.
  messages_->show_error_unless(text + std::string(marks::kLineBreak) + std::string(code),
                               done_flag(control_));
}

std::shared_ptr<GrabControl> start_grab(std::shared_ptr<ItemList> items,
                                        std::shared_ptr<MessageSink> messages,
                                        std::shared_ptr<const HttpClientFactory> clients,
                                        ItemKey key, std::function<void()> on_end) {
  auto control = std::make_shared<GrabControl>();
  // Cleared before the worker can run, so a grab that ends at once is not missed.
  control->grab_done.store(false, std::memory_order_release);
  // The body holds the control and the control the worker; the worker lets go of the
  // body when it returns, which ends that cycle.
  control->grab_thread = WorkerThread::create(
      [items = std::move(items), messages = std::move(messages), control, key,
       clients = std::move(clients), on_end = std::move(on_end)](const WorkerThread&) {
        {
          TPelmoraGrabThread grab(items, messages, control, key, clients);
          grab.Execute();
        }
        if (on_end) {
          on_end();
        }
      });
  control->grab_thread.start();
  return control;
}

}  // namespace pelmora
