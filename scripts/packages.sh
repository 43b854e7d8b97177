# The Debian packages the build needs (sourced by run.sh and test.sh).
BUILD_PACKAGES=(
  ca-certificates build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev nlohmann-json3-dev
  console-setup-linux hershey-fonts-data
)
# Further packages the test suite needs: GoogleTest, Google Benchmark, Swiss Ephemeris
# as the accuracy oracle, an X server for the real-window test, clang for the fuzzers.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  libswe-dev swe-basic-data
  xvfb xauth xdotool
  clang libclang-rt-14-dev
)
