// The editor's command line: what is ignored, what plays a package and what is refused.
#include "shell/EditorCommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using shell::CheckCommandLine;
using shell::CommandLineCheck;
using Kind = CommandLineCheck::Kind;

namespace {

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(EditorCommandLine, DecidesBetweenEditorPackageAndRefusal)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + "/My Games";
    ASSERT_TRUE(QDir().mkpath(folder));
    Touch(folder + "/Castle.VH1");
    Touch(folder + "/x.vh1");
    Touch(folder + "/Castle.zip");
    ASSERT_TRUE(QDir().mkpath(folder + "/Folder.vh1"));

    const struct {
        const char* what;
        QString raw;
        Kind kind;
        QString argument;
    } cases[] = {
        {"nothing", "", Kind::Ignored, ""},
        {"four characters", "a.vh", Kind::Ignored, ""},
        {"four blanks", "    ", Kind::Ignored, ""},
        {"quoted package with upper-case extension", "\"" + folder + "/Castle.VH1\"", Kind::Package, folder + "/Castle.VH1"},
        {"unquoted package with blanks around", "  " + folder + "/x.vh1  ", Kind::Package, folder + "/x.vh1"},
        {"blanks inside the quotes stay", "\" " + folder + "/x.vh1 \"", Kind::Invalid, " " + folder + "/x.vh1 "},
        {"another extension", folder + "/Castle.zip", Kind::Invalid, folder + "/Castle.zip"},
        {"missing package", folder + "/Gone.vh1", Kind::Invalid, folder + "/Gone.vh1"},
        {"a folder is no package", folder + "/Folder.vh1", Kind::Invalid, folder + "/Folder.vh1"},
        {"five characters", "a.vh1", Kind::Invalid, "a.vh1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandLineCheck check = CheckCommandLine(c.raw);
        EXPECT_EQ(check.kind, c.kind);
        EXPECT_EQ(check.argument.toStdString(), c.argument.toStdString());
    }
}

TEST(EditorCommandLine, JoinsArgumentsAsOneLineAndWordsTheRefusal)
{
    EXPECT_EQ(shell::RawCommandLine({"/games/My", "Game.vh1"}), "/games/My Game.vh1");
    EXPECT_EQ(shell::RawCommandLine({}), "");
    EXPECT_EQ(shell::InvalidCommandLineMessage("/x.zip"),
              "Invalid command line arguments.\r\n\r\nFile not found: /x.zip\r\n\r\n"
              "If the error persists, please contact the authors of Varnholt.");
}
