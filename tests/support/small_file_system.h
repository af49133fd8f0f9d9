// A 256 KiB tmpfs mounted on a folder for the time of a test, to fill a disk on purpose.
// Mounting needs root; where it is refused, `mounted()` is false and the test skips.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pelmora::testing {

class SmallFileSystem {
 public:
  explicit SmallFileSystem(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    const std::string mount =
        "mount -t tmpfs -o size=256k pelmora-test '" + folder_.string() + "' 2>/dev/null";
    mounted_ = ::geteuid() == 0 && std::system(mount.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) {
      std::system(("umount '" + folder_.string() + "'").c_str());
    }
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::filesystem::path& path() const { return folder_; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

}  // namespace pelmora::testing
