/*
 * Tests NameTemplate in two steps. problem() returns an empty string for a template it accepts,
 * and a message for one it refuses. expand() fills NameFields into a SavePath, which is made of a
 * folder part and a base name. Each part of the result is cut to the name limits.
 */
#include "download/name_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "download/file_name_rule.h"

namespace pelmora {
namespace {

// Refused templates are those that are empty, absolute or climbing with "..", that hold "." or
// empty path parts or a trailing "/", that have unbalanced or unknown braces, or that contain
// control bytes; field names must match in case.
TEST(NameTemplateTest, RefusesWhatCouldLeaveTheFolderOrCannotBeRead) {
  struct Case {
    const char* text;
    bool accepted;
  };
  const std::vector<Case> cases{
      {"{title}.{ext}", true},
      {"{date}/{id} - {title} [{quality}].{ext}", true},
      {"clips/{title}", true},
      {"", false},
      {"/tmp/{title}.{ext}", false},
      {"../{title}.{ext}", false},
      {"a/../../{title}", false},
      {"./{title}", false},
      {"a//{title}", false},
      {"a/", false},
      {"{title", false},
      {"title}", false},
      {"{name}.{ext}", false},
      {"{TITLE}.{ext}", false},
      {"a\x01/{title}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NameTemplate::problem(c.text).empty(), c.accepted) << NameTemplate::problem(c.text);
  }
  // The message for an unknown field names the field and lists every field that is known.
  EXPECT_EQ(NameTemplate::problem("{size}.{ext}"),
            "has an unknown field {size} (known: {title}, {id}, {quality}, {ext}, {date})");
}

// The title "Cat {id}" stays as it is, so a value is never expanded a second time. Only a final
// ".{ext}" is taken off as the extension; an earlier {ext} stays in the folder or base, as in "Cat
// {id}.avi".
TEST(NameTemplateTest, FillsTheFieldsOnceAndPutsTheExtensionLast) {
  const NameFields fields{"Cat {id}", "cat-12", "720p", "avi", "2026-05-04"};
  struct Case {
    const char* text;
    const char* folder;
    const char* base;
  };
  const std::vector<Case> cases{
      {"{title}.{ext}", "", "Cat {id}"},
      {"{title}", "", "Cat {id}"},
      {"{date}/{ext}/{id} {quality}.{ext}", "2026-05-04/avi", "cat-12 720p"},
      {"{title}.{ext}.{ext}", "", "Cat {id}.avi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SavePath path = NameTemplate(c.text).expand(fields);
    EXPECT_EQ(path.folder, c.folder);
    EXPECT_EQ(path.base, c.base);
  }
}

TEST(NameTemplateTest, CutsEveryPartToTheNameLimits) {
  const std::string long_title(240, 'a');
  const NameFields fields{long_title, "id", "480p", "flv", "2026-05-04"};
  // Each title is 240 characters, so the folder and the base each ask for 480 before cutting. The
  // folder is cut to kFileNameLimit and the base to base_name_limit().
  const SavePath path = NameTemplate("{title}{title}/{title}{title}.{ext}").expand(fields);
  EXPECT_EQ(path.folder.size(), kFileNameLimit);
  EXPECT_EQ(path.base.size(), base_name_limit());
}

}  // namespace
}  // namespace pelmora
