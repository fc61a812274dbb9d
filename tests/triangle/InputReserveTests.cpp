// The room the input reader reserves for a list: never more than the rest of the
// file can hold, whatever count the header claims.

#include "tools/triangle/InputFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

TEST(InputReserve, HeaderCountIsCappedByTheBytesLeft)
{
  struct Case {
    const char* name;
    long long count;
    std::size_t fields, remaining, expected;
  };
  for (const Case& c : {
         // 10^8 vertices with 1000 attributes and a marker: 8 GB of attributes
         // claimed by a header followed by one short line.
         Case{"huge header, one line left", 100'000'000, 1004, 40, 0},
         Case{"huge header, a small file", 100'000'000, 3, 600, 100},
         Case{"count below what the file holds", 5, 4, 1'000'000, 5},
         Case{"no lines", 0, 3, 100, 0},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tri::linesToReserve(c.count, c.fields, c.remaining), c.expected);
  }
}

TEST(InputReserve, HugeHeaderOverAShortFileIsAnErrorAboutTheMissingLines)
{
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "kp-input-reserve-test.node";
  {
    std::ofstream out(file);
    out << "100000000 2 1000 1\n";
  }
  const tri::Deadline deadline(60);
  try {
    tri::readNodeFile(file.string(), deadline);
    ADD_FAILURE() << "read without error";
  } catch (const tri::Error& e) {
    EXPECT_NE(std::string(e.what()).find("vertex line 1 of 100000000"), std::string::npos) << e.what();
  }
  std::filesystem::remove(file);
}
