// Test support for the documents: reading PDFs back with poppler's pdftotext and pdftoppm,
// the pixels of a rendered page, an SVG checked by a strict XML parser, and constructed charts.
#pragma once

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/chart/chart.h"
#include "tests/support/files.h"

namespace zodrin::test {

// A fresh folder for one test, removed afterwards.
struct TempFolder {
  fs::path path;
  explicit TempFolder(const std::string& tag)
      : path(fs::temp_directory_path() / ("zodrin-doc-" + tag + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Runs a command line built by the test from its own paths; its standard output.
inline std::string run(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = ::pclose(p);
  if (status) *status = rc;
  return out;
}

inline std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

inline std::string pdfText(const fs::path& pdf) {
  return run("pdftotext -enc UTF-8 " + quoted(pdf) + " - 2>&1");
}

// pdftotext's lines joined by single spaces, so that a wrapped phrase is still found.
inline std::string pdfFlatText(const fs::path& pdf) {
  std::string out;
  for (char ch : pdfText(pdf)) {
    if (ch == '\n' || ch == '\f' || ch == '\t') ch = ' ';
    if (ch == ' ' && !out.empty() && out.back() == ' ') continue;
    out += ch;
  }
  return out;
}

inline int pdfPages(const fs::path& pdf) {
  const std::string info = run("pdfinfo " + quoted(pdf) + " 2>&1");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::array<int, 3> at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {255, 255, 255};
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// One page rendered by pdftoppm at a resolution, read from its PPM.
inline Image renderPage(const fs::path& pdf, int page, int dpi) {
  const fs::path stem = pdf.parent_path() / ("page-" + std::to_string(page));
  run("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
      std::to_string(page) + " -singlefile " + quoted(pdf) + " " + quoted(stem));
  const std::string bytes = readWhole(stem.string() + ".ppm");
  Image img;
  std::istringstream in(bytes);
  std::string magic;
  int maxval = 0;
  in >> magic >> img.width >> img.height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255) return {};
  img.rgb.resize(3 * static_cast<std::size_t>(img.width) * img.height);
  in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
  return img;
}

// Where a wheel lies on a rendered page: its centre and pixels per wheel unit.
struct WheelOnPage {
  double cx = 0, cy = 0, scale = 1;
};

// The screen angles (counter-clockwise from the right) of the dark strokes in the glyph band
// of a rendered wheel: the band between the position labels (blue) and the body ticks, where
// only the black body glyphs are drawn. Each run of dark angles gives its middle.
inline std::vector<double> glyphAnglesOnRing(const Image& img, const WheelOnPage& w) {
  constexpr double kPi = 3.14159265358979323846, kStep = 0.25;
  constexpr int kSteps = static_cast<int>(360 / kStep);
  std::vector<bool> dark(kSteps, false);
  for (int i = 0; i < kSteps; ++i) {
    const double a = i * kStep * kPi / 180;
    for (double r = 129; r <= 144 && !dark[i]; r += 0.5) {
      const auto p = img.at(static_cast<int>(std::lround(w.cx + w.scale * r * std::cos(a))),
                            static_cast<int>(std::lround(w.cy - w.scale * r * std::sin(a))));
      dark[i] = p[0] < 80 && p[1] < 80 && p[2] < 80;
    }
  }
  // Start the scan in a light stretch so that no run is cut at 0 degrees.
  int start = 0;
  while (start < kSteps && dark[start]) ++start;
  std::vector<double> middles;
  for (int k = 0; k < kSteps;) {
    const int i = (start + k) % kSteps;
    if (!dark[i]) {
      ++k;
      continue;
    }
    int length = 0;
    while (k < kSteps && dark[(start + k) % kSteps]) ++k, ++length;
    double middle = (i + (length - 1) / 2.0) * kStep;
    middles.push_back(std::fmod(middle, 360.0));
  }
  return middles;
}

// The counts of elements matching ElementTree paths (namespace-free tags) in an SVG read by
// python's strict XML parser; empty, with the parser's complaint in error, when it refuses it.
inline std::vector<int> svgCounts(const fs::path& svg, const std::vector<std::string>& paths,
                                  std::string* error = nullptr) {
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "t = E.parse(sys.argv[1]).getroot()\n"
      "for e in t.iter():\n"
      "    e.tag = e.tag.split('}')[-1]\n"
      "for p in sys.argv[2:]:\n"
      "    print(len(t.findall(p)))\n";
  const fs::path py = svg.parent_path() / "count.py";
  writeWhole(py, script);
  std::string command = "python3 " + quoted(py) + " " + quoted(svg);
  for (const std::string& p : paths) command += " \"" + p + "\"";
  int status = 0;
  const std::string out = run(command + " 2>&1", &status);
  if (status != 0) {
    if (error) *error = out;
    return {};
  }
  std::vector<int> counts;
  std::istringstream in(out);
  for (int n; in >> n;) counts.push_back(n);
  return counts;
}

// A chart with the given body longitudes (Sun .. Pluto) and equal houses from an Ascendant;
// every grade 3, every verdict mixed, until a test sets them.
inline ChartRecord constructedChart(const std::array<double, 12>& longitudes, double ascendant) {
  ChartRecord c;
  for (int b = 1; b <= kBodies; ++b) {
    c.BodyLongitude[b] = longitudes[b - 1];
    c.BodyStrength[b] = 3;
    c.HousePosition[b] = 1;
  }
  for (int h = 1; h <= 12; ++h) {
    double cusp = ascendant + 30 * (h - 1);
    while (cusp >= 360) cusp -= 360;
    c.Cusp[h] = cusp;
  }
  for (int k = 1; k <= 20; ++k) c.CriterionScore[k] = 1;
  for (int k = 1; k <= 8; ++k) c.CriterionVerdict[k] = 2;
  return c;
}

}  // namespace zodrin::test
