#include "image/hextext.h"

#include "common/error.h"

#include <QCoreApplication>

namespace valdrix::image {

namespace {

constexpr int kMaxHexDigits = 8; // an unsigned 32-bit value

} // namespace

QString notAnIntegerText(const QString& text) {
    return QCoreApplication::translate("valdrix::image",
                                       "'%1' n'est pas une valeur entière correcte")
        .arg("$" + text);
}

std::uint32_t hexValue(const QString& text) {
    const auto notANumber = [&] { return ConversionError(notAnIntegerText(text)); };
    if (text.isEmpty() || text.size() > kMaxHexDigits) {
        throw notANumber();
    }
    std::uint32_t value = 0;
    for (const QChar c : text) {
        const auto digit = c.unicode() < 0x80 ? hexDigitValue(char(c.unicode())) : std::nullopt;
        if (!digit) {
            throw notANumber();
        }
        value = value << 4 | *digit;
    }
    return value;
}

QString hex4(std::uint32_t value) {
    // Written straight into the text: a view of a read-back draws thousands.
    constexpr char16_t digits[] = u"0123456789ABCDEF";
    char16_t text[8];
    int length = 4;
    while (length < 8 && (value >> (4 * length)) != 0)
        ++length;
    for (int i = length - 1; i >= 0; --i, value >>= 4)
        text[i] = digits[value & 0xF];
    return QString(reinterpret_cast<const QChar*>(text), length);
}

} // namespace valdrix::image
