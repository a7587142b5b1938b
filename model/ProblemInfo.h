// What the user sees of a generator's status code: its message and the problem state of a document.
#pragma once

#include <QString>
#include <ostream>

/// The English message of a BarcodesLib::ErrorCode value 0 to 14; "" for code 0 and for any unknown code.
QString errorMessage(int code);

/// The result of checking or fixing a document against its generator.
struct ProblemInfo
{
    /// No problem and no message: also the neutral answer when a check could not run.
    ProblemInfo() = default;
    /// hasProblem is true for every code but 0 (an unknown code too); message is errorMessage(code).
    explicit ProblemInfo(int code);

    bool hasProblem = false;
    QString message;

    bool operator==(const ProblemInfo& o) const { return hasProblem == o.hasProblem && message == o.message; }
};

void PrintTo(const ProblemInfo& info, std::ostream* os);
