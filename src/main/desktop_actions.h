// What the list commands ask of the desktop: open a file with its default program,
// show a file selected in the file manager, open a folder.
#pragma once

#include <QChar>
#include <QString>

namespace pelmora {

// The folder, the separator and the file name, with every pair of consecutive
// separators replaced by one, scanning from the left without overlap: a folder that
// already ends in a separator does not give a doubled one.
QString play_path(const QString& saveto, const QString& filename, QChar separator);

// Opens the file with the desktop's default program. Where the desktop hands back
// the started process this would wait for it while the window stays responsive; the
// desktops of Linux start their programs detached and give none, so it returns at
// once. Failures are ignored.
void run_and_wait(const QString& file);

// Shows the file selected in the file manager: on Linux through the freedesktop
// file-manager interface on the session bus; where no file manager answers there,
// the file's folder is opened instead. Failures are ignored.
void show_in_file_manager(const QString& folder, const QString& filename);

// Opens the folder with the desktop's file manager. Failures are ignored.
void open_folder(const QString& folder);

}  // namespace pelmora
