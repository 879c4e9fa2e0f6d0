#pragma once

#include <QString>
#include <stdexcept>

namespace valdrix {

// An error that ends the running command. Its text is shown to the user by
// the top-level error handler of the main window; what() holds it in UTF-8.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text);
    QString text() const;
};

// A text that should have been a hexadecimal number.
class ConversionError : public Error {
public:
    using Error::Error;
};

// A HEX file that cannot be opened or read, or a record that is not valid.
class FileError : public Error {
public:
    using Error::Error;
};

// The serial port cannot be opened, set up or written.
class PortError : public Error {
public:
    using Error::Error;
};

} // namespace valdrix
