// The decimal separator that every number the program writes or reads uses. It is one
// process-wide setting: it starts as the user's regional choice and becomes "." for
// the rest of the run once the converter's output has been read. Safe from any thread.
#pragma once

namespace pelmora {

// The separator in force now. The first call reads the user's regional settings
// ("." when they cannot be read).
char decimal_separator();
// Makes "." the separator for the rest of the run.
void use_decimal_point();
// Makes this character the separator for the rest of the run (or the next change).
void set_decimal_separator(char separator);

}  // namespace pelmora
