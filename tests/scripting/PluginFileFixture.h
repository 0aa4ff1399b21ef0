#pragma once
// Plugin definition files and compiled copies for tests, written item by item as the editor
// writes them, with the code fields enciphered at the level that the file's flags give.
#include "platform/SequentialFile.h"
#include "scripting/plugins/PluginCipher.h"
#include "storage/MediaNames.h"

#include <QList>
#include <QStringList>

namespace plugin_fixture {

struct Parameter {
    QString caption;
    int type;
    QString defaultValue;
    int folder;
};

struct PluginContent {
    int version = 5;
    bool compiled = true;
    bool encrypted = false;
    QString fileName = "Fog";
    QString name = "Fog machine";
    QString internalName = "fog";
    QString onLoad = "Started = \"fog\"\r\nCount = 1";
    QString frameBefore = "Before = 1";
    QString globals = "Sub SetFog(a, b)\r\nResult = a & \"/\" & b\r\nEnd Sub";
    QString frameAfter = "After = 1";
    QStringList integers{"FogOn"};
    QStringList variants{"FogColour", "FogDepth"};
    QString hotspotProcedure = "SetFog";
    QString frameProcedure = "SetFrameFog";
    QList<Parameter> parameters{{"Thick \"very\"", 0, "True", 7}, {"Colour", 1, "grey", 7}, {"Note", 3, "", 7}};
    QStringList components{"VarnholtTest.ocx"};
    bool directX7 = true;
};

// The level at which a file's flags say its code is stored.
inline int LevelOf(const PluginContent& plugin)
{
    return scripting::PluginReadingLevel(plugin.compiled, plugin.encrypted);
}

inline QByteArray PluginBytes(const PluginContent& plugin)
{
    const auto code = [&](const QString& text) { return scripting::EncryptPluginText(storage::EncodeQuotes(text), LevelOf(plugin)); };
    platform::SequentialWriter file;
    file.writeInteger(plugin.version).writeString("Version 4.7.1").writeString("03/14/2026").writeString("")
        .writeInteger(0).writeInteger(0).writeInteger(0).writeBoolean(false)
        .writeBoolean(plugin.compiled).writeBoolean(plugin.encrypted).writeString(plugin.fileName).writeString(plugin.name)
        .writeString(code("A \"thick\" fog")).writeString(plugin.internalName)
        .writeString(code(plugin.onLoad)).writeString(code(plugin.frameBefore)).writeString(code(plugin.globals));
    file.writeInteger(plugin.integers.size());
    for (const QString& name : plugin.integers)
        file.writeString(name);
    file.writeInteger(plugin.variants.size());
    for (const QString& name : plugin.variants)
        file.writeString(name);
    file.writeBoolean(true).writeBoolean(true).writeString("Fog").writeString("Fog with item")
        .writeString(plugin.hotspotProcedure).writeString("Fog in frame").writeString(plugin.frameProcedure);
    file.writeInteger(plugin.parameters.size());
    for (const Parameter& parameter : plugin.parameters) {
        file.writeString(storage::EncodeQuotes(parameter.caption)).writeInteger(parameter.type);
        if (plugin.version >= 2)
            file.writeString(parameter.defaultValue).writeInteger(parameter.folder);
    }
    file.writeInteger(plugin.components.size());
    for (const QString& name : plugin.components)
        file.writeString(name);
    if (plugin.version >= 3)
        file.writeString(code(plugin.frameAfter));
    if (plugin.version >= 5)
        file.writeBoolean(plugin.directX7);
    return file.bytes();
}

} // namespace plugin_fixture
