/*
 * Checks reading with a size limit, where a FileKind gives the name used in messages, the limit in
 * bytes and whether anything but a regular file is accepted. Real files, folders, pipes and
 * devices are read by path, by an open descriptor, or opened first and read afterwards. Success
 * must give the exact bytes; failure must give an empty result, a failure code and a message with
 * the numbers in it. The last test covers the wording of byte counts.
 */
#include "platform/engine/BoundedRead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// Ten bytes is small enough to test both sides of the limit by hand: "0123456789" passes and one
// more character is refused. The two kinds differ in their source, so the same path can be tried
// under both.
constexpr FileKind kTenBytes{"a test file", 10, FileSource::RegularFile};
constexpr FileKind kTenBytesAnyStream{"a test stream", 10, FileSource::AnyStream};

class BoundedRead : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of its statement, so the bytes are on disk before the
  // path is returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = folder.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  test_support::TempFolder folder;
};

TEST_F(BoundedRead, ReadsFilesUpToTheLimitAndRefusesWhatIsOverOrNotAFile) {
  const std::string sparse = folder.File("sparse");
  {
    int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // The file gets a size of 2^40 = 1099511627776 bytes without any data being written, and the
    // table below expects that number in the message.
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 40), 0);  // a terabyte of nothing: refused unread
    ::close(fd);
  }
  const std::string fifo = folder.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);  // no writer: opening it must not wait for one

  struct Case {
    std::string path;
    FileKind kind;
    ReadFailure failure;
    std::string message;  // a part of the message, beside the path
  };
  // A file of exactly 10 bytes is accepted, so the limit is inclusive. A path below a missing
  // folder counts as missing, like a missing file. /dev/zero is refused by its type as a regular
  // file, but as a stream by running past the limit, since it has no end.
  const Case cases[] = {
      {Write("small", "abc"), kTenBytes, ReadFailure::None, ""},
      {Write("empty", ""), kTenBytes, ReadFailure::None, ""},
      {Write("full", "0123456789"), kTenBytes, ReadFailure::None, ""},
      {Write("over", "0123456789A"), kTenBytes, ReadFailure::TooLarge, "is 11 bytes, over the 10 bytes limit for a test file"},
      {sparse, kTenBytes, ReadFailure::TooLarge, "is 1099511627776 bytes, over the 10 bytes limit"},
      {folder.File("missing"), kTenBytes, ReadFailure::Missing, "it does not exist"},
      {folder.File("missing/below"), kTenBytes, ReadFailure::Missing, "it does not exist"},
      {folder.Path(), kTenBytes, ReadFailure::NotAFile, "it is a folder, and a test file must be a file"},
      {folder.Path(), kTenBytesAnyStream, ReadFailure::NotAFile, "it is a folder"},
      {fifo, kTenBytes, ReadFailure::NotAFile, "it is a pipe"},
      {"/dev/zero", kTenBytes, ReadFailure::NotAFile, "it is a device"},
      {"/dev/zero", kTenBytesAnyStream, ReadFailure::TooLarge, "goes on past 10 bytes, the limit for a test stream"},
      {"/dev/null", kTenBytesAnyStream, ReadFailure::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " as " + std::string(c.kind.name));
    // Starts out filled, so the checks show that a read replaces old content and that a failed one
    // clears it.
    std::string text = "left over";
    FileReadError error;
    EXPECT_EQ(ReadFileBounded(c.path, c.kind, text, error), c.failure == ReadFailure::None);
    EXPECT_EQ(error.failure, c.failure);
    if (c.failure == ReadFailure::None) {
      std::ifstream in(c.path, std::ios::binary);
      EXPECT_EQ(text, std::string(std::istreambuf_iterator<char>(in), {}));
      EXPECT_TRUE(error.message.empty());
    } else {
      EXPECT_TRUE(text.empty());
      EXPECT_NE(error.message.find(c.path), std::string::npos) << error.message;
      EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
  }
}

// A pipe reports no size: the loop alone stops it, at the limit, however much the writer has.
TEST_F(BoundedRead, APipeIsReadToItsEndOrCutOffAtTheLimit) {
  std::signal(SIGPIPE, SIG_IGN);  // the writer finds the pipe closed once the reader gives up
  // 10 is exactly the limit and 11 is one over. 3 MiB is far more than a pipe normally buffers, so
  // there the writer is still blocked in write when the reader gives up.
  for (std::size_t written : {std::size_t{10}, std::size_t{11}, std::size_t{3} << 20}) {
    SCOPED_TRACE(written);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The writer needs its own thread, because a write to a full pipe waits for a reader. It
    // closes its end when done; without that the reader of the 10 bytes would wait for more
    // instead of seeing the end.
    std::thread writer([&] {
      std::string bytes(written, 'x');
      std::size_t done = 0;
      while (done < bytes.size()) {
        // One write may take just a part of the bytes, so the loop continues from what was
        // accepted.
        ssize_t n = ::write(ends[1], bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;  // the reader stopped and closed its end
        done += static_cast<std::size_t>(n);
      }
      ::close(ends[1]);
    });
    std::vector<std::uint8_t> bytes;
    FileReadError error;
    bool read = ReadFdBounded(ends[0], "the pipe", kTenBytesAnyStream, bytes, error);
    ::close(ends[0]);
    // Joining comes after the read end is closed: that close makes a blocked write fail and lets
    // the thread finish. In the other order the 3 MiB case would hang.
    writer.join();
    EXPECT_EQ(read, written <= 10);
    EXPECT_EQ(bytes.size(), written <= 10 ? written : 0u);
    if (!read) {
      EXPECT_EQ(error.message, "the pipe goes on past 10 bytes, the limit for a test stream; it was not read");
    }
  }
}

TEST_F(BoundedRead, AnOpenedFileKeepsItsDescriptorForAStreamingReader) {
  int fd = -1;
  FileReadError error;
  ASSERT_TRUE(OpenFileBounded(Write("clip", "0123"), kTenBytes, fd, error)) << error.message;
  char first = 0;
  // The first byte read is '0', so opening with a limit leaves the position at the start of the
  // file.
  EXPECT_EQ(::read(fd, &first, 1), 1);
  EXPECT_EQ(first, '0');
  std::string rest;
  // Reading goes on from the descriptor's current position, so the byte taken above is not in the
  // result.
  EXPECT_TRUE(ReadFdBounded(fd, "clip", kTenBytes, rest, error));
  EXPECT_EQ(rest, "123");
  ::close(fd);
  EXPECT_FALSE(OpenFileBounded(Write("big", std::string(11, 'x')), kTenBytes, fd, error));
  // fd still held the number of the closed descriptor; a refusal resets it to -1, so the caller
  // has nothing to close.
  EXPECT_EQ(fd, -1);
  EXPECT_EQ(error.failure, ReadFailure::TooLarge);
}

// A larger unit is used when the count divides evenly: 4 KiB is no whole number of MiB, so it
// stays in KiB, and 1 MiB + 1 falls back to bytes. Zero would divide evenly by any unit but reads
// as bytes.
TEST(ByteCount, LimitsReadInTheirLargestWholeUnit) {
  EXPECT_EQ(ByteCountText(32 * FileLimits::kMiB), "32 MiB");
  EXPECT_EQ(ByteCountText(4 * FileLimits::kKiB), "4 KiB");
  EXPECT_EQ(ByteCountText(FileLimits::kMiB + 1), "1048577 bytes");
  EXPECT_EQ(ByteCountText(0), "0 bytes");
}

}  // namespace
}  // namespace engine
