# The Debian packages the build needs (sourced by run.sh and test.sh).
BUILD_PACKAGES=(
  ca-certificates build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev nlohmann-json3-dev
  console-setup-linux hershey-fonts-data
  libgeonames-dev libhowardhinnant-date-dev tzdata
  libswe-dev swe-basic-data
  libcairo2-dev fonts-dejavu-core
  libexpat1-dev
)
# Further packages the test suite needs: GoogleTest, Google Benchmark, Swiss Ephemeris
# as the accuracy oracle, an X server for the real-window test, clang for the fuzzers.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils python3 python3-ephem swetest
  clang-format clang-tidy
  xvfb xauth xdotool
  clang libclang-rt-14-dev
)
