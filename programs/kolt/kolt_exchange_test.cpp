// KOLT's import and export and MERAN's export, run headless on copies of the demo
// installation: the files they leave and what the screen says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/exchange/archive_exchange.h"
#include "tests/support/e2e_support.h"

namespace {

using zodrin::test::DemoInstallation;

const std::string kSample = std::string(ZODRIN_SOURCE_DIR) + "/data/fixtures/aaf/sample.aaf";

TEST(KoltExchange, ImportsATypedFileAndListsWhatCameIn) {
  DemoInstallation inst;
  const std::string demoRecord = inst.read("UTIL/ARCHIVES/0005");
  // F5, the path, Enter; the report; Esc back to the list, Esc out.
  const auto r =
      inst.run("UTIL/KOLT.EXE", "key F5\ntype " + kSample +
                                    "\nkey Enter\nshot report\nkey Esc\nshot list\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Принято: 6, пропущено: 1, с ошибками: 1"));
  EXPECT_TRUE(inst.logged("строка 11: не принята: дата '31.2.1980': нет такого дня в календаре"));
  EXPECT_TRUE(
      inst.logged("0011   Karin Lindqvist  Ж 30.06.1991 08:15 06:15:00   Stockholm, Швеция"));
  EXPECT_EQ(inst.read("UTIL/ARCHIVES/0005"), demoRecord);
  EXPECT_TRUE(std::filesystem::exists(inst.root() / "UTIL/PERSONS/0011.json"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
}

TEST(KoltExchange, AFileThatCannotBeReadIsNamedAndNothingChanges) {
  DemoInstallation inst;
  const auto r = inst.run("UTIL/KOLT.EXE", "key F5\ntype /no/such.aaf\nkey Enter\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Не прочитан: /no/such.aaf"));
  EXPECT_FALSE(std::filesystem::exists(inst.root() / "UTIL/ARCHIVES/0006"));
}

TEST(KoltExchange, ExportsTheChosenPersonAndKeepsAnExistingFile) {
  DemoInstallation inst;
  // Down to the second person, F6, the path offered; again: the file is there already.
  const auto r =
      inst.run("UTIL/KOLT.EXE", "key Down\nkey F6\nkey Enter\nkey F6\nkey Enter\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Записан: EXPORT\\0002.AAF"));
  EXPECT_TRUE(inst.logged("Такой файл уже есть: EXPORT\\0002.AAF"));
  EXPECT_EQ(inst.read("EXPORT/0002.AAF"),
            // The demo's side file gives the local clock time, the town and its zone.
            std::string(zodrin::exchange::kAafExportHeader) +
                "#A93:Ветров,Борис,m,3.11.1954,3:15,Буэнос-Айрес,Аргентина\r\n"
                "#B93:2435049.760417,34s36,58w22,4hw00,1\r\n#ZNAM:-03\r\n#COM:Буэнос-Айрес\r\n");
}

// F6 writes only inside the installation and outside UTIL: a path typed to leave it, onto a
// record, or an EXPORT folder that links elsewhere is refused, and nothing is written there.
TEST(KoltExchange, AnExportNeverLeavesTheInstallationNorWritesIntoTheArchive) {
  DemoInstallation inst;
  const std::string record = inst.read("UTIL/ARCHIVES/0001");
  std::string erase;
  for (int k = 0; k < 15; ++k) erase += "key Backspace\n";  // "EXPORT\\0001.AAF" offered
  auto r = inst.run("UTIL/KOLT.EXE", "key F6\n" + erase + "type ..\\out.AAF\nkey Enter\nkey F6\n" +
                                         erase + "type UTIL\\ARCHIVES\\0001\nkey Enter\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("out.AAF: outside the installation"));
  EXPECT_TRUE(inst.logged("0001: inside UTIL, where the archive is"));
  EXPECT_FALSE(std::filesystem::exists(inst.root().parent_path() / "out.AAF"));
  EXPECT_EQ(inst.read("UTIL/ARCHIVES/0001"), record);

  const std::filesystem::path elsewhere = inst.root().string() + "-elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::create_symlink(elsewhere, inst.root() / "EXPORT");
  r = inst.run("UTIL/KOLT.EXE", "key F6\nkey Enter\nkey Esc\n");
  EXPECT_TRUE(inst.logged("outside the installation"));
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  std::filesystem::remove_all(elsewhere);
}

TEST(MeranExchange, ExportsThePersonToTheExportFolder) {
  DemoInstallation inst;
  inst.write("UTIL/BUF", "E\r\n0002\r\n");
  auto r = inst.run("UTIL/MERAN.EXE", "key e\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("EXPORT\\0002.AAF"));
  EXPECT_EQ(inst.read("EXPORT/0002.AAF"),
            // The demo's side file gives the local clock time, the town and its zone.
            std::string(zodrin::exchange::kAafExportHeader) +
                "#A93:Ветров,Борис,m,3.11.1954,3:15,Буэнос-Айрес,Аргентина\r\n"
                "#B93:2435049.760417,34s36,58w22,4hw00,1\r\n#ZNAM:-03\r\n#COM:Буэнос-Айрес\r\n");
  // A person file that is not there is said so.
  inst.write("UTIL/BUF", "E\r\n0099\r\n");
  r = inst.run("UTIL/MERAN.EXE", "key У\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("НЕ ЗАПИСАН:"));
  EXPECT_FALSE(std::filesystem::exists(inst.root() / "EXPORT/0099.AAF"));
}

}  // namespace
