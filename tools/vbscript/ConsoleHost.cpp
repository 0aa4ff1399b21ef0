#include "ConsoleHost.h"

#include "vbscript/Conversions.h"
#include "vbscript/Dictionary.h"
#include "vbscript/Engine.h"
#include "vbscript/Object.h"
#include "vbscript/ScriptHost.h"

#include <filesystem>

namespace vbscript_tool {
namespace {

struct QuitRequest {
    int code;
};

std::u16string Latin(const std::string& text) { return vb::FromUtf8(text); }

// The console host lets scripts create the objects it serves itself: the dictionary.
class ConsoleObjects : public vb::ScriptHost {
public:
    vb::Value createObject(const std::u16string& className, const std::u16string& serverName) override
    {
        if (serverName.empty() && vb::FoldCase(className) == vb::FoldCase(vb::Dictionary::ProgId))
            return vb::Value::object(new vb::Dictionary);
        return vb::ScriptHost::createObject(className, serverName);
    }
};

} // namespace

std::u16string DecodeScript(const std::string& bytes)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        return text;
    }
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return vb::FromUtf8(std::string_view(bytes).substr(3));
    static const char16_t high[32] = {
        0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F,
        0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    std::u16string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : static_cast<char16_t>(byte);
    }
    return text;
}

int RunScript(const std::u16string& source, const std::string& scriptPath, const std::vector<std::string>& arguments,
              std::ostream& out, std::ostream& err)
{
    ConsoleObjects objects;
    vb::Engine engine;
    engine.setHost(&objects);
    auto* argumentsObject = new vb::HostObject(u"Arguments");
    vb::Value argumentsValue = vb::Value::object(argumentsObject);
    auto item = [arguments](std::vector<vb::Value>& args) {
        if (args.size() != 1)
            throw vb::VbError(vb::WrongNumberOfArguments);
        const std::int32_t index = vb::ToLong(args[0]);
        if (index < 0 || static_cast<std::size_t>(index) >= arguments.size())
            throw vb::VbError(vb::SubscriptOutOfRange);
        return vb::Value::string(Latin(arguments[static_cast<std::size_t>(index)]));
    };
    argumentsObject->addMethod(u"Item", item);
    argumentsObject->setDefaultMember(u"Item");
    auto count = [n = arguments.size()](std::vector<vb::Value>&) { return vb::Value::lng(static_cast<std::int32_t>(n)); };
    argumentsObject->addMethod(u"Count", count);
    argumentsObject->addMethod(u"Length", count);
    argumentsObject->setEnumerator([arguments](std::vector<vb::Value>& items) {
        for (const std::string& argument : arguments)
            items.push_back(vb::Value::string(Latin(argument)));
    });

    auto* wscript = new vb::HostObject(u"Object");
    vb::Value wscriptValue = vb::Value::object(wscript);
    wscript->addMethod(u"Echo", [&out](std::vector<vb::Value>& args) {
        std::u16string line;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i > 0)
                line += u' ';
            line += vb::ToText(args[i]);
        }
        out << vb::ToUtf8(line) << '\n';
        return vb::Value();
    });
    wscript->addMethod(u"Quit", [](std::vector<vb::Value>& args) -> vb::Value {
        throw QuitRequest{args.empty() ? 0 : vb::ToLong(args[0])};
    });
    wscript->addMethod(u"Arguments", [argumentsValue](std::vector<vb::Value>& args) {
        if (args.empty())
            return argumentsValue;
        std::vector<vb::Value> copy = args;
        return argumentsValue.asObject()->invoke(u"", vb::Invoke::Get, copy);
    });
    const std::string name = std::filesystem::path(scriptPath).filename().string();
    wscript->addValue(u"ScriptName", vb::Value::string(Latin(name)));
    wscript->addValue(u"ScriptFullName", vb::Value::string(Latin(std::filesystem::absolute(scriptPath).string())));
    wscript->addMethod(u"Sleep", [](std::vector<vb::Value>&) { return vb::Value(); });
    engine.addObject(u"WScript", wscript);

    try {
        engine.addCode(source, Latin(scriptPath));
    } catch (const QuitRequest& quit) {
        out.flush();
        return quit.code;
    } catch (const vb::VbError& error) {
        out.flush();
        err << scriptPath << '(' << error.line() << ", " << error.column() << ") " << vb::ToUtf8(error.source()) << ": "
            << vb::ToUtf8(error.description()) << '\n';
        return 1;
    }
    out.flush();
    return 0;
}

} // namespace vbscript_tool
