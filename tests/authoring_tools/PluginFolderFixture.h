#pragma once
// An editor plugins folder and a project for the plugin tests: plugin files written by the
// format's writer, the project's list of enabled plugins, and the message boxes recorded.
#include "ResourceProjectFixture.h"
#include "tests/scripting/PluginFileFixture.h"

#include "scripting/plugins/PluginFile.h"


class PluginFolderFixture : public ResourceProjectFixture {
public:
    PluginFolderFixture() { temp.mkdir("Project/Config"); }

    // A plain plugin as the plugin dialog writes it, with the given file name and names.
    static plugin_fixture::PluginContent Plain(const QString& fileName, const QString& name, const QString& internalName)
    {
        plugin_fixture::PluginContent content;
        content.compiled = false;
        content.fileName = fileName;
        content.name = name;
        content.internalName = internalName;
        return content;
    }
    QString install(const plugin_fixture::PluginContent& content, const QString& fileName = QString())
    {
        return installBytes((fileName.isEmpty() ? content.fileName + ".pl1" : fileName), plugin_fixture::PluginBytes(content));
    }
    QString installBytes(const QString& fileName, const QByteArray& bytes)
    {
        return temp.write("Shared/Plugins/" + fileName, bytes);
    }
    void enable(const QStringList& internalNames)
    {
        temp.write("Project/Config/Plugins", scripting::EnabledPluginListBytes(internalNames));
    }
    QStringList enabled() const { return scripting::ReadEnabledPluginList(temp.path() + "Project/Config/Plugins"); }
    QString pluginsPath() const { return temp.path() + "Shared/Plugins/"; }
    QStringList titles() const
    {
        QStringList list;
        for (const auto& shown : boxes.shown())
            list << shown.title;
        return list;
    }
    QString lastText() const { return boxes.shown().isEmpty() ? QString() : boxes.shown().last().text; }
};
