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

// The line to the programmer went away in the middle of a command (an adapter
// unplugged, a cable pulled): the command did not go to its end. Its text says
// what that means for the command that was running.
class LineCutError : public PortError {
public:
    LineCutError(const QString& text, const QString& devicePath)
        : PortError(text), devicePath_(devicePath) {}
    const QString& devicePath() const { return devicePath_; }

private:
    QString devicePath_;
};

// Adds a full stop to a text that is not empty and whose last character's
// code comes after "." (letters, digits); ")", "!" or "." get none.
QString withFullStop(const QString& text);

} // namespace valdrix
