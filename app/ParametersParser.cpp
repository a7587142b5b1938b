#include "app/ParametersParser.h"

namespace
{

const QString OPTION_PREFIX = QStringLiteral("--");
const QChar VALUE_SEPARATOR = QLatin1Char('=');
const QChar QUOTE = QLatin1Char('"');

// A value that reaches the program still wrapped in double quotes (a caller that quoted it twice) loses the outer
// pair; quotes inside stay. The result is never null: "--name=" is present with an empty value.
QString unquoted(const QString& value)
{
    if (value.size() > 1 && value.startsWith(QUOTE) && value.endsWith(QUOTE))
        return value.mid(1, value.size() - 2);
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

ParametersParser::ParametersParser(QStringList arguments)
{
    if (arguments.size() < 2)
        return;
    arguments.removeFirst();

    bool positional = false;
    for (const QString& argument : qAsConst(arguments))
    {
        if (!positional && argument == OPTION_PREFIX)
        {
            positional = true;
            continue;
        }
        if (positional || !argument.startsWith(OPTION_PREFIX))
        {
            m_positional.append(argument);
            positional = true;
            continue;
        }
        addOption(argument);
    }
}

void ParametersParser::addOption(const QString& argument)
{
    const QString body = argument.mid(OPTION_PREFIX.size());
    const int separator = body.indexOf(VALUE_SEPARATOR);
    // Everything after the first "=" is the value, further "=" included ("--var=A=1").
    const QString name = separator < 0 ? body : body.left(separator);
    const QString value = separator < 0 ? QString() : unquoted(body.mid(separator + 1));
    // "--name" alone has a null value, told apart from "--name=" by QString::isNull.
    m_options[name].append(value);
}

std::optional<QString> ParametersParser::tryValue(const QString& name) const
{
    const auto it = m_options.constFind(name);
    if (it == m_options.cend())
        return std::nullopt;
    return it->constFirst();
}

QString ParametersParser::value(const QString& name, const QString& defaultValue) const
{
    return tryValue(name).value_or(defaultValue);
}

std::optional<QStringList> ParametersParser::tryValues(const QString& name) const
{
    const auto it = m_options.constFind(name);
    if (it == m_options.cend())
        return std::nullopt;
    return *it;
}

QStringList ParametersParser::values(const QString& name, const QStringList& defaultValues) const
{
    return tryValues(name).value_or(defaultValues);
}

QStringList ParametersParser::optionNames() const
{
    return m_options.keys();
}

QStringList ParametersParser::positionalArguments() const
{
    return m_positional;
}
