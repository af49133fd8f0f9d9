// pelmora-dl's texts in the user's language, through gettext: the catalogues of the
// "pelmora-dl" text domain in share/locale beside the program's folder (the build
// folder has the same layout), chosen by LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
// Every text of the command line is written as `_("English text")`, which is what
// xgettext collects into po/pelmora-dl.pot.
#pragma once

#include <string>

#include "util/reason_text.h"

namespace pelmora {

// Takes the user's locale from the environment and opens the program's catalogues.
// Numbers that programs read keep the point: LC_NUMERIC stays "C".
void start_translation();

// The text in the user's language; the text itself when no catalogue has it.
[[gnu::format_arg(1)]] const char* _(const char* text);

// A reason of the core in the user's language: its pattern from the catalogue (the
// core's marked texts are collected beside the command line's), its figures put in.
std::string said_reason(const ReasonText& reason);

// The printf pattern with its values filled in: a translated text keeps the places of
// its values in its own order ("%1$s", "%2$s") where the language needs another.
[[gnu::format(printf, 1, 2)]] std::string format_text(const char* pattern, ...);

}  // namespace pelmora
