/*
 * Turns a short description of a plugin into the bytes of a plugin file. A test takes a
 * PluginContent, whose defaults already form a complete plugin, and changes the fields it cares
 * about. PluginOf copies these into the program's own PluginInfo, and PluginBytes hands that to
 * the program's writer. The tests therefore read what the real writer produces, not a layout
 * spelled out by hand.
 */
#pragma once
// Plugin definition files and compiled copies for tests, written by the format's writer.
#include "scripting/plugins/PluginCipher.h"
#include "scripting/plugins/PluginFile.h"

#include <QDate>

#include <QList>
#include <QStringList>

namespace plugin_fixture {

struct Parameter {
    QString caption;
    // 0 is a check box, 1 a text box, 2 a file box and 3 a label.
    int type;
    QString defaultValue;
    QString category; // empty but for a file box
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
    // One test searches the written bytes for the count 1 followed by this single name, so
    // changing the list would break that search.
    QStringList integers{"FogOn"};
    QStringList variants{"FogColour", "FogDepth"};
    QString hotspotProcedure = "SetFog";
    QString frameProcedure = "SetFrameFog";
    QList<Parameter> parameters{{"Thick \"very\"", 0, "True", ""}, {"Colour", 1, "grey", ""}, {"Note", 3, "", ""}};
    QStringList components{"VarnholtTest.ocx"};
    bool directX7 = true;
};

// The level at which a file's flags say its code is stored.
inline int LevelOf(const PluginContent& plugin)
{
    return scripting::PluginReadingLevel(plugin.compiled, plugin.encrypted);
}

// The plugin written by the one writer of the format, at the content's format version.
inline scripting::PluginInfo PluginOf(const PluginContent& plugin)
{
    scripting::PluginInfo info;
    info.Compiled = plugin.compiled;
    info.Encrypted = plugin.encrypted;
    info.FileName = plugin.fileName;
    info.Name = plugin.name;
    info.Description = "A \"thick\" fog";
    info.InternalName = plugin.internalName;
    info.OnLoadCode = plugin.onLoad;
    info.OnFrameBeforeCode = plugin.frameBefore;
    info.GlobalProcedures = plugin.globals;
    info.IntegerVariables = plugin.integers;
    info.VariantVariables = plugin.variants;
    info.HasHotspotCommand = true;
    info.HasFrameCommand = true;
    info.HotspotCaption = "Fog";
    info.HotspotItemCaption = "Fog with item";
    info.HotspotProcedure = plugin.hotspotProcedure;
    info.FrameCaption = "Fog in frame";
    info.FrameProcedure = plugin.frameProcedure;
    // The four lists are parallel: entry i of each describes parameter i, so all four must grow
    // together.
    for (const Parameter& parameter : plugin.parameters) {
        info.ParameterCaptions.append(parameter.caption);
        info.ParameterTypes.append(parameter.type);
        info.ParameterDefaults.append(parameter.defaultValue);
        info.ParameterFolders.append(parameter.category);
    }
    info.Components = plugin.components;
    info.OnFrameAfterCode = plugin.frameAfter;
    info.UsesDirectX7 = plugin.directX7;
    return info;
}

inline QByteArray PluginBytes(const PluginContent& plugin)
{
    // The date is fixed, so the files do not depend on the day of the run. The version may differ
    // from the supported one, which lets tests make older and newer files.
    return scripting::PluginFileBytes(PluginOf(plugin), QDate(2026, 3, 14), plugin.version);
}

} // namespace plugin_fixture
