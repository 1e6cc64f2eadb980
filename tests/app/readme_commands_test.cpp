#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// The vinx-batch commands of the README's examples, a command continued by "\" joined
// into one line; a synopsis (with "[" or " | ") is no command.
std::vector<QString> readmeCommands()
{
    QFile readme(QStringLiteral(VINX_README));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<QString> commands;
    QString pending;
    for (const QString& line : QString::fromUtf8(readme.readAll()).split('\n')) {
        const bool starts = QRegularExpression("^ {4,}vinx-batch ").match(line).hasMatch();
        if (!starts && pending.isEmpty())
            continue;
        QString part = line.trimmed();
        const bool continued = part.endsWith('\\');
        if (continued)
            part.chop(1);
        pending += (pending.isEmpty() ? "" : " ") + part.trimmed();
        if (continued)
            continue;
        if (!pending.contains('[') && !pending.contains(" | "))
            commands.push_back(pending);
        pending.clear();
    }
    return commands;
}

// Commands that take more than a few seconds here (measured on a shared machine): their
// arguments alone are checked. Each is named by a fragment of it.
const char* const longCommands[] = {
    "--set BoardRows=5 --set BoardColumns=6 --save",  // 5 s
    "--kind Grundy --set BoardRows=5 --set BoardColumns=8",  // 7 s
    "--set BoxRows=3 --set BoxColumns=4",  // 12 s
    "--set BoxRows=4 --set BoxColumns=4",  // 20 minutes each
    "--set StartingSpots=20",  // hours
    "--kind \"Full tree\" --set StartingSpots=5",  // 3 s
    "--kind \"Rct Misere\" --set StartingSpots=12",  // about a minute
    "--range BoardColumns=1..12",  // 4 s
};

bool isLong(const QString& command)
{
    for (const char* fragment : longCommands)
        if (command.contains(QLatin1String(fragment)))
            return true;
    return false;
}

struct ShellRun {
    int exitCode;
    QString errors;
};

ShellRun runInShell(const QString& command, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", QFileInfo(QStringLiteral(VINX_BATCH_EXECUTABLE)).absolutePath() + ":"
                                   + environment.value("PATH"));
    process.setProcessEnvironment(environment);
    process.start("/bin/sh", {"-c", command});
    EXPECT_TRUE(process.waitForFinished(60000)) << command.toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

}

// Every command of the README runs as printed, in order and in one folder, so that a
// command that loads finds the files that an earlier one saved; the long ones are only
// validated, after their --save files are made to exist (which is all that the
// validation of a later --load asks of them).
TEST(ReadmeCommands, RunAsPrinted)
{
    const std::vector<QString> commands = readmeCommands();
    ASSERT_GE(commands.size(), 15u);
    QTemporaryDir folder;
    int run = 0;
    for (const QString& command : commands) {
        EXPECT_FALSE(command.contains("...")) << command.toStdString();
        if (!isLong(command)) {
            const ShellRun result = runInShell(command, folder.path());
            EXPECT_EQ(result.exitCode, 0) << command.toStdString() << "\n" << result.errors.toStdString();
            ++run;
            continue;
        }
        const ShellRun result = runInShell(command + " --check-arguments", folder.path());
        EXPECT_EQ(result.exitCode, 0) << command.toStdString() << "\n" << result.errors.toStdString();
        const QRegularExpression save("--save [A-Za-z_]+=(\\S+)");
        for (QRegularExpressionMatchIterator it = save.globalMatch(command); it.hasNext();) {
            QFile target(folder.filePath(it.next().captured(1)));
            if (!target.exists()) {
                EXPECT_TRUE(target.open(QIODevice::WriteOnly));
            }
        }
    }
    EXPECT_GE(run, 8);
}
