#include "ffmpeg_arguments.h"

#include <array>
#include <string_view>

namespace transkit {

namespace {

enum class When { Always, NoAmrNbEncoder };

// One replacement: an option (and, when given, its value) becomes other words.
struct Rule {
  std::string_view option;
  std::string_view value;  // empty: an option without a value
  When when;
  std::array<std::string_view, 2> replacement;
};

constexpr std::array<Rule, 2> kRules{{
    // ffmpeg dropped "same quality as the source"; a fixed quantiser of 2 is close to it
    // for the quantiser-driven encoders of the format list.
    {"-sameq", "", When::Always, {"-q:v", "2"}},
    // Without the AMR-NB encoder the 3GP audio becomes AAC, which every phone plays.
    {"-acodec", "libopencore_amrnb", When::NoAmrNbEncoder, {"-acodec", "aac"}},
}};

bool applies(const Rule& rule, const FfmpegAbilities& abilities) {
  return rule.when == When::Always || !abilities.amr_nb_encoder;
}

// The rule that matches the words at `i`, or null.
const Rule* match(const std::vector<std::string>& args, std::size_t i) {
  for (const Rule& rule : kRules) {
    if (args[i] != rule.option) {
      continue;
    }
    if (rule.value.empty() || (i + 1 < args.size() && args[i + 1] == rule.value)) {
      return &rule;
    }
  }
  return nullptr;
}

}  // namespace

bool needs_encoder_list(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Rule* rule = match(args, i);
    if (rule != nullptr && rule->when == When::NoAmrNbEncoder) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> ffmpeg_arguments(const std::vector<std::string>& args,
                                          const FfmpegAbilities& abilities) {
  std::vector<std::string> result{"-nostdin"};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Rule* rule = match(args, i);
    if (rule == nullptr || !applies(*rule, abilities)) {
      result.push_back(args[i]);
      continue;
    }
    for (std::string_view word : rule->replacement) {
      result.emplace_back(word);
    }
    if (!rule->value.empty()) {
      ++i;
    }
  }
  return result;
}

}  // namespace transkit
