// Writes the launcher's title picture (UTIL/AQ) to the path given.
#include <cstdio>
#include <fstream>

#include "title_picture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: title-picture OUTPUT\n");
    return 2;
  }
  const auto bytes = zodrin::title::makeTitlePicture();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing before the test flushes the buffered bytes, so the one check below catches a path that
  // could not be opened, a failed write and a failure on the last flush.
  out.close();
  if (!out) {
    std::fprintf(stderr, "title-picture: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
