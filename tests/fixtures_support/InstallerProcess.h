#pragma once
// Runs a built installer the way a player would, for the tests that install what they built.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs setup with arguments to its end (two minutes at most) in environment, with
// XDG_DATA_HOME set to dataHome so desktop entries land in the test's folder. The exit code, or
// -1 when it does not finish; *log gets what it printed.
inline int RunInstaller(const QString& setup, const QStringList& arguments, QProcessEnvironment environment,
                        const QString& dataHome, QString* log)
{
    QProcess process;
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(setup, arguments);
    if (!process.waitForFinished(120000))
        return -1;
    *log = QString::fromLocal8Bit(process.readAll());
    return process.exitCode();
}
