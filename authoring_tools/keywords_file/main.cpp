// Writes the editor's keyword file: keywords_file <path of Keywords.dat>.
#include "authoring_tools/KeywordList.h"
#include "platform/AtomicFile.h"
#include "platform/FileError.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: keywords_file <path of Keywords.dat>\n");
        return 2;
    }
    try {
        platform::WriteFileAtomically(QString::fromLocal8Bit(argv[1]), authoring_tools::GeneratedKeywordFile());
    } catch (const platform::FileError& error) {
        std::fprintf(stderr, "%s\n", platform::ErrorText(error).toUtf8().constData());
        return 1;
    }
    return 0;
}
