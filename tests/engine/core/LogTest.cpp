// The log file: appended across sessions, and started over in numbered files
// at its size limit so that a game played for months never fills the disk.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

TEST(LogTest, TheLogFileRotatesAtItsSizeLimit) {
  const fs::path folder = fs::temp_directory_path() / ("hf-log-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  ASSERT_TRUE(engine::Log::SetFileFolder(folder.string()));
  engine::Log::SetQuiet(true);
  const std::string line(200, 'x');
  const size_t lines = engine::Log::kFileSizeLimit * (engine::Log::kRotatedFiles + 2) / line.size();
  for (size_t i = 0; i < lines; ++i) engine::Log::Info(line);
  engine::Log::Error("the last line");  // errors are flushed at once
  engine::Log::SetQuiet(false);

  const fs::path log = folder / engine::Log::kFileName;
  ASSERT_TRUE(fs::exists(log));
  EXPECT_LE(fs::file_size(log), engine::Log::kFileSizeLimit);
  for (size_t n = 1; n <= engine::Log::kRotatedFiles; ++n) {
    const fs::path older = folder / ("hordefall." + std::to_string(n) + ".log");
    ASSERT_TRUE(fs::exists(older)) << older;
    EXPECT_LE(fs::file_size(older), engine::Log::kFileSizeLimit);
  }
  EXPECT_FALSE(fs::exists(folder / ("hordefall." + std::to_string(engine::Log::kRotatedFiles + 1) + ".log")))
      << "no more files than that";
  fs::remove_all(folder);
}

}  // namespace
