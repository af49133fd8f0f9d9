// What a screen reader learns of a drop-down list: its name is the one the program
// gives it (or its label's), and its chosen entry is its value. Qt's own description
// of a drop-down list names it by its chosen entry on Linux, so a reader would say
// "Auto" where it should say "Download from".
#pragma once

namespace pelmora {

// Describes every drop-down list made from now on this way. Runs before the windows
// are made; running it again changes nothing.
void install_accessible_drop_downs();

}  // namespace pelmora
