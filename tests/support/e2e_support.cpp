/*
 * Runs an installed program through the shell under a script, then turns what it left on disk into
 * values a test can compare. run() comes first: it clears the previous output, and shot(),
 * textLog() and logged() read that run's files from the work folder each time they are called.
 * lines() stands apart and splits the bytes it is given.
 */
#include "tests/support/e2e_support.h"

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace zodrin::test {

RunResult DemoInstallation::run(const std::string& program, const std::string& script) {
  write("../script.txt", script);
  // Earlier screenshots and the text log go first, so a run that produces none cannot be judged by
  // the files of the run before it.
  fs::remove_all(work() / "shots");
  fs::create_directories(work() / "shots");
  fs::remove(work() / "textlog.txt");
  // The quotes keep a path with spaces in one piece, and env -u drops inherited settings that this
  // run does not set itself.
  const std::string command =
      "cd '" + root().string() +
      "' && env -u ZODRIN_SCRIPT_STATE -u ZODRIN_UTIL -u ZODRIN_NO_MOUSE" +
      " ZODRIN_HEADLESS=1 ZODRIN_SCRIPT='" + (work() / "script.txt").string() + "' ZODRIN_SHOTS='" +
      (work() / "shots").string() + "' ZODRIN_TEXTLOG='" + (work() / "textlog.txt").string() +
      "' './" + program + "' 2>'" + (work() / "stderr.txt").string() + "'";
  const int status = std::system(command.c_str());
  RunResult r;
  // -1 marks a shell that did not exit normally and so has no exit status.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.errors = read("../stderr.txt");
  return r;
}

Shot DemoInstallation::shot(const std::string& name) const {
  const std::string path = (work() / "shots" / (name + ".png")).string();
  Shot s;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("no screenshot " + path);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, where the reader and the file are released
  // before the throw.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    throw std::runtime_error("unreadable screenshot " + path);
  }
  png_init_io(png, f);
  png_read_info(png, info);
  if (png_get_image_width(png, info) != 640 || png_get_image_height(png, info) != 480 ||
      png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8)
    throw std::runtime_error("screenshot is not 640x480 with 8-bit palette indices: " + path);
  png_colorp pal = nullptr;
  int entries = 0;
  png_get_PLTE(png, info, &pal, &entries);
  for (int i = 0; i < entries && i < 16; ++i)
    s.palette[i] = {pal[i].red, pal[i].green, pal[i].blue};
  s.pixels.resize(640 * 480);
  // One byte per pixel, so row 2 starts at byte 1280.
  for (int y = 0; y < 480; ++y) png_read_row(png, s.pixels.data() + y * 640, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return s;
}

std::vector<std::string> DemoInstallation::textLog() const {
  std::vector<std::string> out;
  std::istringstream in(readWhole(work() / "textlog.txt"));
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

bool DemoInstallation::logged(const std::string& fragment) const {
  for (const auto& l : textLog())
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

std::vector<std::string> lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // A closing CR LF adds no empty line: "a\r\n\r\nb" gives "a", "" and "b", while "a\r\n" gives
  // just "a".
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      out.push_back(bytes.substr(start));
      break;
    }
    out.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

}  // namespace zodrin::test
