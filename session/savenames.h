#pragma once

// What Enregistrer sous offers and why it may refuse: the name the save
// dialog starts with follows the saves made, the file on show and whether
// the image was read from the chip; an image that is only part of what it
// came from is never saved.

#include "session/imageorigin.h"

#include <QString>

#include <optional>

namespace valdrix::session {

class SaveNames {
public:
    // The name to offer for the image on show: `fileName` is the file
    // opened last (or saved to last, once it is the image on show), empty
    // when none. For a file: the file saved to last, else the file on show.
    // For a read-back, never a file that holds a program (the file opened,
    // or a copy of a file saved and perhaps opened since), which a read of a
    // protected or blank chip would spoil: the file a read-back was saved to
    // last, else a new name in a folder the user can write to: the one saved
    // to last, else that of the file opened, else the home folder. A choice
    // that could not be written is offered again first.
    QString toOffer(const QString& fileName, const ImageOrigin& origin) const;

    // A save to `path` is tried: until it is written, the next dialog offers
    // it again.
    void trying(const QString& path) { failedChoice_ = path; }
    // The save to `path` was written, of a read-back or not: the file on
    // show is that save now.
    void saved(const QString& path, bool ofReadBack);
    // Another image replaces the one on show: a choice that failed was for
    // that image only.
    void imageReplaced() { failedChoice_.clear(); }
    // A file was opened: the file on show is not a read-back saved.
    void fileOpened() { showsSavedReadBack_ = false; }

private:
    QString savedname_;               // the file last saved to, offered by the next save
    bool savedReadBack_ = false;      // and it was saved from a read-back
    bool showsSavedReadBack_ = false; // the file on show is that read-back, not a file opened
    QString failedChoice_;            // the file the last save could not write
};

// Whether two paths name the same file (or would, for files not there yet).
bool sameFile(const QString& one, const QString& other);

// Why an image must not be saved (a refused file, named `shownName`; a read
// that did not finish, after `blocksRead` blocks); nothing when it may be.
std::optional<QString> whyNotSavable(const ImageOrigin& origin, const QString& shownName,
                                     int blocksRead);

} // namespace valdrix::session
