#pragma once

// What Valdrix remembers between runs: one QSettings file, organisation
// "Valdrix" and application "valdrix", so ~/.config/Valdrix/valdrix.conf on
// Linux, keys in its [General] group. Qt Core only: the window and the
// command-line mode both read it here.
//
// A missing, unreadable or corrupt file reads as the defaults; readProblem()
// says, for the front ends to tell, when a file that is there could not be
// used. A key whose value has the wrong type reads as its default. Writing a
// key over a corrupt file starts the file afresh.

#include <QString>
#include <QStringList>

#include <optional>

namespace valdrix::settings {

// How many recent files are kept.
inline constexpr int kMaxRecentFiles = 5;

// The port used when none was ever chosen: COM1, that is /dev/ttyS0.
inline constexpr const char* kDefaultPort = "COM1";

// One key each, read from or written to the file at once.
QString port();
void setPort(const QString& port);
bool verifyAfterProgramming();
void setVerifyAfterProgramming(bool verify);
bool verifyBeforeProtect();
void setVerifyBeforeProtect(bool verify);
// How long to wait after each opening of the port, in milliseconds (0 to
// kMaxSettleMs; anything else reads as 0): for a programmer that resets when
// the port opens.
inline constexpr int kMaxSettleMs = 60000;
int settleMs();
void setSettleMs(int ms);
// Whether our own firmware's extension is used: "auto" (when the firmware
// greets), "on" or "off"; anything else reads as "auto".
QString extensions();
void setExtensions(const QString& choice);
QString lastDirectory();
void setLastDirectory(const QString& folder);
// Programmer > Journal des circuits…: the log each programming in the
// window appends its line to; empty: none.
QString chipLog();
void setChipLog(const QString& path);
QStringList recentFiles();
// Puts `path` first (once), keeps the newest kMaxRecentFiles; returns the list.
QStringList addRecentFile(const QString& path);
// Takes `path` out of the list; returns what is left.
QStringList removeRecentFile(const QString& path);

// The port a run starts with: the one given on the command line (never
// saved), else the one chosen last in the window, else COM1.
QString startPort(const QString& commandLinePort);

// The wait a run starts with: the one given on the command line (never
// saved), else the setting.
int startSettleMs(std::optional<int> commandLineMs);

// A line in French when the settings file is there but could not be read or
// parsed (so that the defaults, COM1 among them, are used): which file, and
// why. nullopt when it was read, or when there is none.
std::optional<QString> readProblem();

} // namespace valdrix::settings
