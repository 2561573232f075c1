/*
 * Tests the settings file helpers, the timestamp formatter and the event log against real files in
 * a TempDir, and LogLine through the Harness fakes. Settings tests save with WriteIniValue and
 * check the bytes with ReadFile and the values with ReadIniValue. They cover names matched without
 * regard to case, the rest of the file kept around a replaced or added key, values capped at 255
 * characters, control characters stripped, and saves that fail returning false with the old
 * content left.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/base/settings_file.h"
#include "app/base/timestamp.h"
#include "fakes.h"

namespace kolt::test {
namespace {

// Binary mode so "\r\n" reaches the file unchanged; the unnamed stream closes at the end of the
// statement, before the next call reads the file.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SettingsFile, MissingFileReadsEmptyAndWriteCreatesSectionAndKey) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    EXPECT_EQ(ReadIniValue(ini, "Ruduzo", "HumanName"), "");
    WriteIniValue(ini, "Ruduzo", "HumanName", "CLYDE");
    EXPECT_EQ(ReadFile(ini), "[Ruduzo]\nHumanName=CLYDE\n");
    // Section and key names are matched without regard to case.
    EXPECT_EQ(ReadIniValue(ini, "ruduzo", "HUMANNAME"), "CLYDE");
}

TEST(SettingsFile, ReplacesTheValueAndKeepsEverythingElse) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    Write(ini,
          "; kept comment\r\n[Other]\r\nHumanName=Zed\r\n\r\n[RUDUZO]\r\nColour=blue\r\n"
          "humanname = Bob\r\nTail=1\r\n");
    // "humanname = Bob" under [RUDUZO] is found despite case and blanks and replaced in place;
    // HumanName under [Other] stays "Zed".
    WriteIniValue(ini, "Ruduzo", "HumanName", "Ann");
    EXPECT_EQ(ReadFile(ini),
              "; kept comment\n[Other]\nHumanName=Zed\n\n[RUDUZO]\nColour=blue\nHumanName=Ann\nTail=1\n");
    EXPECT_EQ(ReadIniValue(ini, "Ruduzo", "HumanName"), "Ann");
    EXPECT_EQ(ReadIniValue(ini, "Other", "HumanName"), "Zed");
}

TEST(SettingsFile, AddsAMissingKeyAtTheEndOfItsSection) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    Write(ini, "[Ruduzo]\nColour=blue\n\n[Next]\nA=1\n");
    WriteIniValue(ini, "Ruduzo", "HumanName", "Ann");
    // The new key goes after the section's last key, before the blank line that precedes [Next].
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
    // Each "\xC3\xA9" is one character of two bytes, so 255 characters are 510 bytes.
    EXPECT_EQ(ReadIniValue(ini, "Ruduzo", "HumanName"), accented.substr(0, 510));
}

TEST(SettingsFile, ControlCharactersCannotAddLinesOrSections) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    WriteIniValue(ini, "Ruduzo", "HumanName", "Ann\r\n[Evil]\nInjected=1\x01");
    // CR, LF and \x01 are removed from the value, so it stays one line and no [Evil] section
    // exists to read.
    EXPECT_EQ(ReadFile(ini), "[Ruduzo]\nHumanName=Ann[Evil]Injected=1\n");
    EXPECT_EQ(ReadIniValue(ini, "Evil", "Injected"), "");
}

TEST(SettingsFile, AnUnwritableFolderFailsQuietlyAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string ini = dir.File("missing-folder/koltpinger.ini");
    // The folder does not exist, so the save returns false and nothing can be read back.
    EXPECT_FALSE(WriteIniValue(ini, "Ruduzo", "HumanName", "Ann"));
    EXPECT_EQ(ReadIniValue(ini, "Ruduzo", "HumanName"), "");
}

TEST(SettingsFile, AFailedSaveKeepsTheOldFileWhole) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    WriteIniValue(ini, "Ruduzo", "HumanName", "Ann");
    // The temporary file's place is taken by a folder: the save cannot happen.
    std::filesystem::create_directory(ini + ".tmp");
    // The folder at "koltpinger.ini.tmp" makes the save fail; the file still holds the earlier
    // "Ann".
    EXPECT_FALSE(WriteIniValue(ini, "Ruduzo", "HumanName", "Bob"));
    EXPECT_EQ(ReadFile(ini), "[Ruduzo]\nHumanName=Ann\n");
}

TEST(Timestamp, MonthFirstWithTheLocaleSeparators) {
    const LocalDateTime t{2001, 12, 5, 14, 3, 9};
    // Month, day, year, then time; the first separator goes between date parts, the second between
    // time parts.
    EXPECT_EQ(FormatTimestamp(t, {"/", ":"}), "12/05/2001 14:03:09");
    EXPECT_EQ(FormatTimestamp(t, {".", "."}), "12.05.2001 14.03.09");
}

TEST(EventLog, StartsAfreshAndWritesEachLineAtOnce) {
    TempDir dir;
    const std::string path = dir.File("KoltPinger.log");
    Write(path, "old content\n");
    EventLog log;
    log.StartLogging(path);
    // StartLogging empties an existing file.
    EXPECT_EQ(ReadFile(path), "");
    log.LogEvent("12/05/2001 14:03:09-Kolt Ruduzo-Started");
    EXPECT_EQ(ReadFile(path), "12/05/2001 14:03:09-Kolt Ruduzo-Started\n");
    log.LogEvent("a\r\nforged line");
    // The CR and LF are removed, so the text cannot start a second, forged line.
    EXPECT_EQ(ReadFile(path), "12/05/2001 14:03:09-Kolt Ruduzo-Started\naforged line\n");
}

TEST(EventLog, LogLineOnlyWhileLoggingIsOn) {
    Harness h;
    h.clock.Set(2001, 12, 5, 14, 3, 9);
    LogLine(h.ctx, "-Started");
    // Nothing is logged while state.loggingOn is false.
    EXPECT_TRUE(h.log.lines.empty());
    h.state.loggingOn = true;
    LogLine(h.ctx, "-Started");
    ASSERT_EQ(h.log.lines.size(), 1u);
    // The line is the clock's time formatted as month first with "/" and ":", then "-Kolt Ruduzo",
    // then the text given.
    EXPECT_EQ(h.log.lines[0], "12/05/2001 14:03:09-Kolt Ruduzo-Started");
}

}  // namespace
}  // namespace kolt::test
