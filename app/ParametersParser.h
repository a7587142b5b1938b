// The command line split into named options with their values and the positional arguments.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

/// Options are written "--name" or "--name=value"; the first argument that does not start with "--" (or everything
/// after a first "--") is positional, and so is every argument after it. The parser knows no option names: every
/// name is accepted and compared case-sensitively. Built once, then only read; safe to read from any thread.
class ParametersParser
{
public:
    /// `arguments` holds the program path first, then the arguments as the user gave them.
    explicit ParametersParser(QStringList arguments);

    /// The first value of the option, or nothing when the option is absent. A present option without "=" has a
    /// null value; "--name=" gives an empty one.
    std::optional<QString> tryValue(const QString& name) const;
    /// The first value of the option, or `defaultValue` when the option is absent (not when its value is empty).
    QString value(const QString& name, const QString& defaultValue = QString()) const;
    /// Every value of a repeated option, in the order given, or nothing when the option is absent.
    std::optional<QStringList> tryValues(const QString& name) const;
    /// Every value of the option, or `defaultValues` when the option is absent.
    QStringList values(const QString& name, const QStringList& defaultValues = QStringList()) const;
    /// The names of the options present, each once, sorted case-sensitively.
    QStringList optionNames() const;
    QStringList positionalArguments() const;

private:
    void addOption(const QString& argument);

    QMap<QString, QStringList> m_options;
    QStringList m_positional;
};
