/*
 * Sets up a project in a temporary folder, puts recorders in place of the window's links, and
 * offers helpers that turn the window's lists into plain strings to compare. A test writes its
 * frames, folders and settings first and then calls open(), because the helpers that read or
 * select rows and nodes use the window that open() builds. The settings root, project paths, menu
 * state and links are global, so SetUp and TearDown set and reset them around each test.
 */
#pragma once
// A project with frames and a Frames window over it, with every way out of the window recorded:
// the main menu's later windows, message boxes, the skinned confirmation box, the input box, the
// panel changes and test runs.
#include "ProjectFixture.h"
#include "TempFolder.h"
#include "frame_editor/windows/frmFrames.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "shell/MainMenuState.h"
#include "shell/windows/MainMenuSeams.h"
#include "storage/FrameFolders.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/RunningMode.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <memory>

class FramesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the settings are used, so that tests read and write in the temporary
        // folder and not in the user's own settings.
        platform::SettingsStore::SetDefaultRootFolder(temp.file("settings"));
        project.makeCurrent();
        shell::ResetMainMenuState();
        storage::ResetRunningMode();
        // The author has shown the folders once and lists the frames in the "Details" style.
        storage::WriteProjectSetting(storage::ProjectSectionKey::ViewFolder, "1");
        // rows(), row() and select() work on LView, the list of this style.
        storage::WriteProjectSetting(storage::ProjectSectionKey::View4, "1");
        frame_editor::FramesLinks().goBackToMenuScreen = [this](int panel) { calls << QString("panel|%1").arg(panel); };
        frame_editor::FramesLinks().testRunProject = [this](const QString& frame) {
            // The flag is written as 0 or 1, so a test run of Hall is recorded as "test|Hall|0"
            // when it was not started from the menu.
            calls << "test|" + frame + "|" + QString::number(storage::RunningMode().TestStartedFromMenu);
            return true;
        };
        // Answers are taken in order, and an empty list means Cancel. The proposal is recorded in
        // both cases, so a test can count how often the user was asked.
        frame_editor::FramesLinks().askForText = [this](const QString&, const QString& title,
                                                        const QString& proposed) -> std::optional<QString> {
            proposals << title + "|" + proposed;
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
    }
    void TearDown() override
    {
        // The window goes first, while the links and paths it works with are still set. The links
        // capture this fixture and must be reset before it is destroyed.
        window.reset();
        frame_editor::ResetFramesLinks();
        storage::ResetProjectPaths();
        platform::SettingsStore::SetDefaultRootFolder(QString());
    }

    void makeFrames(const QStringList& frames)
    {
        // Each file contains its own frame's name, so after a rename or a copy the content tells
        // which frame it came from.
        for (const QString& frame : frames)
            project.writeFile("Frames/" + frame + ".fme", frame.toUtf8());
    }
    // The window as the main menu's first Project Menu shows it.
    frame_editor::frmFrames& open()
    {
        // The new window is built before the old one is destroyed, and a reference from an earlier
        // open() is dead afterwards.
        window = std::make_unique<frame_editor::frmFrames>();
        window->LoadFramesWindowSettings();
        window->RefreshFramesWindow();
        // Set after the first listing, so later refreshes do not count as a first showing. A test
        // that wants another first showing sets it back to false before open().
        shell::MainMenu().FramesListLoaded = true;
        window->show();
        return *window;
    }
    // One string per row, as "Hall|Default Folder", with a star at the end if the row is selected.
    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < window->LView->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = window->LView->topLevelItem(i);
            texts << row->text(0) + "|" + row->text(1) + (row->isSelected() ? "*" : "");
        }
        return texts;
    }
    QStringList nodes() const
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(window->TView); *it; ++it)
            texts << (*it)->text(0) + ((*it)->isSelected() ? "*" : "");
        return texts;
    }
    // Gives null when the frame is not listed. select() uses the result unchecked, so it may be
    // given listed frames alone.
    QTreeWidgetItem* row(const QString& frame) const
    {
        const auto found = window->LView->findItems(frame, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    QTreeWidgetItem* node(const QString& text) const
    {
        for (QTreeWidgetItemIterator it(window->TView); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }
    void select(const QStringList& frames)
    {
        window->LView->clearSelection();
        for (const QString& frame : frames)
            row(frame)->setSelected(true);
    }
    // Stands in for the mouse click: selects the node and then lists its frames by a direct call.
    // The node must exist.
    void clickNode(const QString& text)
    {
        window->TView->clearSelection();
        node(text)->setSelected(true);
        window->ListFramesOfFolder(text);
    }
    QStringList boxTitles() const
    {
        QStringList titles;
        for (const platform::MessageRequest& box : boxes.shown())
            titles << box.title;
        return titles;
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(project.file(relative)); }

    // Declared before the project, which takes its path from it while the members are being built.
    TempFolder temp;
    ProjectFixture project{temp.path(), "Manor"};
    shell::RecordingMainMenuWindows later;
    platform::ScopedRecordingMessageBox boxes;
    platform::ScopedRecordingSkinnedMessageBox confirmations;
    QStringList calls;
    QStringList answers;
    QStringList proposals;
    std::unique_ptr<frame_editor::frmFrames> window;
};
