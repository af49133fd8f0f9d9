// The window's options whose rules go beyond what the setting binder does for a plain
// control: the format list's start without a stored format, the save folder's fallback
// to the Documents folder, and the language that is written back without a control.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace pelmora {

class DirectoryEdit;
class SettingBinder;
class SettingsStore;

// A key without a stored format starts the output-format list on its second entry.
inline constexpr int kFormatPositionWithoutStoredFormat = 1;

// The current user's Documents folder, in the platform's notation; created when it is
// missing, so that the default save folder always exists.
QString fetch_documents_folder();

// Binds the save-folder box. The box shows only existing folders: a change to a text
// that names none is undone. The folder is stored unless it is exactly the Documents
// folder's text, which deletes the value. A load shows the stored folder while it
// exists and documents_folder() otherwise, also when the key does not exist; when this
// changes the box's text, the change is stored as the user's would be.
void bind_save_folder(SettingBinder& binder, DirectoryEdit* box,
                      std::function<QString()> documents_folder);

// The language read by a load is written back unless it is the number that stands for
// none; it is never deleted.
void store_language(const SettingsStore& store, std::int32_t language);

}  // namespace pelmora
