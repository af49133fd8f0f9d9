# `cpack -G DEB` in the build folder makes a Debian package of what `cmake --install`
# installs, for /usr: the programs, the desktop files, the manual pages, the changelog
# and the shell completions. dpkg-shlibdeps (from dpkg-dev) works out the libraries' packages;
# ffmpeg is named by hand because the converter starts it as a program.
set(CPACK_PACKAGE_NAME pelmora-video-downloader)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Brevando)
set(CPACK_PACKAGE_CONTACT "Brevando <support@brevando.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Save videos from the Pelmora video site")
# Debian shows the description's lines as they are: none longer than 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop program and a command-line tool (pelmora-dl) that download
videos from Pelmora video pages, with live progress, and convert them to
AVI, MPEG, WMV, MP4, MOV, 3GP, 3G2, MP3 or WAV through ffmpeg.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package's version is the program's with a revision, as its changelog gives it.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PELMORA_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.brevando.com/pelmora-video-downloader/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS ffmpeg)
# Qt's own catalogues word the standard dialogs and buttons of the window in the
# user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# The bash completion needs bash-completion's loader; zsh and fish read theirs alone.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)

include(CPack)
