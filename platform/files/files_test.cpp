// Whole-file replacement: the target is the old file or the new one, and at most one
// temporary ever lies beside it.
#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <functional>
#include <vector>

#include "tests/support/files.h"

namespace zodrin::files {
namespace {

namespace fs = std::filesystem;
using test::readWhole;
using test::writeWhole;

// Gives each test a folder of its own, named after the test, and a target path at which nothing
// stands yet. The folder is emptied before a test and not after it, so its files remain once the
// test ends.
class ReplaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(ZODRIN_BINARY_DIR) / "files_test" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    target = (dir / "BUF").string();
  }
  // Counts names of whatever kind, so a temporary left behind shows up as one too many.
  size_t entries() const {
    return std::distance(fs::directory_iterator(dir), fs::directory_iterator());
  }

  fs::path dir;
  std::string target;
};

TEST_F(ReplaceFile, ReadFileGivesTheBytesOrTheDosCode) {
  // The old text must be gone after a failure, which shows that readFile clears its result first.
  std::string bytes = "stale";
  EXPECT_EQ(readFile(target, bytes), DosCode::FileNotFound);
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(readFile((dir / "MISSING/BUF").string(), bytes), DosCode::PathNotFound);
  EXPECT_EQ(readFile(dir.string(), bytes), DosCode::AccessDenied);
  // 40009 bytes: more than two of readFile's 16384-byte buffers, so the loop has to join several
  // reads, yet below the 65536 limit. The CR LF and 0x1A bytes must come through unchanged.
  const std::string content = std::string("G\r\n0001\r\n") + std::string(40000, '\x1a');
  writeWhole(target, content);
  EXPECT_EQ(readFile(target, bytes), DosCode::Ok);
  EXPECT_EQ(bytes, content);
}

TEST_F(ReplaceFile, WritesANewFileAndReplacesAnOldOneKeepingItsMode) {
  EXPECT_EQ(replaceFile(target, "E\r\n"), DosCode::Ok);
  EXPECT_EQ(readWhole(target), "E\r\n");
  // Mode 0620 differs from the 0644 a temporary is created with, so it can survive the second
  // replacement only if fchmod copies it.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
  EXPECT_EQ(replaceFile(target, "Q\r\n0001\r\n"), DosCode::Ok);
  EXPECT_EQ(readWhole(target), "Q\r\n0001\r\n");
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
  EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, ALeftoverTemporaryOfAKilledSaveIsWrittenOverAndGoes) {
  EXPECT_EQ(temporaryPath(target), target + ".zodrin-new");
  writeWhole(target, "G\r\n0001\r\n");
  // Opening this leftover without truncating it would leave 4997 of its bytes behind the three new
  // ones.
  writeWhole(temporaryPath(target), std::string(5000, 'x'));  // longer than the new file
  EXPECT_EQ(replaceFile(target, "E\r\n"), DosCode::Ok);
  EXPECT_EQ(readWhole(target), "E\r\n");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, WhateverStandsAtTheTemporarysNameGoesAndIsNeverWrittenThrough) {
  const fs::path outside = dir / "OUTSIDE";
  const std::string temporary = temporaryPath(target);
  // Each planted thing is removed (a link only as a name) and the save goes on; the file
  // outside keeps its bytes.
  const std::vector<std::pair<const char*, std::function<void()>>> planted = {
      {"hard link", [&] { fs::create_hard_link(outside, temporary); }},
      {"symbolic link", [&] { fs::create_symlink(outside, temporary); }},
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(temporary.c_str(), 0644), 0); }},
      {"empty folder", [&] { fs::create_directory(temporary); }},
  };
  // Both files are written afresh in each round, so a case does not depend on what the one before
  // it left.
  for (const auto& [what, plant] : planted) {
    writeWhole(outside, "kept");
    writeWhole(target, "G\r\n0001\r\n");
    plant();
    EXPECT_EQ(replaceFile(target, "Q\r\n"), DosCode::Ok) << what;
    EXPECT_EQ(readWhole(target), "Q\r\n") << what;
    // A hard link shares its data with OUTSIDE, so writing into the leftover instead of removing
    // it would change these bytes.
    EXPECT_EQ(readWhole(outside), "kept") << what;
    // symlink_status looks at the name itself; following a link would miss one that points
    // nowhere.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary))) << what;
  }
  // A folder that cannot be removed is named as the fault, not the target.
  fs::create_directory(temporary);
  // The file inside makes rmdir fail, which sets `stuck` and puts the temporary's path into
  // `failed`.
  writeWhole(fs::path(temporary) / "inside", "x");
  std::string failed;
  EXPECT_EQ(replaceFile(target, "E\r\n", &failed), DosCode::AccessDenied);
  EXPECT_EQ(failed, temporary);
  // Still the content from the last round of the loop, as the failure comes before the rename.
  EXPECT_EQ(readWhole(target), "Q\r\n");
}

TEST_F(ReplaceFile, RefusalsLeaveTheTargetAsItWas) {
  writeWhole(target, "G\r\n0001\r\n");
  const fs::path outside = dir / "OUTSIDE";
  writeWhole(outside, "kept");

  fs::create_directory(dir / "FOLDER");
  EXPECT_EQ(replaceFile((dir / "FOLDER").string(), "Q\r\n"), DosCode::AccessDenied);
  // With no folder, stat fails and the target counts as new; clearName then finds nothing, and it
  // is the open of the temporary whose ENOENT becomes PathNotFound.
  EXPECT_EQ(replaceFile((dir / "MISSING/BUF").string(), "Q\r\n"), DosCode::PathNotFound);
  // A writer that fails: the code comes back and the temporary goes.
  EXPECT_EQ(replaceFileWith(target,
                            [](int fd, const std::string&) {
                              // Some bytes are already in the temporary when the writer gives up,
                              // so the cleanup has a partly filled file to remove.
                              writeAll(fd, "half");
                              return DosCode::DiskWrite;
                            }),
            DosCode::DiskWrite);
  EXPECT_EQ(readWhole(target), "G\r\n0001\r\n");
  EXPECT_EQ(entries(), 3u);  // BUF, OUTSIDE, FOLDER
}

TEST_F(ReplaceFile, ReadFileRefusesFifosDevicesAndFilesBeyondTheLimitWithoutWaiting) {
  std::string bytes = "stale";
  ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);  // no writer: a blocking open would hang here
  EXPECT_EQ(readFile(target, bytes), DosCode::AccessDenied);
  // A device reports size 0 and would pass the size test, so it is the file type that stops an
  // endless read.
  EXPECT_EQ(readFile("/dev/zero", bytes), DosCode::AccessDenied);
  fs::remove(target);
  // The open follows the link, and fstat then sees the device behind it.
  fs::create_symlink("/dev/zero", target);
  EXPECT_EQ(readFile(target, bytes), DosCode::AccessDenied);
  fs::remove(target);
  writeWhole(target, "");
  // The reported size alone refuses it, before a byte is read. The ull matters: 3 << 30 does not
  // fit a 32-bit int.
  fs::resize_file(target, 3ull << 30);  // sparse: 3 GB that take no room
  EXPECT_EQ(readFile(target, bytes), DosCode::DiskRead);
  EXPECT_EQ(bytes, "");
  // The limit itself is still allowed: 65536 bytes pass and 65537 fail, while the same file is
  // well within the 4194304 of the font limit.
  fs::resize_file(target, kSmallFileLimit);
  EXPECT_EQ(readFile(target, bytes), DosCode::Ok);
  EXPECT_EQ(bytes.size(), kSmallFileLimit);
  fs::resize_file(target, kSmallFileLimit + 1);
  EXPECT_EQ(readFile(target, bytes), DosCode::DiskRead);
  EXPECT_EQ(readFile(target, bytes, kFontFileLimit), DosCode::Ok);
}

// A device or a FIFO at the target is never replaced by a file (as root a rename over
// /dev/null would make it one); an output the user named is written into as a shell's `>`.
TEST_F(ReplaceFile, DevicesAndFifosAreWrittenIntoOrRefusedNeverReplaced) {
  // The devices are reached through links in the test folder, so a mistaken rename would replace a
  // link and not the system's device.
  const fs::path null = dir / "NULL", full = dir / "FULL", fifo = dir / "FIFO";
  fs::create_symlink("/dev/null", null);
  fs::create_symlink("/dev/full", full);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::string failed;
  for (const fs::path& p : {null, fifo}) {
    EXPECT_EQ(replaceFile(p.string(), "Q\r\n", &failed), DosCode::AccessDenied) << p;
    // The path comes back as it was passed in, not as the device it leads to.
    EXPECT_EQ(failed, p.string());
  }
  EXPECT_EQ(writeOutputFile(null.string(), "%PDF"), DosCode::Ok);
  // /dev/full answers a write with ENOSPC, which writeAll keeps for lastWriteError().
  EXPECT_EQ(writeOutputFile(full.string(), "%PDF", &failed), DosCode::DiskWrite);
  EXPECT_EQ(lastWriteError(), ENOSPC);
  EXPECT_EQ(failed, full.string());
  EXPECT_EQ(writeOutputFile(fifo.string(), "%PDF"), DosCode::AccessDenied);  // no reader
  std::string piped;
  // Opening a FIFO for reading waits for a writer, so the reader needs its own thread. Its loop
  // ends when read gives 0, once the writer has closed.
  std::thread reader([&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char buf[16];
    for (long n; (n = ::read(fd, buf, sizeof buf)) > 0;) piped.append(buf, n);
    ::close(fd);
  });
  DosCode code = DosCode::AccessDenied;
  // The reader may not have opened the FIFO yet, which looks like AccessDenied. That code alone is
  // tried again, up to 500 times 2 ms, about a second; another one ends the loop.
  for (int i = 0; i < 500 && code == DosCode::AccessDenied; ++i) {
    code = writeOutputFile(fifo.string(), "%PDF");
    if (code == DosCode::AccessDenied) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // `piped` belongs to the reader until it has been joined.
  reader.join();
  EXPECT_EQ(code, DosCode::Ok);
  EXPECT_EQ(piped, "%PDF");
  EXPECT_TRUE(fs::is_symlink(null) && fs::is_symlink(full) && fs::is_fifo(fifo));
  EXPECT_EQ(fs::read_symlink(null), "/dev/null");
  EXPECT_EQ(writeOutputFile(target, "plain"), DosCode::Ok);  // a plain file: replaced
  EXPECT_EQ(readWhole(target), "plain");
  // NULL, FULL, FIFO and BUF, with no temporary.
  EXPECT_EQ(entries(), 4u);
}

TEST_F(ReplaceFile, CreateFileNeverTakesANameThatExists) {
  // Starts as true to show that a success sets it to false.
  bool taken = true;
  EXPECT_EQ(createFile(target, "first", taken), DosCode::Ok);
  EXPECT_FALSE(taken);
  EXPECT_EQ(createFile(target, "second", taken), DosCode::AccessDenied);
  EXPECT_TRUE(taken);
  EXPECT_EQ(readWhole(target), "first");
  // The temporary has to go on both ways out, after the link that worked and after the one that
  // was refused.
  EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, AReadOnlyTargetIsRefusedAsDosWould) {
  // For root, access() grants W_OK on a read-only file, so the refusal could not be seen.
  if (::geteuid() == 0) GTEST_SKIP() << "write permission does not hold for root";
  writeWhole(target, "G\r\n0001\r\n");
  fs::permissions(target, fs::perms::owner_read);
  EXPECT_EQ(replaceFile(target, "Q\r\n"), DosCode::AccessDenied);
  EXPECT_EQ(readWhole(target), "G\r\n0001\r\n");
  // The refusal comes before a temporary is made.
  EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, TwoWritersOfOneTargetNeverMixTheirFiles) {
  // Different letters and lengths, so a mixture shows in the content or in the size.
  const std::string a(3000, 'a'), b(7000, 'b');
  auto writer = [&](const std::string& bytes) {
    // Both threads use the same temporary name, so each Ok relies on the folder lock: without it
    // one could remove the other's temporary before its rename.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(replaceFile(target, bytes), DosCode::Ok);
  };
  std::thread first(writer, a), second(writer, b);
  for (int i = 0; i < 200; ++i) {
    const std::string seen = readWhole(target);
    // The reader takes no lock and relies on the rename alone. Empty is accepted because the
    // target does not exist until the first rename.
    ASSERT_TRUE(seen.empty() || seen == a || seen == b) << seen.size();
  }
  first.join();
  second.join();
  const std::string last = readWhole(target);
  // Which writer finishes last is left open, so either content is right.
  EXPECT_TRUE(last == a || last == b);
  EXPECT_EQ(entries(), 1u);
}

}  // namespace
}  // namespace zodrin::files
