#pragma once

// Intel HEX loader for the PIC 16F88: reads an INHX8M or INHX32 file as a
// stream of bytes by address and places them into the words of the chip
// image.
//
// Reading. A UTF-8 byte-order mark at the very start is skipped. CR, LF and
// CR LF end a line, a Ctrl-Z ends the text, blank lines count as lines but
// hold nothing, blanks after a record are ignored. Every record is checked
// (start code, characters, length, checksum) before it is used. Data
// records (type 00) bring bytes; the end-of-file record (type 01) ends the
// records: the text after it is not read, only the line where it starts is
// noted; extended segment (02) and extended linear (04) address
// records, of two data bytes, set the base of the records after them; start
// address records (03, 05) are ignored; any other type is an error.
//
// Placement, byte by byte:
// - Data byte i (from 0) of a data record whose address field is O lies at
//   the byte address
//     (U << 16) + O + i, modulo 2^32      in linear mode: at the start of the
//                                         text (U = 0) and after a type 04
//                                         record of value U;
//     (S << 4) + ((O + i) modulo 2^16)    in segment mode: after a type 02
//                                         record of value S (the record
//                                         wraps within its 64 KiB segment).
//   The latest type 02 or 04 record decides the mode.
// - The byte at byte address A belongs to the word at word address A / 2:
//   it is the word's low byte when A is even, its high byte when A is odd,
//   whichever record brings it. A later byte at the same address replaces
//   an earlier one.
// - Words at word addresses 0000-0FFF (program memory), 2000-200F
//   (configuration area) and 2100-21FF (EEPROM) are the chip's; bytes of any
//   other word are skipped.
// - Each word of the chip that the file gives at least one byte of is
//   written into the image and marked given; a byte the file does not give
//   is the blank word's (3FFF: low byte FF, high byte 3F). Words the file
//   gives nothing of are not written.
//
// Errors, every one with its line. A count or address field that is not
// hexadecimal (or a text without any record: line 1) throws ConversionError
// "Ligne N : '$<field>' n'est pas une valeur entière correcte", control
// characters of the field shown as their Unicode pictures (U+2400 + code,
// U+2421 for DEL). Any other bad record throws FileError "Ligne N : ...".
// The words of the records before the bad one are in the image; nothing of
// the bad record or after it is.

#include "image/chipimage.h"
#include "image/hextext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace valdrix::image {

// What a successful load saw beyond the words it placed.
struct HexLoadReport {
    // An end-of-file record ended the text. Without it the text may have
    // been cut short (a download that stopped, a file copied in part).
    bool endRecord = false;
    // Data bytes at addresses that are not the chip's (a file made for a
    // bigger PIC, a wrong address record): skipped, so never programmed.
    std::uint64_t bytesOutsideChip = 0;
    // The first line after the end-of-file record that holds more than
    // blanks (two files joined with cat, say): what follows is not loaded.
    std::optional<std::int64_t> lineAfterEnd;
    // Words of program memory and of the configuration area the file gives
    // at least one byte of: what programming takes from it. None (a file of
    // EEPROM data only, or of address records only) leaves nothing to program.
    std::uint64_t programmableWords = 0;
};

// Loads HEX text (already in memory) into the image, which the caller has
// blanked.
HexLoadReport loadHexText(const QByteArray& text, ChipImage& tables);

// Opens and loads a file, reading it piece by piece (memory does not grow
// with its size). The file must be a regular file; opening never blocks.
// Input/output errors are thrown as FileError with French texts ("Fichier
// introuvable", ...), and so is a file that gets shorter while it is read.
// `opened`, when given, is called once the file is open and before anything
// is read or placed: an error thrown before it means that the file could
// not be opened at all, and the image was not touched.
HexLoadReport loadHexFile(const QString& path, ChipImage& tables,
                          const std::function<void()>& opened = {});

// The warnings after a load that succeeded, for both front ends, in order:
// no end-of-file record ("Le fichier <name> n'a pas d'enregistrement de
// fin : il est peut-être incomplet"), text after it, data outside the chip.
QStringList loadWarnings(const HexLoadReport& report, const QString& name);
// The warning about data outside the chip alone ("Le fichier <name> contient
// N octets de données hors de la mémoire du PIC 16F88 : ..."), empty when
// there is none.
QString outsideChipWarning(const HexLoadReport& report, const QString& name);

// The loader behind both: takes the text in pieces as they arrive. Words
// reach the image when the load ends: at finish(), when feed() or finish()
// throws, or at abandon().
class HexLoader {
public:
    explicit HexLoader(ChipImage& tables);
    ~HexLoader();
    HexLoader(const HexLoader&) = delete;
    HexLoader& operator=(const HexLoader&) = delete;

    // Takes the next piece of the text. False once the text has ended (a
    // Ctrl-Z, or more than blanks after the end-of-file record): the rest
    // need not be given.
    bool feed(std::string_view piece);
    // The text has no more characters: the line still open is the last one.
    HexLoadReport finish();
    // The load stops for a reason of the caller's (a read error): the words
    // of the records read so far go to the image.
    void abandon();

private:
    class Reader;
    std::unique_ptr<Reader> reader_;
};

} // namespace valdrix::image
