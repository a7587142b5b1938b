/*
 * Keeps each text twice: as UTF-8 for what() and as QString for message().
 */
#include "common/Exception.h"

Exception::Exception(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

QString Exception::message() const
{
    return m_message;
}

// typeName "99" gives "Can't create object of type 99".
FactoryException::FactoryException(const QString& typeName)
    : Exception(QStringLiteral("Can't create object of type %1").arg(typeName))
{
}
