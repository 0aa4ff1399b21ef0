#include "scripting/windows/ActionLists.h"

#include "scripting/AudioFunctions.h"
#include "scripting/TransitionsModule.h"

#include <QComboBox>

namespace scripting {

void FillSoundActionsCombo(QComboBox& list)
{
    list.clear();
    list.addItems(SoundActionsComboEntries());
    list.setCurrentIndex(0);
}

void FillSoundActionsComboWithFile(QComboBox& list, const QString& fileName)
{
    FillSoundActionsCombo(list);
    list.addItem(QStringLiteral("Play ") + fileName);
    list.setCurrentIndex(list.count() - 1);
}

void FillTransitionsCombo(QComboBox& list)
{
    list.clear();
    list.addItems(TransitionsComboEntries());
    list.setCurrentIndex(-1);
}

} // namespace scripting
