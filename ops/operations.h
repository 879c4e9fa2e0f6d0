#pragma once

// Erase, program and read back the chip through the programmer. Each is one
// programmer command: started while another runs (from the event processing
// of its waits), it is refused with an Error and sends nothing.

#include "image/chipimage.h"
#include "image/hexloader.h"
#include "image/hextext.h"
#include "link/programmer.h"
#include "ops/statusview.h"
#include "ops/verification.h"

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace valdrix::ops {

// Texts the operations show while they run, in French: shownText() gives
// them in the interface's language.
inline const char* const kProgramStatus = QT_TRANSLATE_NOOP("valdrix::ops", "ZONE PROGRAMME");
inline const char* const kReadStatus = QT_TRANSLATE_NOOP("valdrix::ops", "LECTURE EN COURS");
inline const char* const kReadHeading = QT_TRANSLATE_NOOP("valdrix::ops", "RESULTAT DE LA LECTURE");
inline const char* const kVerifyStatus = QT_TRANSLATE_NOOP("valdrix::ops", "VÉRIFICATION EN COURS");
inline const char* const kBlankCheckStatus =
    QT_TRANSLATE_NOOP("valdrix::ops", "CONTRÔLE DE L'EFFACEMENT EN COURS");
QString shownText(const char* statusText);
// The blocks of a whole read-back: the program-memory rows, then the two
// configuration rows.
inline constexpr int kReadBackBlocks = chip::kProgramArea.rows + chip::kConfigArea.rows;

// One table row as it goes to the programmer: the row label as the word
// address, the eight words high byte first.
struct RowBlock {
    std::uint16_t address;
    link::Block block;
};

// Every row of an area as the programmer takes it.
std::vector<RowBlock> tableBlocks(const image::ImageArea& table);

// Programming takes program memory and the configuration area: an image
// whose file gave no word of either (only EEPROM data, only address records,
// only the end record) would erase the chip and write it blank. Throws
// FileError "Le fichier <name> ne contient aucune donnée à programmer" for
// such a load; called before anything is sent.
void checkSomethingToProgram(const image::HexLoadReport& report, const QString& name);

// "E": true when the programmer acknowledged the erase.
bool erase(link::Programmer& programmer);

// Data EEPROM bytes as one "D" frame takes them: from `address`, at most 16.
struct EepromFrame {
    std::uint8_t address = 0;
    std::vector<std::uint8_t> bytes{};
};
// The bytes the image carries (its words other than 3FFF, the low byte of
// each), in frames of consecutive bytes; none for an image without EEPROM.
std::vector<EepromFrame> eepromFrames(const image::ImageArea& data);

// What programming needs beyond the blocks when the programmer is our own
// firmware: the EEPROM to write before "C", and the image's words, against
// which a refusal is named exactly from the chip read back.
struct ExtensionPlan {
    std::vector<EepromFrame> eeprom{};
    ChipWords expected{};
};

struct ProgramPassResult {
    enum class Kind {
        Success,  // every frame, "C" and "F" acknowledged
        NoAnswer, // "E" or "S" not acknowledged; nothing was written
        Failed,   // see failedAddress
        // The user stopped it between two frames: failedAddress is the
        // address of the first block not written (0000: the chip was erased
        // and nothing written).
        Stopped,
    };
    Kind kind = Kind::NoAnswer;
    std::uint16_t failedAddress = 0;
    // Our own firmware: the first word (or EEPROM byte) that the chip read
    // back after the refusal holds other than the image.
    std::optional<WordDifference> exact{};
    // The image's data EEPROM was written (and each byte checked).
    bool eepromWritten = false;
};

// Erases the chip and writes program memory and the configuration area,
// both already converted (tableBlocks()) so that nothing is left to fail
// once the chip is erased. With our own firmware (`plan` given and the
// capabilities agreed): blank rows are left out after the erase, the data
// EEPROM is written before "C", the first refusal ends the writing, and the
// chip read back names the word that failed.
// A stop asked through the view's stopRequest() is
// honoured once the frame on the wire is answered ("E", "S", "C" or a "W"):
// nothing more is written, and "F" (once "S" was answered) takes the chip
// out of programming mode.
ProgramPassResult programBlocks(link::Programmer& programmer, const std::vector<RowBlock>& program,
                                const std::vector<RowBlock>& config, StatusView& view,
                                const ExtensionPlan* plan = nullptr);

// The rows `firstRow` to `lastRow` of `area` were written.
using RowsWritten = std::function<void(const image::ImageArea& area, int firstRow, int lastRow)>;

// Reads program memory and the configuration area into the image (which
// the caller has blanked and shown). True when every block came. The rows
// read are told to `written` in batches: when the display is due for a
// refresh, and once at the end.
// `blocksRead`, when given, counts the blocks as they come: it tells how far
// the read went even when it ends with an Error (a port that cannot be
// opened, a line cut).
// A stop asked through the view's stopRequest() ends every read here (Lire,
// Vérifier, the blank check) between two blocks: no block is taken after
// it, "C" and "B" are not sent, the blocks still coming are let go by, the
// read returns false and the request records how many blocks had come.
bool readBack(link::Programmer& programmer, image::ChipImage& tables, StatusView& view,
              int* blocksRead = nullptr, const RowsWritten& written = {});

// Reads the chip back exactly as readBack() does, with the status
// "VÉRIFICATION EN COURS", and compares it with the image without changing
// it. NoAnswer when a block did not come.
VerifyResult verifyChip(link::Programmer& programmer, const image::ChipImage& tables,
                        StatusView& view);
// The same against words already converted (imageWords()).
VerifyResult verifyWords(link::Programmer& programmer, const ChipWords& expected, StatusView& view);

// The configuration area alone read back ("C", "B" and its two blocks,
// which a protected chip gives as they are) and compared with the
// configuration words of `expected`, with the status "VÉRIFICATION EN
// COURS". NoAnswer when a block did not come.
VerifyResult verifyConfigWords(link::Programmer& programmer, const ChipWords& expected,
                               StatusView& view);

// One programmer command: the chip read back as readBack() reads it, with
// `status` shown, into `read` and not into the image. True when every
// block came.
bool readChipWords(link::Programmer& programmer, ChipWords& read, StatusView& view,
                   const char* status);

} // namespace valdrix::ops
