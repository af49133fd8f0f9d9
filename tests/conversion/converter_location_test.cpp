#include <gtest/gtest.h>

#include <filesystem>

#include "download/output_formats.h"
#include "temp_folder.h"

namespace pelmora {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// A program folder as the build tree and an installed tree lay it out: bin/ with the
// programs, and the converter either beside them or in the installed helper folder.
struct Layout {
  const char* name;
  bool beside;
  bool installed;
  const char* expected;  // relative to bin/
};

TEST(ConverterLocation, BesideTheProgramFirstThenTheInstalledHelperFolder) {
  const std::string helper =
      std::string(kConverterFolderFromProgram) + "/" + std::string(kConverterFileName);
  const std::string beside = std::string(kConverterFileName);
  const Layout layouts[] = {
      {"build tree", true, false, beside.c_str()},
      {"installed", false, true, helper.c_str()},
      {"both", true, true, beside.c_str()},
      {"none: the missing-converter message names the place beside", false, false, beside.c_str()},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    TempFolder root;
    const fs::path bin = fs::path(root.path()) / "bin";
    fs::create_directories(bin);
    if (layout.beside) {
      root.write("bin/" + beside, "converter");
    }
    if (layout.installed) {
      fs::create_directories((bin / helper).parent_path());
      root.write("bin/" + helper, "converter");
    }
    EXPECT_EQ(converter_path_in(bin.string() + "/"), (bin / layout.expected).string());
  }
  EXPECT_EQ(converter_path_in(""), "");
}

}  // namespace
}  // namespace pelmora
