/*
 * Rewrites a plugin file as a compiled or an encrypted copy, enciphering its code texts and
 * setting its flags while the other items pass through. The copy is built in memory and written at
 * the end, so a source that fails to read leaves the destination file untouched. CompilePlugin
 * turns such an exception into a message box and a false result.
 */
#include "scripting/plugins/PluginCompiler.h"

#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "scripting/plugins/PluginCipher.h"
#include "scripting/plugins/PluginFile.h"

namespace scripting {

// Picks the cipher level for the copy from the state of the source: a plain text gets level 2 or
// 1, an encrypted one is converted with 3 when compiling, and 0 leaves the text alone.
int PluginCopyTreatment(bool compile, bool compiled, bool encrypted)
{
    if (compiled)
        return 0;
    if (compile)
        return encrypted ? 3 : 2;
    return encrypted ? 0 : 1;
}

void CompilePluginFile(const QString& source, const QString& destination, bool compile)
{
    // The layout is the plugin file's (PluginFile.h); items are copied as the kind they are read.
    platform::SequentialReader in = platform::SequentialReader::fromFile(source);
    platform::SequentialWriter out;
    // Reader and writer advance together, so a wrong count here would shift all the items after
    // it.
    const auto copy = [&](int count) {
        for (int i = 0; i < count; ++i)
            out.writeItem(in.readItem());
    };
    const auto names = [&] {
        const qint16 count = in.readInteger();
        out.writeInteger(count);
        copy(count);
    };
    const qint16 version = in.readInteger();
    out.writeInteger(version);
    copy(7);
    const bool compiled = in.readBoolean();
    const bool encrypted = in.readBoolean();
    // Exactly one flag is set, which PluginReadingLevel reads as level 2 or 1.
    out.writeBoolean(compile).writeBoolean(!compile);
    copy(2);
    // Worked out from the source's flags, not the ones just written, and needed before the first
    // code text.
    const int treatment = PluginCopyTreatment(compile, compiled, encrypted);
    const auto code = [&] { out.writeString(EncryptPluginText(in.readString(), treatment)); };
    code();     // description
    copy(1);    // internal name
    code();     // start-up code
    code();     // frame code before
    code();     // global procedures
    names();    // integer variables
    names();    // variant variables
    copy(7);    // the two commands, their captions and procedures
    const qint16 parameters = in.readInteger();
    out.writeInteger(parameters);
    for (int i = 0; i < parameters; ++i)
        copy(version > 1 ? 4 : 2);
    names();    // component files
    if (version > 2)
        code(); // frame code after
    if (version > 4)
        copy(1);
    ForgetPluginFile(destination);
    platform::WriteFileAtomically(destination, out.bytes());
    ForgetPluginFile(destination);
}

QString PluginFailureText(const QString& sentence, const QString& description)
{
    return sentence
        + QStringLiteral("\n\nThe problem may be due to a plugin having been created with a different version of Varnholt. "
                         "To solve the problem, try re-saving the plugins with this version of Varnholt (to do so, open "
                         "the Plugin Properties window for each plugin and click \"OK\").\n\n")
        + description;
}

bool CompilePlugin(const QString& source, const QString& destination, bool compile)
{
    try {
        CompilePluginFile(source, destination, compile);
        return true;
    } catch (const std::exception& error) {
        platform::ShowMessage(PluginFailureText(QStringLiteral("Error while compiling the enabled plugins."),
                                                platform::ErrorText(error)),
                              platform::MessageIcon::Critical, QStringLiteral("Unable to compile plugins"));
        return false;
    }
}

} // namespace scripting
