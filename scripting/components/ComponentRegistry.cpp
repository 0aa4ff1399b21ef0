/*
 * Holds the list of component classes, each tying a ProgID to file names and a function that makes
 * the component. Create finds the class and runs its maker, while ProvidesFile only searches the
 * file names and makes nothing. BuiltInComponentRegistry fills a registry with the program's own
 * classes.
 */
#include "scripting/components/ComponentRegistry.h"

#include "scripting/components/DictionaryComponent.h"
#include "scripting/components/MediaPlayerComponent.h"
#include "scripting/components/TestComponent.h"

namespace scripting {

void ComponentRegistry::Add(ComponentClass componentClass)
{
    for (ComponentClass& known : classes_) {
        if (known.progId.compare(componentClass.progId, Qt::CaseInsensitive) == 0) {
            // Replaces the whole entry in place: adding "a.b" after "A.B" leaves one entry, with
            // the new spelling, files and maker.
            known = std::move(componentClass);
            return;
        }
    }
    classes_.append(std::move(componentClass));
}

// The pointer leads into classes_, so it must not be kept across a later Add. Null means the
// ProgID is unknown.
const ComponentClass* ComponentRegistry::find(const QString& progId) const
{
    for (const ComponentClass& known : classes_) {
        if (known.progId.compare(progId, Qt::CaseInsensitive) == 0)
            return &known;
    }
    return nullptr;
}

vb::Ref<RuntimeComponent> ComponentRegistry::Create(const QString& progId) const
{
    const ComponentClass* known = find(progId);
    // A class with an empty maker is reported as not installed, just like an unknown ProgID; a
    // maker that returns null gets the other message below.
    if (!known || !known->create)
        throw ComponentError(QStringLiteral("The component \"") + progId + QStringLiteral("\" is not installed."));
    vb::Ref<RuntimeComponent> component = known->create();
    if (!component)
        throw ComponentError(QStringLiteral("The component \"") + progId + QStringLiteral("\" could not be created."));
    return component;
}

bool ComponentRegistry::ProvidesFile(const QString& fileName) const
{
    for (const ComponentClass& known : classes_) {
        for (const QString& file : known.files) {
            if (file.compare(fileName, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

ComponentRegistry BuiltInComponentRegistry(platform::MediaPlayerFactory players)
{
    // Filled in before the makers below copy it, since a copy taken earlier would stay empty.
    if (!players)
        players = [] { return std::make_unique<platform::QtMediaPlayer>(); };
    ComponentRegistry registry;
    registry.Add({QString::fromLatin1(MediaPlayerComponent::MediaPlayerProgId), {}, [players] {
                      return vb::Ref<RuntimeComponent>(new MediaPlayerComponent(players(), false));
                  }});
    registry.Add({QString::fromLatin1(MediaPlayerComponent::VideoPlayerProgId), {}, [players] {
                      return vb::Ref<RuntimeComponent>(new MediaPlayerComponent(players(), true));
                  }});
    // The one built-in class that lists a file, so ProvidesFile answers True for that name alone.
    registry.Add({QString::fromLatin1(TestComponent::ProgId), {QString::fromLatin1(TestComponent::FileName)},
                  [] { return vb::Ref<RuntimeComponent>(new TestComponent()); }});
    registry.Add({QString::fromStdU16String(std::u16string(vb::Dictionary::ProgId)), {},
                  [] { return vb::Ref<RuntimeComponent>(new DictionaryComponent()); }});
    return registry;
}

} // namespace scripting
