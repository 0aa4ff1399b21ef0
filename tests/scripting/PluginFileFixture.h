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

struct PluginSpec {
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
inline int LevelOf(const PluginSpec& spec)
{
    return scripting::PluginReadingLevel(spec.compiled, spec.encrypted);
}

inline QByteArray PluginBytes(const PluginSpec& spec)
{
    const auto code = [&](const QString& text) { return scripting::EncryptPluginText(storage::EncodeQuotes(text), LevelOf(spec)); };
    platform::SequentialWriter file;
    file.writeInteger(spec.version).writeString("Version 4.7.1").writeString("03/14/2026").writeString("")
        .writeInteger(0).writeInteger(0).writeInteger(0).writeBoolean(false)
        .writeBoolean(spec.compiled).writeBoolean(spec.encrypted).writeString(spec.fileName).writeString(spec.name)
        .writeString(code("A \"thick\" fog")).writeString(spec.internalName)
        .writeString(code(spec.onLoad)).writeString(code(spec.frameBefore)).writeString(code(spec.globals));
    file.writeInteger(spec.integers.size());
    for (const QString& name : spec.integers)
        file.writeString(name);
    file.writeInteger(spec.variants.size());
    for (const QString& name : spec.variants)
        file.writeString(name);
    file.writeBoolean(true).writeBoolean(true).writeString("Fog").writeString("Fog with item")
        .writeString(spec.hotspotProcedure).writeString("Fog in frame").writeString(spec.frameProcedure);
    file.writeInteger(spec.parameters.size());
    for (const Parameter& parameter : spec.parameters) {
        file.writeString(storage::EncodeQuotes(parameter.caption)).writeInteger(parameter.type);
        if (spec.version >= 2)
            file.writeString(parameter.defaultValue).writeInteger(parameter.folder);
    }
    file.writeInteger(spec.components.size());
    for (const QString& name : spec.components)
        file.writeString(name);
    if (spec.version >= 3)
        file.writeString(code(spec.frameAfter));
    if (spec.version >= 5)
        file.writeBoolean(spec.directX7);
    return file.bytes();
}

} // namespace plugin_fixture
