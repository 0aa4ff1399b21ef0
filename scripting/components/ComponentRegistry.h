#pragma once
// The components that the program itself provides, by programmatic identifier (ProgID). Scripts
// create run-time components only from here: no native code is ever loaded from a game's or a
// package's folder. A ProgID that the registry lacks is "not installed".
#include "platform/Error.h"
#include "platform/MediaPlayer.h"
#include "scripting/components/RuntimeComponent.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace scripting {

// A component that cannot be created; what() is the description that the messages show.
class ComponentError : public platform::Error {
public:
    using platform::Error::Error;
};

struct ComponentClass {
    QString progId;
    // The component files ("*.ocx") that plugins ship for this class, compared without regard to
    // case; registering such a file answers that the class is available.
    QStringList files;
    std::function<vb::Ref<RuntimeComponent>()> create;
};

class ComponentRegistry {
public:
    // Adds a class, replacing one with the same ProgID (compared without regard to case).
    void Add(ComponentClass componentClass);
    // Creates a component; throws ComponentError when the ProgID is not installed or the
    // component cannot be made.
    vb::Ref<RuntimeComponent> Create(const QString& progId) const;
    // True when the file name (without folder) is a component file of a class here.
    bool ProvidesFile(const QString& fileName) const;

private:
    const ComponentClass* find(const QString& progId) const;
    QList<ComponentClass> classes_;
};

// The program's own components: the media player, the video player, the test component and the
// dictionary.
// The players play through the factory (Qt Multimedia when it is empty).
ComponentRegistry BuiltInComponentRegistry(platform::MediaPlayerFactory players = {});

} // namespace scripting
