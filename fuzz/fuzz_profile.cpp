// Fuzz target: the profile reader and writer on any file. The input is the profile's bytes;
// they are written to a file of their own (in /dev/shm where it exists, so that the writer's
// flushes cost nothing), in a folder made for the input and removed after it (a folder kept for
// the process would stay behind every process of a fork-mode run), read, and then the three
// preference keys are stored in it. Besides
// the sanitizers' findings it checks:
//   - GetProfileInt reads the keys as ReadPreferences does (saturated to 16 bits there);
//   - after WritePreferences, ReadPreferences gives exactly the values written, whatever the
//     file held (duplicate sections and keys, broken lines, other line ends);
//   - every key of another section reads as it did before the write.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz/fuzz_support.h"
#include "run/profile.h"

namespace {

constexpr const char* kTarget = "fuzz_profile";

// A folder of the input's own, removed with whatever is in it when the input is done.
class Folder {
 public:
  Folder() {
    static const bool shm = ::access("/dev/shm", W_OK) == 0;
    path_ = std::string(shm ? "/dev/shm" : "/tmp") + "/pellum-fuzz-profile-XXXXXX";
    if (::mkdtemp(path_.data()) == nullptr) fuzz::Fail(kTarget, "no folder for the profile");
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::int16_t Saturated(int value) {
  return static_cast<std::int16_t>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Folder folder;
  const std::string path = folder.path() + "/pellum.ini";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  const Preferences read = profile::ReadPreferences(path);
  // The key's value, or 0 when it is missing or no number: a fallback of 1 and of 2 then differ.
  auto get = [&](const char* section, const char* key) {
    const int one = profile::GetProfileInt(path, section, key, 1);
    return one == profile::GetProfileInt(path, section, key, 2) ? Saturated(one) : std::int16_t{0};
  };
  const struct {
    const char* key;
    std::int16_t value;
  } keys[] = {{profile::kInputKey, read.inputVQBulkData},
              {profile::kLevelKey, read.outputVQLevel},
              {profile::kFormatKey, read.outputSMFFormat}};
  for (const auto& key : keys) {
    if (get(profile::kSection, key.key) != key.value)
      fuzz::Fail(kTarget, std::string("GetProfileInt and ReadPreferences disagree on ") + key.key);
  }
  const std::int16_t other = get("Other", "key");

  // Values from the input's first bytes, so that the writer meets every length of number.
  Preferences wanted;
  if (size >= 6) {
    wanted.inputVQBulkData = static_cast<std::int16_t>(data[0] | data[1] << 8);
    wanted.outputVQLevel = static_cast<std::int16_t>(data[2] | data[3] << 8);
    wanted.outputSMFFormat = static_cast<std::int16_t>(data[4] | data[5] << 8);
  }
  std::string reason;
  if (!profile::WritePreferences(path, wanted, &reason)) {
    fuzz::Fail(kTarget, "the profile could not be written: " + reason);
  }
  const Preferences back = profile::ReadPreferences(path);
  if (back.inputVQBulkData != wanted.inputVQBulkData ||
      back.outputVQLevel != wanted.outputVQLevel ||
      back.outputSMFFormat != wanted.outputSMFFormat) {
    fuzz::Fail(kTarget, "the values written do not read back");
  }
  if (get("Other", "key") != other) fuzz::Fail(kTarget, "a key of another section changed");
  return 0;
}
