// The settings file: reading, replacing and guarding its values.
#include <gtest/gtest.h>

#include <fstream>
#include "app/base/settings_file.h"
#include "fakes.h"

namespace kolt::test {
namespace {

TEST(SettingsFile, MissingFileReadsEmptyAndWriteCreatesSectionAndKey) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    EXPECT_EQ(ReadIniValue(ini, "Ruduzo", "HumanName"), "");
    WriteIniValue(ini, "Ruduzo", "HumanName", "CLYDE");
    EXPECT_EQ(ReadFile(ini), "[Ruduzo]\nHumanName=CLYDE\n");
    EXPECT_EQ(ReadIniValue(ini, "ruduzo", "HUMANNAME"), "CLYDE");
}

TEST(SettingsFile, ReplacesTheValueAndKeepsEverythingElse) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    WriteFile(ini,
          "; kept comment\r\n[Other]\r\nHumanName=Zed\r\n\r\n[RUDUZO]\r\nColour=blue\r\n"
          "humanname = Bob\r\nTail=1\r\n");
    WriteIniValue(ini, "Ruduzo", "HumanName", "Ann");
    EXPECT_EQ(ReadFile(ini),
              "; kept comment\n[Other]\nHumanName=Zed\n\n[RUDUZO]\nColour=blue\nHumanName=Ann\nTail=1\n");
    EXPECT_EQ(ReadIniValue(ini, "Ruduzo", "HumanName"), "Ann");
    EXPECT_EQ(ReadIniValue(ini, "Other", "HumanName"), "Zed");
}

TEST(SettingsFile, AddsAMissingKeyAtTheEndOfItsSection) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    WriteFile(ini, "[Ruduzo]\nColour=blue\n\n[Next]\nA=1\n");
    WriteIniValue(ini, "Ruduzo", "HumanName", "Ann");
    EXPECT_EQ(ReadFile(ini), "[Ruduzo]\nColour=blue\nHumanName=Ann\n\n[Next]\nA=1\n");
}

TEST(SettingsFile, ReadsBackAtMost255Characters) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    WriteIniValue(ini, "Ruduzo", "HumanName", std::string(300, 'x'));
    EXPECT_EQ(ReadIniValue(ini, "Ruduzo", "HumanName"), std::string(255, 'x'));
    // Characters, not bytes: a multi-byte name is never cut inside a character.
    std::string accented;
    for (int i = 0; i < 300; ++i) accented += "\xC3\xA9";
    WriteIniValue(ini, "Ruduzo", "HumanName", accented);
    EXPECT_EQ(ReadIniValue(ini, "Ruduzo", "HumanName"), accented.substr(0, 510));
}

TEST(SettingsFile, ControlCharactersCannotAddLinesOrSections) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    WriteIniValue(ini, "Ruduzo", "HumanName", "Ann\r\n[Evil]\nInjected=1\x01");
    EXPECT_EQ(ReadFile(ini), "[Ruduzo]\nHumanName=Ann[Evil]Injected=1\n");
    EXPECT_EQ(ReadIniValue(ini, "Evil", "Injected"), "");
}

TEST(SettingsFile, AnUnwritableFolderFailsQuietlyAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string ini = dir.File("missing-folder/koltpinger.ini");
    EXPECT_FALSE(WriteIniValue(ini, "Ruduzo", "HumanName", "Ann"));
    EXPECT_EQ(ReadIniValue(ini, "Ruduzo", "HumanName"), "");
}

TEST(SettingsFile, AFailedSaveKeepsTheOldFileWhole) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    WriteIniValue(ini, "Ruduzo", "HumanName", "Ann");
    // The temporary file's place is taken by a folder: the save cannot happen.
    std::filesystem::create_directory(ini + ".tmp");
    EXPECT_FALSE(WriteIniValue(ini, "Ruduzo", "HumanName", "Bob"));
    EXPECT_EQ(ReadFile(ini), "[Ruduzo]\nHumanName=Ann\n");
}

}  // namespace
}  // namespace kolt::test
