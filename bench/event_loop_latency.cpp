// How late the window's event loop runs while 32 downloads from a local server run at
// full speed: a 1 ms timer on the window's thread records how much later than due each
// tick came, from the first Start until every row shows "100%". Prints percentiles,
// how long the window's thread ran and how long it waited for a processor meanwhile,
// and the system's load average, which says how far the figures can be trusted. The
// local server stands in for a remote one, whose work would not take this machine's
// processors: its threads run at the download workers' niceness, below the window.
//
//   event_loop_latency [DOWNLOADS] [MIB_EACH]
#include <sys/resource.h>
#include <unistd.h>
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "main/application_windows.h"
#include "main/item_list_model.h"
#include "settings/secret_store.h"
#include "settings/settings_store.h"
#include "sys/worker_thread.h"
#include "test_site.h"

namespace {

class NoSecrets : public pelmora::SecretStore {
 public:
  QString read(const QString&) override { return {}; }
  void write(const QString&, const QString&) override {}
  void remove(const QString&) override {}
  bool available() const override { return true; }
};

// The calling thread's time on a processor and its time spent runnable but waiting
// for one, in nanoseconds, as the scheduler counts them.
struct SchedulerTimes {
  double running_ns = 0;
  double waiting_ns = 0;
};

SchedulerTimes scheduler_times() {
  SchedulerTimes times;
  std::ifstream("/proc/thread-self/schedstat") >> times.running_ns >> times.waiting_ns;
  return times;
}

// The system's load average over the last minute.
double load_average() {
  double load = 0;
  return ::getloadavg(&load, 1) == 1 ? load : 0.0;
}

double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) {
    return 0;
  }
  const auto at = static_cast<std::size_t>(p / 100.0 * static_cast<double>(sorted.size() - 1));
  return sorted[at];
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const double load_before = load_average();
  const int downloads = argc > 1 ? std::atoi(argv[1]) : 32;
  const std::int64_t bytes_each = (argc > 2 ? std::atoll(argv[2]) : 128) * 1024 * 1024;

  QTemporaryDir home;
  QTemporaryDir saveto(QStringLiteral("/var/tmp/pelmora-latency-XXXXXX"));
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  QApplication app(argc, argv);

  // Threads inherit the niceness of the thread that starts them, so the site's threads
  // all run at the workers' niceness when a thread at that niceness starts it.
  std::unique_ptr<pelmora::testing::TestSite> started_site;
  std::thread([&started_site] {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), pelmora::kWorkerNiceness);
    started_site = std::make_unique<pelmora::testing::TestSite>();
  }).join();
  pelmora::testing::TestSite& site = *started_site;
  pelmora::testing::Reply stream;
  stream.content_type = "video/mp4";
  stream.generated_size = bytes_each;
  site.on("/v/stream.mp4", stream);

  const pelmora::SettingsStore store(home.path() + "/settings");
  NoSecrets secrets;
  pelmora::ApplicationWindows windows(store, secrets);
  pelmora::T_mainForm& form = windows._mainForm;
  form.show();

  // The items as the Add command leaves them, each with its own file name.
  std::vector<pelmora::ItemView> items;
  for (int i = 0; i < downloads; ++i) {
    const std::string title = "clip " + std::to_string(i);
    pelmora::ItemView view;
    view.item.server = 34;
    view.item.link = "https://www.pelmora.com/videos/" + title;
    view.item.url = site.http_url("cdn.pelmora.com", "/v/stream.mp4");
    view.item.size = bytes_each;
    view.item.title = title;
    view.item.filename = title;
    view.item.saveto = saveto.path().toStdString();
    view.item.state = pelmora::ItemState::kReady;
    items.push_back(view);
  }
  form.list_items(items);

  std::vector<double> lateness_ms;
  lateness_ms.reserve(1 << 20);
  QElapsedTimer clock;
  qint64 last_tick_ns = 0;
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    lateness_ms.push_back(
        std::max<double>(0.0, static_cast<double>(now - last_tick_ns) / 1e6 - 1.0));
    last_tick_ns = now;
  });

  const QAbstractItemModel* model = form.list_model();
  auto* list = form.findChild<QTableView*>(QStringLiteral("MainListView"));
  auto* start = form.findChild<QToolButton*>(QStringLiteral("StartAdvToolButton"));
  // A loop of its own: quitting the application would close the main window, whose
  // close handler holds the thread for five seconds.
  QEventLoop loop;
  double seconds = 0;
  QTimer watcher;
  watcher.setInterval(50);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    for (int row = 0; row < model->rowCount(); ++row) {
      if (model->data(model->index(row, 2)).toString() != QStringLiteral("100%")) {
        return;
      }
    }
    seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    loop.quit();
  });

  SchedulerTimes window_before;
  QTimer::singleShot(0, [&] {
    window_before = scheduler_times();
    clock.start();
    last_tick_ns = 0;
    ticker.start();
    watcher.start();
    // Start every row the way the user does: select it, press Start.
    for (int row = 0; row < downloads; ++row) {
      list->selectRow(row);
      start->click();
    }
  });
  loop.exec();
  ticker.stop();
  const SchedulerTimes window_after = scheduler_times();

  std::vector<double> sorted = lateness_ms;
  std::sort(sorted.begin(), sorted.end());
  const double mib = static_cast<double>(bytes_each) * downloads / (1024.0 * 1024.0);
  std::printf("downloads: %d x %lld MiB in %.2f s (%.0f MiB/s)\n", downloads,
              static_cast<long long>(bytes_each / (1024 * 1024)), seconds, mib / seconds);
  std::printf("ticks: %zu\n", sorted.size());
  std::printf("lateness ms: p50 %.2f  p90 %.2f  p99 %.2f  p99.9 %.2f  max %.2f\n",
              percentile(sorted, 50), percentile(sorted, 90), percentile(sorted, 99),
              percentile(sorted, 99.9), sorted.empty() ? 0.0 : sorted.back());
  // Where the window's thread spent the sampling time: its own work, or waiting for a
  // processor that other threads and programs held.
  std::printf("window thread: ran %.0f ms, waited %.0f ms for a processor\n",
              (window_after.running_ns - window_before.running_ns) / 1e6,
              (window_after.waiting_ns - window_before.waiting_ns) / 1e6);
  std::printf("goal p99.9 < 16 ms: %s\n", percentile(sorted, 99.9) < 16.0 ? "met" : "missed");
  std::printf("load average: %.2f before, %.2f after\n", load_before, load_average());
  return 0;
}
