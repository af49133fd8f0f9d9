// What the list commands ask of the desktop: open a file with its default program,
// show a file selected in the file manager, open a folder.
#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace pelmora {

// The folder, the separator and the file name, with every pair of consecutive
// separators replaced by one, scanning from the left without overlap: a folder that
// already ends in a separator does not give a doubled one.
QString play_path(const QString& saveto, const QString& filename, QChar separator);

// Opens the file with the desktop's default program. Where the desktop hands back
// the started process this would wait for it while the window stays responsive; the
// desktops of Linux start their programs detached and give none, so it returns at
// once. False when no program was found to open it.
bool run_and_wait(const QString& file);

// Shows the file selected in the file manager: on Linux through the freedesktop
// file-manager interface on the session bus; where no file manager answers there,
// the file's folder is opened instead. nothing_opened runs, on the caller's thread and
// possibly later, when neither worked.
void show_in_file_manager(const QString& folder, const QString& filename,
                          std::function<void()> nothing_opened);

// Opens the folder with the desktop's file manager. False when nothing opened it.
bool open_folder(const QString& folder);

// The text that tells the user the desktop opened nothing.
inline constexpr char kNothingOpened[] =
    QT_TRANSLATE_NOOP("pelmora::T_mainForm", "No program to open this file was found.");

}  // namespace pelmora
