// What the list commands and the maker's buttons ask of the desktop: open a file, a
// folder, a web page or a mail address with the desktop's program for it, and show a
// file selected in the file manager. Each tells its caller when no program opened what
// it was given, which may be a few seconds later: the desktop's opener can start and
// then find no program.
#pragma once

#include <QChar>
#include <QString>
#include <QUrl>
#include <functional>

namespace pelmora {

// The folder, the separator and the file name, with every pair of consecutive
// separators replaced by one, scanning from the left without overlap: a folder that
// already ends in a separator does not give a doubled one.
QString play_path(const QString& saveto, const QString& filename, QChar separator);

// Opens the address with the desktop's program for it. On an X11 or Wayland desktop
// with xdg-open, xdg-open opens it and is watched for a few seconds: when it reports
// that nothing opened the address, or could not be started, nothing_opened runs on the
// caller's thread. Elsewhere Qt's opener is asked, and nothing_opened runs at once
// when it opened nothing.
void open_with_desktop(const QUrl& address, std::function<void()> nothing_opened);

// Runs the opener program (xdg-open or one that takes the same argument and gives the
// same exit codes) for the address, and nothing_opened when it ends with a failure
// within the watch time or cannot be started. An opener still running at the end of
// that time (a program it started in the foreground) is left running on its own.
void run_opener(const QString& opener, const QUrl& address, std::function<void()> nothing_opened);

// Opens the file with the desktop's default program. Where the desktop hands back
// the started process this would wait for it while the window stays responsive; the
// desktops of Linux start their programs detached and give none, so it returns at
// once.
void run_and_wait(const QString& file, std::function<void()> nothing_opened);

// Shows the file selected in the file manager: on Linux through the freedesktop
// file-manager interface on the session bus; where no file manager answers there,
// the file's folder is opened instead. nothing_opened runs, on the caller's thread and
// possibly later, when neither worked.
void show_in_file_manager(const QString& folder, const QString& filename,
                          std::function<void()> nothing_opened);

// Opens the folder with the desktop's file manager.
void open_folder(const QString& folder, std::function<void()> nothing_opened);

// The text that tells the user that no program opened the address, naming the file,
// folder, page or mail address.
QString nothing_opened_text(const QUrl& address);

}  // namespace pelmora
