#pragma once

// Where the image on show came from, and what follows from it: whether
// there is one, whether it was read from the chip, whether it is whole.

namespace valdrix::session {

enum class Held { Nothing, File, RefusedFile, ReadBack, IncompleteReadBack };

class ImageOrigin {
public:
    constexpr ImageOrigin() = default;
    constexpr explicit ImageOrigin(Held held) : held_(held) {}

    constexpr Held held() const { return held_; }
    // An image is on show: a file, even refused, or a read-back.
    constexpr bool hasImage() const { return held_ != Held::Nothing; }
    // The image on show was read from the chip.
    constexpr bool isReadBack() const {
        return held_ == Held::ReadBack || held_ == Held::IncompleteReadBack;
    }
    // The image is the whole of what it came from: a file that loaded, or a
    // read-back that went to its end.
    constexpr bool isComplete() const { return held_ == Held::File || held_ == Held::ReadBack; }

    constexpr bool operator==(const ImageOrigin&) const = default;

private:
    Held held_ = Held::Nothing;
};

} // namespace valdrix::session
