#pragma once

// chip/ has no Qt, but its tables hold texts the window shows (the settings
// of the configuration fields). VALDRIX_TRANSLATE_NOOP marks such a text for
// Qt's translation tools and leaves it as it is: lupdate reads it as
// QT_TRANSLATE_NOOP (translations/CMakeLists.txt), and the window translates
// the text with QCoreApplication::translate(context, text) when it shows it.
#define VALDRIX_TRANSLATE_NOOP(context, text) text

namespace valdrix::chip {

// The context of chip/'s texts in the translations.
inline constexpr const char* kTextContext = "valdrix::chip";

} // namespace valdrix::chip
