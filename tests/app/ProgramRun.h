// Runs the built tessara executable in a scratch home, headless, and collects its exit code and output.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

struct ProgramResult
{
    int exitCode = -1000;
    bool crashed = false;
    QString out;
    QString err;
};

/// A fresh HOME, XDG folders and TMPDIR for each instance, so that every run sees its own settings, barcode library
/// and temporary folder. The display variables are removed: the headless modes must run without one.
class ProgramScratch
{
public:
    ProgramScratch();

    QString path(const QString& relative) const;
    /// The barcode library folder the program uses in this scratch home.
    QString library() const;
    /// The program's private temporary folder (log and crash dumps).
    QString appTemp() const;
    QProcessEnvironment environment() const;

    /// Runs the program with the arguments (program path not included) and waits at most two minutes.
    ProgramResult run(const QStringList& arguments, const QProcessEnvironment& environment) const;
    ProgramResult run(const QStringList& arguments) const { return run(arguments, environment()); }
    /// Runs a command line whose first element is the program (for example the built program wrapped in a shell
    /// that sets limits), as run does.
    ProgramResult runCommand(const QStringList& command, const QProcessEnvironment& environment) const;

private:
    QTemporaryDir m_dir;
};

/// True when the process has a handler for the signal (bit signal - 1 of the "SigCgt" mask in /proc/<pid>/status).
bool catchesSignal(qint64 pid, int signal);

/// The path of the built program.
QString programPath();
/// A fixture of tests/data.
QString testData(const QString& relative);

/// Prints texts readably in failed assertions.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
