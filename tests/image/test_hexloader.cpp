#include "common/language.h"
#include "hexload.h"
#include "tests/support/filepermissions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <thread>

namespace valdrix::image {
namespace {

using namespace test;

struct LoadCase {
    const char* name;
    QByteArray text;
    CellMap cells; // every cell that differs from the blank image
    Fails fails = Fails::No;
    const char* error = "";
};

class LoadText : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadText, PlacesTheRecordsOrStops) {
    const LoadCase& c = GetParam();
    const LoadResult result = loadText(c.text);
    EXPECT_EQ(result.fails, c.fails) << result.error;
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.cells, c.cells);
}

constexpr char kConversionDollar[] = "Ligne 1 : '$' n'est pas une valeur entière correcte";

// Checksums are those of the records as written; every record below is
// valid unless its case is about a bad one.
const LoadCase kCases[] = {
    {"SixteenBytesAtZero",
     ":100000008A0100308A0008000000000000000000A3\n:00000001FF\n",
     {{"prog(1,0)", "018A"},
      {"prog(2,0)", "3000"},
      {"prog(3,0)", "008A"},
      {"prog(4,0)", "0008"},
      {"prog(5,0)", "0000"},
      {"prog(6,0)", "0000"},
      {"prog(7,0)", "0000"},
      {"prog(8,0)", "0000"}}},
    {"FirstConfigurationWord", ":02400E00723FFF\n", {{"config(8,0)", "3F72"}}},
    {"SecondConfigurationWord", ":02401000FC3F73\n", {{"config(1,1)", "3FFC"}}},
    {"EepromBytes",
     ":084200000100020003000400AC\n",
     {{"data(1,0)", "0001"}, {"data(2,0)", "0002"}, {"data(3,0)", "0003"}, {"data(4,0)", "0004"}}},
    {"OnlyEndOfFile", ":00000001FF\n", {}},
    {"ZeroExtendedLinearAddress", ":020000040000FA\n:00000001FF\n", {}},
    {"ZeroExtendedSegmentAddress", ":020000020000FC\n", {}},
    {"NonZeroUpperAddressHidesDataUntilZeroAgain",
     ":020000040001F9\n:02000000AAAAAA\n:020000040000FA\n:020002000E0FDF\n",
     {{"prog(2,0)", "0F0E"}}},
    {"NonZeroSegmentHidesData", ":020000021000EC\n:02000000AAAAAA\n", {}},
    {"StartAddressRecords", ":0400000300001234B3\n:0400000500001234B1\n", {}},
    {"NinthWordGoesToTheNextRow",
     ":1200000001300230033004300530063007300830093011\n",
     {{"prog(1,0)", "3001"},
      {"prog(2,0)", "3002"},
      {"prog(3,0)", "3003"},
      {"prog(4,0)", "3004"},
      {"prog(5,0)", "3005"},
      {"prog(6,0)", "3006"},
      {"prog(7,0)", "3007"},
      {"prog(8,0)", "3008"},
      {"prog(1,1)", "3009"}}},
    {"RecordAtTheInterruptVectorRunsIntoRowOne",
     ":10000800013102310331043105310631073108313C\n",
     {{"prog(5,0)", "3101"},
      {"prog(6,0)", "3102"},
      {"prog(7,0)", "3103"},
      {"prog(8,0)", "3104"},
      {"prog(1,1)", "3105"},
      {"prog(2,1)", "3106"},
      {"prog(3,1)", "3107"},
      {"prog(4,1)", "3108"}}},
    {"WordsPastProgramMemoryAreDropped",
     ":101FF8000132023203320432053206320732083225\n",
     {{"prog(5,511)", "3201"},
      {"prog(6,511)", "3202"},
      {"prog(7,511)", "3203"},
      {"prog(8,511)", "3204"}}},
    {"WordsPastTheConfigurationAreaAreDropped",
     ":08401C00E10EE20EE30EE40EDA\n",
     {{"config(7,1)", "0EE1"}, {"config(8,1)", "0EE2"}}},
    {"WordsPastTheEepromAreDropped",
     ":0843FC0011002200330044000F\n",
     {{"data(7,31)", "0011"}, {"data(8,31)", "0022"}}},
    {"AddressesBetweenTheAreasLeaveNoTrace",
     ":02200000341298\n:02402000341258\n:02440000341274\n",
     {}},
    {"LowerCaseDigitsAreShownUpperCase", ":02000000ab3f14\n", {{"prog(1,0)", "3FAB"}}},
    {"EmptyDataRecord", ":0000000000\n", {}},
    {"LaterRecordOverwrites", ":02000000AAAAAA\n:02000000AB3F14\n", {{"prog(1,0)", "3FAB"}}},
    {"NothingAfterEndOfFileIsRead",
     ":02000000AAAAAA\n:00000001FF\n:02000200BBBB86\nnot a record\n\n",
     {{"prog(1,0)", "AAAA"}}},
    {"CtrlZEndsTheText", ":02000000AAAAAA\n\x1a:02000200BBBB86\ngarbage", {{"prog(1,0)", "AAAA"}}},
    {"CtrlZRightAfterARecord", ":02000000AAAAAA\x1agarbage", {{"prog(1,0)", "AAAA"}}},
    {"BlankLinesAndTrailingBlanks",
     "\n  \t\n:02000000AAAAAA \t \r\n\t\n:020002000E0FDF\t\n   ",
     {{"prog(1,0)", "AAAA"}, {"prog(2,0)", "0F0E"}}},
    {"NoRecordAtAllEndsInError", "", {}, Fails::Conversion, kConversionDollar},
    {"OnlyBlankLinesEndInError", "\n \r\n\t\r\r", {}, Fails::Conversion, kConversionDollar},
    {"OnlyCtrlZEndsInError", "\x1a:02000000AAAAAA\n", {}, Fails::Conversion, kConversionDollar},
    {"CountNotHexadecimal",
     ":02000000AAAAAA\n:0G000000\n:02000200BBBB86\n",
     {{"prog(1,0)", "AAAA"}},
     Fails::Conversion,
     "Ligne 2 : '$0G' n'est pas une valeur entière correcte"},
    {"AddressNotHexadecimal",
     ":0200x000AAAAAA\n",
     {},
     Fails::Conversion,
     "Ligne 1 : '$00x0' n'est pas une valeur entière correcte"},
    {"AddressFieldMissing", ":1\n", {}, Fails::Conversion, kConversionDollar},
    {"TextThatIsNoRecord",
     "hello\n",
     {},
     Fails::Conversion,
     "Ligne 1 : '$el' n'est pas une valeur entière correcte"},
    {"LeadingBlankIsNoStartCode",
     " :02000000AAAAAA\n",
     {},
     Fails::Conversion,
     "Ligne 1 : '$:0' n'est pas une valeur entière correcte"},
    // A UTF-8 byte-order mark is skipped at the very start of the text only;
    // anywhere else, or cut short, its bytes are text.
    {"ByteOrderMarkAtTheStart",
     "\xEF\xBB\xBF:02000000AAAAAA\r\n:00000001FF\r\n",
     {{"prog(1,0)", "AAAA"}}},
    {"ByteOrderMarkAloneIsNoRecord", "\xEF\xBB\xBF", {}, Fails::Conversion, kConversionDollar},
    {"ByteOrderMarkTwice",
     "\xEF\xBB\xBF\xEF\xBB\xBF:02000000AAAAAA\n",
     {},
     Fails::Conversion,
     "Ligne 1 : '$\u00bb\u00bf' n'est pas une valeur entière correcte"},
    {"ByteOrderMarkOnTheSecondLine",
     ":02000000AAAAAA\n\xEF\xBB\xBF:020002000E0FDF\n",
     {{"prog(1,0)", "AAAA"}},
     Fails::Conversion,
     "Ligne 2 : '$\u00bb\u00bf' n'est pas une valeur entière correcte"},
    {"ByteOrderMarkCutShort",
     "\xEF\xBB:02000000AAAAAA\n",
     {},
     Fails::Conversion,
     "Ligne 1 : '$\u00bb:' n'est pas une valeur entière correcte"},
    {"LineOfThreeCharacters",
     ":02000000AAAAAA\n\n:02\n",
     {{"prog(1,0)", "AAAA"}},
     Fails::Conversion,
     "Ligne 3 : '$' n'est pas une valeur entière correcte"},
    {"MissingStartCode",
     ":02000000AAAAAA\n;020002000E0FDF\n",
     {{"prog(1,0)", "AAAA"}},
     Fails::File,
     "Ligne 2 : le code de début « : » manque"},
    {"NonHexadecimalData",
     ":02000000G03FXX\n",
     {},
     Fails::File,
     "Ligne 1 : caractère non hexadécimal en position 10"},
    {"BlankInsideARecord",
     ":02000000AA AAAA\n",
     {},
     Fails::File,
     "Ligne 1 : caractère non hexadécimal en position 12"},
    {"RecordTooShortForItsCount",
     ":100000008A01A3\n",
     {},
     Fails::File,
     "Ligne 1 : longueur incorrecte pour 16 octets de données (43 caractères attendus, 15 lus)"},
    {"RecordTooLongForItsCount",
     ":00000001FFFF\n",
     {},
     Fails::File,
     "Ligne 1 : longueur incorrecte pour 0 octet de données (11 caractères attendus, 13 lus)"},
    {"RecordWithoutItsChecksum",
     ":0000000",
     {},
     Fails::File,
     "Ligne 1 : enregistrement trop court (8 caractères, 11 au moins)"},
    {"CtrlZInsideARecord",
     ":02000000AA\x1a"
     "AAAA\n",
     {},
     Fails::File,
     "Ligne 1 : longueur incorrecte pour 2 octets de données (15 caractères attendus, 11 lus)"},
    {"WrongChecksumNamesBothSums",
     ":02000000AAAAAA\n\n:02000000A4004F\n",
     {{"prog(1,0)", "AAAA"}},
     Fails::File,
     "Ligne 3 : somme de contrôle incorrecte (lue 4F, calculée 5A)"},
    {"UnknownRecordType",
     ":00000006FA\n",
     {},
     Fails::File,
     "Ligne 1 : type d'enregistrement inconnu (06)"},
    {"ExtendedAddressOfFourBytes",
     ":0400000400000000F8\n",
     {},
     Fails::File,
     "Ligne 1 : enregistrement d'adresse étendue de 4 octets de données au lieu de 2"},
    {"LineLongerThanAnyRecord",
     ":00000000" + QByteArray(600, '0') + "\n",
     {},
     Fails::File,
     "Ligne 1 : longueur incorrecte pour 0 octet de données (11 caractères attendus, plus de 521 "
     "lus)"},
    {"LongestRecordWithTrailingBlanks",
     ":FF0000003412" + QByteArray("FF3F").repeated(126) + "0037" + QByteArray(2000, ' ') + "\n",
     {{"prog(1,0)", "1234"}, {"prog(8,15)", "3F00"}}},
    {"BlanksInsideALineAreCountedNotKept",
     ":02000000" + QByteArray(1'000'000, ' ') + "0\n",
     {},
     Fails::File,
     "Ligne 1 : caractère non hexadécimal en position 10"},
    // Error texts show every byte of a field, control characters as their
    // pictures.
    {"NulInTheCountField",
     QByteArray(":\0\n", 3),
     {},
     Fails::Conversion,
     "Ligne 1 : '$\u2400' n'est pas une valeur entière correcte"},
    {"NulAndEscapeInTheAddressField",
     QByteArray(":02\0\x1b\x7f\xe9", 7),
     {},
     Fails::Conversion,
     "Ligne 1 : '$\u2400\u241b\u2421\u00e9' n'est pas une valeur entière correcte"},
};

INSTANTIATE_TEST_SUITE_P(Records, LoadText, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Each kind of bad line the user guide lists, on line 3 after a good record and
// a blank line: the refusal names line 3 whatever the kind.
TEST(LoadText, EveryRefusalNamesItsLine) {
    const QByteArray badLines[] = {
        ":0G000000AAAAAA",                  // count not hexadecimal
        ":0200x000AAAAAA",                  // address not hexadecimal
        "hello",                            // text
        " :02000000AAAAAA",                 // a leading blank
        ":02",                              // three characters
        "\xEF\xBB\xBF:02000000AAAAAA",      // a byte-order mark not at the start
        ";02000000AAAAAA",                  // no start code
        ":02000000G03FXX",                  // a character not hexadecimal
        ":0000000",                         // too short for any record
        ":100000008A01A3",                  // too short for its count
        ":02000000A4004F",                  // checksum
        ":00000006FA",                      // unknown type
        ":0400000400000000F8",              // extended address of four bytes
        ":00000000" + QByteArray(600, '0'), // longer than any record
    };
    for (const QByteArray& bad : badLines) {
        const LoadResult result = loadText(":02000000AAAAAA\r\n\r\n" + bad + "\r\n:00000001FF\r\n");
        EXPECT_NE(result.fails, Fails::No) << bad.toStdString();
        EXPECT_TRUE(result.error.starts_with("Ligne 3 : ")) << result.error;
        EXPECT_EQ(result.cells, (CellMap{{"prog(1,0)", "AAAA"}})) << bad.toStdString();
    }
}

// Whether the text ended with its end-of-file record: without it, the text
// loads but may have been cut short.
TEST(LoadText, ReportsTheEndRecord) {
    const std::pair<QByteArray, bool> cases[] = {
        {":02000000AAAAAA\n:00000001FF\n", true},
        {":02000000AAAAAA\n:00000001FF\ngarbage after the end\n", true},
        {":02000000AAAAAA\n:00123401B9", true}, // any address, no line end
        {":02000000AAAAAA\n", false},
        {":02000000AAAAAA\n\x1a:00000001FF\n", false},
        {":02000000AAAAAA\n:0400000300001234B3\n", false},
    };
    for (const auto& [text, endRecord] : cases) {
        const LoadResult result = loadText(text);
        EXPECT_EQ(result.error, "") << text.toStdString();
        EXPECT_EQ(result.endRecord, endRecord) << text.toStdString();
        EXPECT_EQ(result.cells, (CellMap{{"prog(1,0)", "AAAA"}})) << text.toStdString();
    }
}

// The words of program memory and the configuration area a file gives, so
// that a file with nothing to program is not taken for a blank chip's image.
TEST(LoadText, CountsTheWordsToProgram) {
    const std::pair<QByteArray, std::uint64_t> cases[] = {
        {":00000001FF\n", 0},
        {":020000040000FA\n:02420000560066\n:00000001FF\n", 0}, // EEPROM 2100
        {":042000001122334432\n:00000001FF\n", 0},              // past program memory
        {":03000000AAAAAAFF\n:00000001FF\n", 2},                // 0000 and half of 0001
        {":02400E00723FFF\n:00000001FF\n", 1},                  // CONFIG1
    };
    for (const auto& [text, words] : cases) {
        ChipImage tables;
        tables.blank();
        EXPECT_EQ(loadHexText(text, tables).programmableWords, words) << text.toStdString();
    }
}

// Text after the end record is not loaded, and the line where it starts is
// reported: two files joined with cat load as the first one, with a warning.
TEST(LoadText, ReportsTheLineOfTextAfterTheEndRecord) {
    const QByteArray first = ":02000000AAAAAA\r\n:00000001FF\r\n";
    const QByteArray second = ":020002000E0FDF\r\n:00000001FF\r\n";
    const std::pair<QByteArray, std::optional<std::int64_t>> cases[] = {
        {first + second, 3},
        {first + "\r\n \t\n\r" + second, 6},
        {first + "   garbage", 3},
        {first.chopped(2) + " \t", std::nullopt}, // blanks after the record are not text
        {first, std::nullopt},
        {first + "\n\n  \t\r\n", std::nullopt},
        {first + "\x1a" + second, std::nullopt}, // the text ends at the Ctrl-Z
        {first + "\r\n\x1a", std::nullopt},
    };
    for (const auto& [text, lineAfterEnd] : cases) {
        ChipImage tables;
        tables.blank();
        const HexLoadReport report = loadHexText(text, tables);
        EXPECT_TRUE(report.endRecord) << text.toStdString();
        EXPECT_EQ(report.lineAfterEnd, lineAfterEnd) << text.toStdString();
        EXPECT_EQ(changedCells(tables), (CellMap{{"prog(1,0)", "AAAA"}})) << text.toStdString();
    }
    EXPECT_EQ(loadWarnings({true, 0, 3}, "joined.hex"),
              QStringList{"Le fichier joined.hex continue après son enregistrement de fin, à la "
                          "ligne 3 : la suite n'est pas chargée. Deux fichiers ont-ils été mis "
                          "bout à bout ?"});
}

// Bytes at addresses that are not the chip's are counted, so that a file
// made for another chip does not pass for a good one.
TEST(LoadText, CountsTheBytesOutsideTheChip) {
    const std::pair<QByteArray, std::uint64_t> cases[] = {
        {":02000000AAAAAA\n:00000001FF\n", 0},
        {":042000001122334432\n:00000001FF\n", 4},              // word 1000: past program memory
        {":02402000AAAA4A\n:00000001FF\n", 2},                  // word 2010: past the configuration
        {":020000040001F9\n:02000000AAAAAA\n:00000001FF\n", 2}, // linear page 1
        {":03401E00AAAAAAA1\n:00000001FF\n", 1},                // 200F kept, 2010's low byte not
    };
    for (const auto& [text, outside] : cases) {
        ChipImage tables;
        tables.blank();
        EXPECT_EQ(loadHexText(text, tables).bytesOutsideChip, outside) << text.toStdString();
    }
    EXPECT_EQ(loadWarnings({true, 0, {}}, "a.hex"), QStringList());
    EXPECT_EQ(loadWarnings({false, 1, 7}, "a.hex").size(), 3);
}

// The warning of bytes outside the chip is one sentence that follows their
// count, in each language.
TEST(LoadText, BytesOutsideTheChipAreCountedInTheWholeSentence) {
    struct Case {
        std::uint64_t bytes;
        const char* french;
        const char* english;
    };
    const Case cases[] = {
        {1,
         "Le fichier a.hex contient 1 octet de données hors de la mémoire du PIC 16F88 : il ne "
         "sera pas programmé. Ce fichier est-il fait pour ce circuit ?",
         "The file a.hex contains 1 data byte outside the memory of the PIC 16F88: it will not be "
         "programmed. Is this file meant for this chip?"},
        {4,
         "Le fichier a.hex contient 4 octets de données hors de la mémoire du PIC 16F88 : ils ne "
         "seront pas programmés. Ce fichier est-il fait pour ce circuit ?",
         "The file a.hex contains 4 data bytes outside the memory of the PIC 16F88: they will "
         "not be programmed. Is this file meant for this chip?"},
    };
    const QLocale before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const HexLoadReport report{true, c.bytes, {}};
        EXPECT_EQ(loadWarnings(report, "a.hex"), QStringList{QString::fromUtf8(c.french)});
        const language::Translation english(QStringLiteral("en"));
        EXPECT_EQ(outsideChipWarning(report, "a.hex"), QString::fromUtf8(c.english));
    }
    QLocale::setDefault(before);
}

// Line numbers count past 2^31 lines: the error names the right line.
TEST(HexLoader, CountsLinesBeyondTwoToTheThirtyFirst) {
    ChipImage tables;
    tables.blank();
    HexLoader loader(tables);
    const std::string lineEnds(1 << 20, '\n');
    for (int piece = 0; piece < 2048; ++piece) {
        ASSERT_TRUE(loader.feed(lineEnds));
    }
    ASSERT_TRUE(loader.feed(":02000000AAAAAA\n"));
    try {
        loader.feed(":02000000A4004F\n");
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.text(),
                  "Ligne 2147483650 : somme de contrôle incorrecte (lue 4F, calculée 5A)");
    }
    EXPECT_EQ(changedCells(tables), (CellMap{{"prog(1,0)", "AAAA"}}));
}

// Pieces may cut the text anywhere, even between CR and LF or inside a
// byte-order mark: the image is the one of the whole text.
TEST(HexLoader, PiecesCutAnywhereGiveTheSameImage) {
    const QByteArray plain = fixtureText("odd_bytes.hex");
    ASSERT_TRUE(plain.contains("\r\n"));
    const CellMap whole = loadText(plain).cells;
    ASSERT_FALSE(whole.empty());
    for (const qsizetype size : {1, 2, 3, 7, 16})
        for (const QByteArray& text : {plain, "\xEF\xBB\xBF" + plain}) {
            ChipImage tables;
            tables.blank();
            HexLoader loader(tables);
            for (qsizetype at = 0; at < text.size(); at += size) {
                loader.feed(
                    std::string_view(text.constData() + at, std::min(size, text.size() - at)));
            }
            EXPECT_TRUE(loader.finish().endRecord);
            EXPECT_EQ(changedCells(tables), whole) << size;
        }
}

// The records of a file whose lines end in every way one line can end.
TEST(LoadText, EachLineEndCountsOneLine) {
    const QByteArray lines[] = {":02000000AAAAAA", ":020002000E0FDF", ":02000000A4004F"};
    for (const QByteArray end : {"\n", "\r", "\r\n"}) {
        const LoadResult result = loadText(lines[0] + end + lines[1] + end + end + lines[2] + end);
        EXPECT_EQ(result.error, "Ligne 4 : somme de contrôle incorrecte (lue 4F, calculée 5A)")
            << end.toHex().toStdString();
        EXPECT_EQ(result.cells, (CellMap{{"prog(1,0)", "AAAA"}, {"prog(2,0)", "0F0E"}}));
    }
    // A line feed then a carriage return are two line ends, and so are two
    // carriage returns before a line feed.
    EXPECT_EQ(loadText(lines[0] + "\n\r" + lines[2]).error,
              "Ligne 3 : somme de contrôle incorrecte (lue 4F, calculée 5A)");
    EXPECT_EQ(loadText(lines[0] + "\r\r\n" + lines[2]).error,
              "Ligne 3 : somme de contrôle incorrecte (lue 4F, calculée 5A)");
}

TEST(LoadFile, GpasmOutputHoldsExactlyTheAssembledWords) {
    for (const char* name : {"blink.hex", "blink_inhx8m.hex"}) {
        const LoadResult result = loadFile(fixture(name));
        EXPECT_EQ(result.error, "") << name;
        EXPECT_EQ(result.cells, blinkCells()) << name;
    }
}

TEST(LoadText, LineEndsOfAFileDoNotChangeItsImage) {
    const QByteArray lf = fixtureText("blink.hex");
    ASSERT_FALSE(lf.contains('\r'));
    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    QByteArray cr = lf;
    cr.replace("\n", "\r");
    QByteArray mixed = crlf;
    mixed.replace("\r\n:1", "\n:1").replace("\r\n:08", "\r:08");
    const QByteArray variants[] = {
        lf, crlf, cr, mixed, lf.chopped(1), crlf + "\x1a", cr + "\r\n \n"};
    for (const QByteArray& text : variants) {
        const LoadResult result = loadText(text);
        EXPECT_EQ(result.error, "") << text.toStdString();
        EXPECT_EQ(result.cells, blinkCells()) << text.toStdString();
    }
}

TEST(LoadFile, ErrorsOfTheFileItself) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct FileCase {
        QString path;
        const char* error;
    };
    const FileCase cases[] = {
        {dir.filePath("absent.hex"), "Fichier introuvable"},
        {dir.filePath("absent/blink.hex"), "Nom de fichier incorrect"},
        {fixture("blink.asm") + "/blink.hex", "Nom de fichier incorrect"},
        {"", "Nom de fichier incorrect"},
        {dir.filePath(QString(300, 'x')), "Nom de fichier incorrect"},
        {dir.path(), "Accès au fichier refusé"},
        // Reading at offset 0 of a process's memory fails: address 0 is never mapped.
        {"/proc/self/mem", "Erreur E/S 5"},
    };
    for (const FileCase& c : cases) {
        const LoadResult result = loadFile(c.path);
        EXPECT_EQ(result.fails, Fails::File) << c.path.toStdString();
        EXPECT_EQ(result.error, c.error) << c.path.toStdString();
        EXPECT_EQ(result.cells, CellMap{}) << c.path.toStdString();
    }
}

// As a user meets it, root or not (tests/support/filepermissions.h).
TEST(LoadFile, PermissionDenied) {
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.hex");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(":02000000AAAAAA\n");
    file.close();
    ASSERT_TRUE(file.setPermissions({}));
    EXPECT_EQ(valdrix::test::withoutPermissionOverride([&] { return loadFile(path).error; }),
              "Accès au fichier refusé");
}

TEST(LoadFile, RecordErrorKeepsTheRecordsBeforeIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.hex");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Enough good records to span several reads before the bad one.
    QByteArray text;
    for (int i = 0; i < 20000; ++i) {
        text += ":02000000AAAAAA\r\n";
    }
    text += ":020002000E0FDF\r\n:02000000A4004F\r\n:02000400BBBB84\r\n";
    file.write(text);
    file.close();
    const LoadResult result = loadFile(path);
    EXPECT_EQ(result.error, "Ligne 20002 : somme de contrôle incorrecte (lue 4F, calculée 5A)");
    EXPECT_EQ(result.cells, (CellMap{{"prog(1,0)", "AAAA"}, {"prog(2,0)", "0F0E"}}));
}

} // namespace
} // namespace valdrix::image

namespace valdrix::image {
namespace {

using namespace test;

void writeWhole(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
}

// An assembler may still be writing the file when it is read: a file that
// grows meanwhile is read to its new end, never told "raccourci". The text
// grows once its first piece has been read (inotify tells when); if the
// loader happens to be done before that, the attempt is made again.
TEST(LoadFile, FileThatGrowsWhileItIsReadIsNotTakenForACutOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("growing.hex");
    const QByteArray start = QByteArray(":02000000AAAAAA\r\n").repeated(200'000); // many reads
    const QByteArray added = ":020002000E0FDF\r\n:00000001FF\r\n";
    bool grewWhileRead = false;
    for (int attempt = 0; attempt < 20 && !grewWhileRead; ++attempt) {
        writeWhole(path, start);
        const int events = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(events, 0);
        ASSERT_GE(::inotify_add_watch(events, QFile::encodeName(path).constData(),
                                      IN_ACCESS | IN_ONESHOT),
                  0);
        std::thread writer([&] {
            alignas(inotify_event) char event[sizeof(inotify_event) + 256];
            if (::read(events, event, sizeof event) > 0) {
                const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND);
                [[maybe_unused]] const ssize_t written =
                    ::write(fd, added.constData(), added.size());
                ::close(fd);
            }
        });
        const LoadResult result = loadFile(path);
        writer.join();
        ::close(events);
        EXPECT_EQ(result.error, "");
        grewWhileRead = result.cells.contains("prog(2,0)");
        if (grewWhileRead) {
            EXPECT_EQ(result.cells, (CellMap{{"prog(1,0)", "AAAA"}, {"prog(2,0)", "0F0E"}}));
            EXPECT_TRUE(result.endRecord);
        }
    }
    EXPECT_TRUE(grewWhileRead) << "the file never grew while it was read";
}

} // namespace
} // namespace valdrix::image
