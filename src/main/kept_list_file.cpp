/*
 * Reads and writes the kept list as a JSON object whose "items" array holds one object per item.
 * Tables of field names and member pointers drive both write_entry and read_entry, so each field
 * is written and read under the same name. save builds the whole document, makes the folder with
 * owner-only permissions and writes through QSaveFile, which replaces the file only when commit
 * succeeds. load caps the size, parses the file and drops any entry that has a field of the wrong
 * kind, while keeping the other entries.
 */
#include "main/kept_list_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace pelmora {
namespace {

// Far more than any list the program writes; a larger file is not ours.
constexpr qint64 kLargestFile = 64LL * 1024 * 1024;
// Numbers of JSON are doubles, exact up to this.
constexpr double kLargestExact = 9007199254740992.0;

// The one key of the top-level object, shared by save and read.
const QString kItems = QStringLiteral("items");

// The fields of an item and of its row, by their names in the file.
struct TextField {
  const char* name;
  std::string TItem::*field;
};
// A text missing from a stored entry keeps the default of a fresh TItem.
constexpr TextField kItemTexts[] = {
    {"link", &TItem::link},           {"url", &TItem::url},
    {"url_hq", &TItem::url_hq},       {"filename", &TItem::filename},
    {"title", &TItem::title},         {"Length", &TItem::Length},
    {"views", &TItem::views},         {"favorited", &TItem::favorited},
    {"saveto", &TItem::saveto},       {"filenamet", &TItem::filenamet},
    {"base_name", &TItem::base_name}, {"validator", &TItem::validator}};
template <typename Number>
struct NumberField {
  const char* name;
  Number TItem::*field;
};
// The sizes are 64-bit and the codes 32-bit; read_number checks each against its own type's range.
constexpr NumberField<std::int64_t> kItemSizes[] = {
    {"size", &TItem::size}, {"size_hq", &TItem::size_hq}, {"stated_length", &TItem::stated_length}};
constexpr NumberField<std::int32_t> kItemCodes[] = {{"server", &TItem::server},
                                                    {"format", &TItem::format}};

// A stored text; a missing one leaves the field as it is, another kind of value fails.
bool read_text(const QJsonObject& object, const char* name, std::string& field) {
  const QJsonValue value = object.value(QLatin1String(name));
  if (value.isUndefined()) {
    return true;
  }
  if (!value.isString()) {
    return false;
  }
  field = value.toString().toStdString();
  return true;
}

// A stored whole number within the field's range, as read_text does for texts.
template <typename Number>
bool read_number(const QJsonObject& object, const char* name, Number& field) {
  const QJsonValue value = object.value(QLatin1String(name));
  if (value.isUndefined()) {
    return true;
  }
  // A value that is not a number becomes NaN, which fails the whole-number test. A number must be
  // whole, at most 2^53 in size so the double held it exactly, and within the field type's range.
  // So 3.5 fails, 3e9 fails for a 32-bit code, and -1 passes for a size. For 64-bit fields the
  // 2^53 bound is the tighter one.
  const double number = value.toDouble(std::nan(""));
  if (!value.isDouble() || std::trunc(number) != number || std::abs(number) > kLargestExact ||
      number < static_cast<double>(std::numeric_limits<Number>::min()) ||
      number > static_cast<double>(std::numeric_limits<Number>::max())) {
    return false;
  }
  field = static_cast<Number>(number);
  return true;
}

// The states by their names in the file.
struct StateName {
  ItemState state;
  const char* name;
};
constexpr StateName kStateNames[] = {
    {ItemState::kGrabbing, "grabbing"},     {ItemState::kReady, "ready"},
    {ItemState::kQueued, "queued"},         {ItemState::kDownloading, "downloading"},
    {ItemState::kConverting, "converting"}, {ItemState::kFinished, "finished"},
    {ItemState::kFailed, "failed"},         {ItemState::kStopped, "stopped"},
};

// The state of a stored item: its name, else (a file of a version that stored none)
// the state its status code stands for.
bool read_state(const QJsonObject& object, ItemState& state) {
  // A string state must match one known name exactly, or the entry fails. A state of any other
  // kind also fails. Only an absent state falls back to the status code.
  const QJsonValue name = object.value(QStringLiteral("state"));
  if (name.isString()) {
    for (const StateName& known : kStateNames) {
      if (name.toString() == QLatin1String(known.name)) {
        state = known.state;
        return true;
      }
    }
    return false;
  }
  std::int32_t status = kStatusNew;
  if (!name.isUndefined() || !read_number(object, "status", status)) {
    return false;
  }
  // Only these three status codes map to a state; any other code fails the entry.
  switch (status) {
    case kStatusReady:
      state = ItemState::kReady;
      return true;
    case kStatusDownloading:
      state = ItemState::kDownloading;
      return true;
    case kStatusFinished:
      state = ItemState::kFinished;
      return true;
    default:
      return false;
  }
}

// A state missing from kStateNames is written as an empty name, which read_state then rejects.
QString state_name(ItemState state) {
  for (const StateName& known : kStateNames) {
    if (known.state == state) {
      return QLatin1String(known.name);
    }
  }
  return {};
}

// The entry starts default-constructed, so absent fields keep their defaults. Because of the
// `valid &&` chain, nothing more is read after the first failure; one bad field drops the whole
// entry.
std::optional<ItemView> read_entry(const QJsonValue& value) {
  if (!value.isObject()) {
    return std::nullopt;
  }
  const QJsonObject object = value.toObject();
  ItemView entry;
  bool valid = read_state(object, entry.item.state);
  for (const TextField& text : kItemTexts) {
    valid = valid && read_text(object, text.name, entry.item.*text.field);
  }
  std::string reason;
  valid = valid && read_text(object, "reason", reason);
  // The reason comes back in the English words it was kept in.
  entry.progress.reason = std::move(reason);
  for (const auto& number : kItemSizes) {
    valid = valid && read_number(object, number.name, entry.item.*number.field);
  }
  for (const auto& number : kItemCodes) {
    valid = valid && read_number(object, number.name, entry.item.*number.field);
  }
  // partial_kept may be absent; if present it must be a bool.
  const QJsonValue kept = object.value(QStringLiteral("partial_kept"));
  if (kept.isBool()) {
    entry.item.partial_kept = kept.toBool();
  } else if (!kept.isUndefined()) {
    valid = false;
  }
  return valid ? std::optional(std::move(entry)) : std::nullopt;
}

// Writes both the state name and the status code. read_state uses the name whenever it is present.
// The reason is stored in its English words.
QJsonObject write_entry(const ItemView& entry) {
  QJsonObject object;
  for (const TextField& text : kItemTexts) {
    object.insert(QLatin1String(text.name), QString::fromStdString(entry.item.*text.field));
  }
  object.insert(QStringLiteral("state"), state_name(entry.item.state));
  object.insert(QStringLiteral("status"), entry.item.status());
  object.insert(QStringLiteral("reason"), QString::fromStdString(entry.progress.reason.english()));
  for (const auto& number : kItemSizes) {
    object.insert(QLatin1String(number.name), static_cast<qint64>(entry.item.*number.field));
  }
  for (const auto& number : kItemCodes) {
    object.insert(QLatin1String(number.name), entry.item.*number.field);
  }
  object.insert(QStringLiteral("partial_kept"), entry.item.partial_kept);
  return object;
}

}  // namespace

// The list's place under the given data folder, at a fixed relative path.
QString KeptListFile::path_in(const QString& data_folder) {
  return data_folder + QStringLiteral("/Brevando/Pelmora Video Downloader/list.json");
}

// Each failure returns a translated message naming the folder and the cause; success returns an
// empty string.
QString KeptListFile::save(const std::vector<ItemView>& entries) const {
  QJsonArray items;
  for (const ItemView& entry : entries) {
    items.append(write_entry(entry));
  }
  const QString folder = QFileInfo(path_).absolutePath();
  const QString failed = QCoreApplication::translate("pelmora::KeptListFile",
                                                     "Could not save the download list in %1: %2");
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(folder)) {
    return failed.arg(folder, QCoreApplication::translate("pelmora::KeptListFile",
                                                          "the folder could not be created"));
  }
  // The list names the user's videos and where they are; it is the user's alone.
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // QSaveFile writes to a temporary file and replaces path_ only on commit, so a failed save
  // leaves the previous list as it was.
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) {
    return failed.arg(folder, file.errorString());
  }
  // The permissions are set before any content is written.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  file.write(QJsonDocument(QJsonObject{{kItems, items}}).toJson(QJsonDocument::Indented));
  if (!file.commit()) {
    return failed.arg(folder, file.errorString());
  }
  return {};
}

// A missing path, a directory or a file over 64 MiB all yield an empty list. The read is capped at
// the same size in case the file grew after the check.
std::vector<ItemView> KeptListFile::load() const {
  const QFileInfo info(path_);
  if (!info.isFile() || info.size() > kLargestFile) {
    return {};
  }
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  return read(file.read(kLargestFile));
}

// Text that does not parse gives an empty document and so no entries. Entries that fail read_entry
// are skipped, and the valid ones keep their order.
std::vector<ItemView> KeptListFile::read(const QByteArray& text) {
  const QJsonDocument document = QJsonDocument::fromJson(text);
  std::vector<ItemView> entries;
  for (const QJsonValue& value : document.object().value(kItems).toArray()) {
    if (std::optional<ItemView> entry = read_entry(value)) {
      entries.push_back(std::move(*entry));
    }
  }
  return entries;
}

QString KeptListFile::remove() const {
  QFile file(path_);
  // A file that is already gone counts as removed.
  if (!file.exists() || file.remove()) {
    return {};
  }
  return QCoreApplication::translate("pelmora::KeptListFile",
                                     "Could not delete the kept download list %1: %2")
      .arg(path_, file.errorString());
}

}  // namespace pelmora
