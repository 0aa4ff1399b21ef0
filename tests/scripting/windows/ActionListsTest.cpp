#include "scripting/AudioFunctions.h"
#include "scripting/TransitionsModule.h"
#include "scripting/windows/ActionLists.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace scripting;

TEST(ActionLists, SoundAndTransitionListsOfThePropertyDialogs)
{
    InitSoundActionsList();
    InitTransitionsList();
    QComboBox list;
    FillSoundActionsComboWithFile(list, "door.wav");
    ASSERT_EQ(list.count(), 5);
    EXPECT_EQ(list.currentText(), "Play door.wav");
    EXPECT_EQ(GetSoundActionIndex(list.currentText()), 0);
    EXPECT_EQ(GetFileNameFromPlayCaption(list.currentText()), "door.wav");
    FillSoundActionsCombo(list);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.currentText(), "[No Action]");

    FillTransitionsCombo(list);
    ASSERT_EQ(list.count(), 5);
    EXPECT_EQ(list.itemText(0), "Alphablending");
    EXPECT_EQ(list.itemText(4), "Slide Down");
    EXPECT_EQ(list.currentIndex(), -1);
}
