#include "grab/decode_name.h"

#include <array>
#include <string_view>

namespace pelmora {
namespace {

struct Pass {
  std::string_view pattern;
  std::string_view replacement;
};

// The passes run in this order, each over the result of the one before. The order
// decides the results: entities are decoded one level deep, "%25" is peeled twice,
// and backslash pairs vanish before escaped slashes are turned into slashes.
constexpr std::array<Pass, 28> kPasses{{
    {"&#039;", "'"}, {"&#39;", "'"}, {"&quot;", "\""}, {"&nbsp;", " "}, {"&amp;", "&"},
    {"%0A", ""},     {"%25", "%"},   {"%25", "%"},     {"%22", "\""},   {"%26", "&"},
    {"%27", "'"},    {"%5B", "["},   {"%20", " "},     {"%5C", ""},     {"%5D", "]"},
    {"%3A", ":"},    {"%2F", "/"},   {"%3F", "?"},     {"%3B", ";"},    {"%3D", "="},
    {"%26", "&"},    {"%2C", ","},   {"%2B", "+"},     {"%7B", "{"},    {"%7C", "|"},
    {"%7D", "}"},    {"\\\\", ""},   {"\\/", "/"},
}};

// Replaces every occurrence left to right; the scan resumes behind each match, so
// matches never overlap and a replacement is not matched again by the same pass.
std::string replace_all(const std::string& text, const Pass& pass) {
  std::string result;
  result.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t found = text.find(pass.pattern); found != std::string::npos;
       found = text.find(pass.pattern, pos)) {
    result.append(text, pos, found - pos);
    result.append(pass.replacement);
    pos = found + pass.pattern.size();
  }
  result.append(text, pos, std::string::npos);
  return result;
}

}  // namespace

std::string _decode_name(const std::string& name) {
  std::string text = name;
  for (const Pass& pass : kPasses) {
    text = replace_all(text, pass);
  }
  return text;
}

}  // namespace pelmora
