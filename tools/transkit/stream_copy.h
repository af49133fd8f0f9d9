// Stream copy: a source stream that already is what the output format promises is
// copied as it is instead of being encoded again, which is faster and loses nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "source_probe.h"

namespace transkit {

// The source file of the command line when its output format has streams that may be
// copied; empty otherwise, and then there is nothing to probe.
std::optional<std::string> copy_candidate_source(const std::vector<std::string>& args);
// The command line with the codec of each stream kind set to "copy" where every source
// stream of that kind already has a codec the format accepts and the size, sample rate
// and channels that the command line asks for. Everything else stays as it is.
std::vector<std::string> copy_fitting_streams(std::vector<std::string> args,
                                              const std::vector<SourceStream>& streams);

}  // namespace transkit
