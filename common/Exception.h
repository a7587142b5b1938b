// The system's exceptions: a readable message, no code.
#pragma once

#include <QString>

#include <stdexcept>

/// A std::runtime_error whose what() is the UTF-8 form of the QString message.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString& message);
    virtual QString message() const;

private:
    QString m_message;
};

/// A symbology id without a generator: "Can't create object of type %1".
class FactoryException : public Exception
{
public:
    explicit FactoryException(const QString& typeName);
};
