// The settings file as the user's data: reading, replacing and guarding its
// values; what a save keeps, names that cannot be stored, older single-byte
// names, and files that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/base/settings_file.h"
#include "app/base/text.h"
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
    // Blanks around a value, as an editor may leave them, are not part of it.
    EXPECT_EQ(IniValueIn("[Ruduzo]\r\nHumanName = \tAnn Lee \t\r\n", "Ruduzo", "HumanName"), "Ann Lee");
}

TEST(SettingsFile, ReplacesTheValueAndKeepsEverythingElse) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    WriteFile(ini,
          "; kept comment\r\n[Other]\r\nHumanName=Zed\r\n\r\n[RUDUZO]\r\nColour=blue\r\n"
          "humanname = Bob\r\nTail=1\r\n");
    WriteIniValue(ini, "Ruduzo", "HumanName", "Ann");
    // Byte for byte: the file's CR LF line ends stay.
    EXPECT_EQ(ReadBytes(ini),
              "; kept comment\r\n[Other]\r\nHumanName=Zed\r\n\r\n[RUDUZO]\r\nColour=blue\r\n"
              "HumanName=Ann\r\nTail=1\r\n");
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

TEST(SettingsFile, AFailedSaveKeepsTheOldFileWholeAndLeavesNothingBehind) {
    TempDir dir;
    // A name so long that no temporary file fits beside it (a name of the
    // folder over 255 bytes; on Windows a path over 259 characters): the
    // save cannot happen, whoever runs it.
#ifdef _WIN32
    const std::size_t length = 255 - dir.File("").size();
#else
    const std::size_t length = 250;
#endif
    const std::string name = std::string(length - 4, 'k') + ".ini";
    const std::string ini = dir.File(name);
    WriteFile(ini, "[Ruduzo]\nHumanName=Ann\n");
    EXPECT_FALSE(WriteIniValue(ini, "Ruduzo", "HumanName", "Bob"));
    EXPECT_EQ(ReadFile(ini), "[Ruduzo]\nHumanName=Ann\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string(), name);
}

TEST(SettingsFile, ASaveKeepsEveryOtherByteAndTheFilesLineEnds) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"LF", "[Ruduzo]\nHumanName=Bob\nColour=blue\n", "[Ruduzo]\nHumanName=Ann\nColour=blue\n"},
        {"CR LF", "[Ruduzo]\r\nHumanName=Bob\r\nColour=blue\r\n", "[Ruduzo]\r\nHumanName=Ann\r\nColour=blue\r\n"},
        {"mixed ends stay each as they were", "[Ruduzo]\r\nHumanName=Bob\nColour=blue\r\n",
         "[Ruduzo]\r\nHumanName=Ann\nColour=blue\r\n"},
        {"a key added takes the file's end", "; x\r\n[Ruduzo]\r\nColour=blue\r\n\r\n[Next]\r\n",
         "; x\r\n[Ruduzo]\r\nColour=blue\r\nHumanName=Ann\r\n\r\n[Next]\r\n"},
        {"no final line end stays so", "[Ruduzo]\r\nColour=blue", "[Ruduzo]\r\nColour=blue\r\nHumanName=Ann"},
        {"a section added after a last line without end", "[Other]\r\nA=1",
         "[Other]\r\nA=1\r\n[Ruduzo]\r\nHumanName=Ann\r\n"},
        {"byte order mark", "\xEF\xBB\xBF[Ruduzo]\r\nHumanName=Bob\r\n", "\xEF\xBB\xBF[Ruduzo]\r\nHumanName=Ann\r\n"},
        {"lone CR inside a line", "[Ruduzo]\nNote=a\rb\nHumanName=Bob\n", "[Ruduzo]\nNote=a\rb\nHumanName=Ann\n"},
        {"other bytes of an older code page", "[Ruduzo]\r\nCity=Z\xFCrich\r\nHumanName=Bob\r\n",
         "[Ruduzo]\r\nCity=Z\xFCrich\r\nHumanName=Ann\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string ini = dir.File("koltpinger.ini");
        WriteFile(ini, c.before);
        std::string whyNot;
        EXPECT_TRUE(WriteIniValue(ini, "Ruduzo", "HumanName", "Ann", whyNot)) << c.what << ": " << whyNot;
        EXPECT_EQ(ReadBytes(ini), c.after) << c.what;
        EXPECT_EQ(ReadIniValue(ini, "Ruduzo", "HumanName"), "Ann") << c.what;
    }
}

// A section with "]" or a key with "=" or a leading "[" would be written as
// a line that reads back under another name, or as a new section.
TEST(SettingsFile, NamesThatWouldReadBackAsOthersAreRefusedAndNothingIsWritten) {
    struct Case {
        std::string section;
        std::string key;
    };
    const Case cases[] = {
        {"Ru]duzo", "HumanName"}, {"Ruduzo]", "HumanName"}, {"Ruduzo", "Human=Name"}, {"Ruduzo", "[Evil]"},
        {"Ruduzo", "  [Evil]"},   {"Ruduzo", ""},          {"", "HumanName"},         {"Ruduzo", "\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string ini = dir.File("koltpinger.ini");
        const std::string before = "[Ruduzo]\nHumanName=Bob\n";
        WriteFile(ini, before);
        std::string whyNot;
        EXPECT_FALSE(WriteIniValue(ini, c.section, c.key, "x", whyNot)) << c.section << " / " << c.key;
        EXPECT_FALSE(whyNot.empty());
        EXPECT_EQ(ReadBytes(ini), before) << c.section << " / " << c.key;
    }
}

// The reader takes a section or key name by the writer's rule: what the
// writer stores under a name is found under that name, and a name the
// writer refuses is found nowhere, whatever the file holds.
TEST(SettingsFile, TheReaderTakesNamesByTheWritersRule) {
    struct Case {
        std::string section;
        std::string key;
    };
    const Case spellings[] = {
        {" Ruduzo\t", "HumanName"}, {"Ruduzo", "\tHumanName  "}, {"Ru\x01" "duzo", "Human\x7FName"},
        {"ruDUZO", "humanname"},    {"\r\nRuduzo", "HumanName\n"},
    };
    for (const Case& c : spellings) {
        SCOPED_TRACE(c.section + " / " + c.key);
        TempDir dir;
        const std::string ini = dir.File("koltpinger.ini");
        WriteFile(ini, "[Ruduzo]\nHumanName=Bob\n");
        std::string whyNot;
        ASSERT_TRUE(WriteIniValue(ini, c.section, c.key, "Ann", whyNot)) << whyNot;
        const std::string bytes = ReadBytes(ini);
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2) << bytes;  // replaced, not added
        EXPECT_EQ(ReadIniValue(ini, c.section, c.key), "Ann");
        EXPECT_EQ(ReadIniValue(ini, "Ruduzo", "HumanName"), "Ann");
    }
    // Each line's name as the parser splits it: never reachable through a
    // name the writer refuses.
    const std::string file = "[Ruduzo]\n[Evil=1\nHuman=Name=2\n[A]B]\nC=3\n";
    EXPECT_EQ(IniValueIn(file, "Ruduzo", "[Evil"), "");
    EXPECT_EQ(IniValueIn(file, "Ruduzo", "Human=Name"), "");
    EXPECT_EQ(IniValueIn(file, "A]B", "C"), "");
    EXPECT_EQ(IniValueIn(file, "", "C"), "");
    EXPECT_EQ(IniValueIn(file, "A", "C"), "3");
}

TEST(SettingsFile, ANameInTheOlderSingleByteCodePageReadsAsWritten) {
    struct Case {
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        {"Jos\xE9", "Jos\xC3\xA9"},                            // é
        {"\x80uro \x93quoted\x94", "\xE2\x82\xAC" "uro \xE2\x80\x9Cquoted\xE2\x80\x9D"},  // € “ ”
        {"Jos\xC3\xA9", "Jos\xC3\xA9"},                        // already UTF-8: unchanged
        {"\xC3", "\xC3\x83"},                                  // a cut UTF-8 sequence is not UTF-8
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},      // a surrogate is not UTF-8 either
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniValueIn("[Ruduzo]\r\nHumanName=" + c.stored + "\r\n", "Ruduzo", "HumanName"), c.shown);
        EXPECT_EQ(Utf8FromStoredText(c.stored), c.shown);
    }
    // 255 characters, not bytes, of the converted name.
    EXPECT_EQ(IniValueIn("[Ruduzo]\nHumanName=" + std::string(300, '\xE9') + "\n", "Ruduzo", "HumanName").size(),
              510u);
}

platform::FileContent Refused(const std::string& reason) {
    platform::FileContent c;
    c.state = platform::FileContent::State::Unreadable;
    c.reason = reason;
    return c;
}

TEST(SettingsFile, AFileThatCannotBeReadWholeIsNeverWritten) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    const std::string before = "[Ruduzo]\nHumanName=Bob\nKey1=1\nKey2=2\n";
    WriteFile(ini, before);
    // As a read failing after the first bytes would: the file is there but
    // not known whole.
    const SettingsReader failsPartWay = [](const std::string&) { return Refused("Input/output error"); };
    std::string whyNot;
    EXPECT_FALSE(WriteIniValue(ini, "Ruduzo", "HumanName", "Ann", whyNot, failsPartWay));
    EXPECT_NE(whyNot.find("Input/output error"), std::string::npos) << whyNot;
    EXPECT_EQ(ReadBytes(ini), before);
}

TEST(SettingsFile, AFileLargerThanTheBoundIsNotReadAndNotWritten) {
    TempDir dir;
    const std::string ini = dir.File("koltpinger.ini");
    const std::string before = "[Ruduzo]\nHumanName=Bob\n" + std::string(kMaxSettingsBytes, ';');
    WriteFile(ini, before);
    EXPECT_EQ(ReadSettingsFile(ini).state, platform::FileContent::State::Unreadable);
    EXPECT_EQ(ReadIniValue(ini, "Ruduzo", "HumanName"), "");
    EXPECT_FALSE(WriteIniValue(ini, "Ruduzo", "HumanName", "Ann"));
    EXPECT_EQ(ReadBytes(ini), before);
}

}  // namespace
}  // namespace kolt::test
