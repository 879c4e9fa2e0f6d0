// Where the image came from, and the names Enregistrer sous offers for it.

#include "session/imageorigin.h"
#include "session/savenames.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace valdrix::session {
namespace {

TEST(ImageOrigin, SaysWhatEachOriginAllows) {
    struct Case {
        Held held;
        bool hasImage, isReadBack, isComplete;
    };
    for (const Case& c :
         {Case{Held::Nothing, false, false, false}, Case{Held::File, true, false, true},
          Case{Held::RefusedFile, true, false, false}, Case{Held::ReadBack, true, true, true},
          Case{Held::IncompleteReadBack, true, true, false}}) {
        const ImageOrigin origin(c.held);
        SCOPED_TRACE(int(c.held));
        EXPECT_EQ(origin.hasImage(), c.hasImage);
        EXPECT_EQ(origin.isReadBack(), c.isReadBack);
        EXPECT_EQ(origin.isComplete(), c.isComplete);
    }
    EXPECT_EQ(ImageOrigin(), ImageOrigin(Held::Nothing));
}

TEST(SaveNames, AFileIsOfferedItselfThenWhereItWasSaved) {
    SaveNames names;
    const ImageOrigin file(Held::File);
    EXPECT_EQ(names.toOffer("/work/blink.hex", file), "/work/blink.hex");
    names.trying("/nowhere/copy.hex"); // not written: offered again
    EXPECT_EQ(names.toOffer("/work/blink.hex", file), "/nowhere/copy.hex");
    names.imageReplaced();
    EXPECT_EQ(names.toOffer("/work/blink.hex", file), "/work/blink.hex");
    names.saved("/work/copy.hex", false);
    EXPECT_EQ(names.toOffer("/work/other.hex", file), "/work/copy.hex");
}

TEST(SaveNames, AReadBackIsNeverOfferedTheProgramItWasReadOver) {
    QTemporaryDir folder;
    const QString program = QDir(folder.path()).filePath("blink.hex");
    const ImageOrigin read(Held::ReadBack);
    SaveNames names;
    EXPECT_EQ(names.toOffer(program, read), QDir(folder.path()).filePath("lecture.hex"));
    // The program saved over: a read-back still gets a name of its own.
    names.saved(program, false);
    names.fileOpened();
    EXPECT_EQ(names.toOffer(program, read), QDir(folder.path()).filePath("lecture.hex"));
    // A read-back saved is offered again for the next one, even on show.
    const QString saved = QDir(folder.path()).filePath("puce.hex");
    names.saved(saved, true);
    EXPECT_EQ(names.toOffer(saved, read), saved);
    EXPECT_EQ(names.toOffer(program, read), saved);
}

TEST(SaveNames, OnlyAWholeImageIsSaved) {
    EXPECT_EQ(whyNotSavable(ImageOrigin(Held::File), "blink.hex", 0), std::nullopt);
    EXPECT_EQ(whyNotSavable(ImageOrigin(Held::ReadBack), "", 514), std::nullopt);
    EXPECT_EQ(whyNotSavable(ImageOrigin(Held::RefusedFile), "bad.hex", 0),
              "Le fichier bad.hex a été refusé : les tableaux n'en montrent qu'une partie, qui "
              "n'est pas enregistrée.");
    EXPECT_EQ(whyNotSavable(ImageOrigin(Held::IncompleteReadBack), "", 100),
              "La lecture est incomplète (100 blocs sur 514) : les tableaux ne montrent qu'une "
              "partie du circuit, qui n'est pas enregistrée.");
}

} // namespace
} // namespace valdrix::session
