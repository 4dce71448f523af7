#pragma once

// The three editors the main menu opens (wrestlers, belts, announcers), and
// opening one the way a player does: a click on its menu button.

#include "EditorFixture.h"
#include "screens/editors/RecordEditor.h"
#include "screens/menu/frmEnter.h"

#include <QPushButton>

namespace slamvale::editors {

struct MainEditor {
    const char* screen;
    QPushButton* frmEnter::*button;
    const char* pictureFolder;
};

inline const MainEditor kMainEditors[] = {
    {"frmWrestlerEdit", &frmEnter::cmdWrestlerEdit, "wrestlers"},
    {"frmBeltEdit", &frmEnter::cmdBeltEdit, "belts"},
    {"frmAnnouncerEdit", &frmEnter::cmdAnnouncers, "announcers"},
};

class MainEditorTest : public test::EditorTest {
protected:
    // Shows the main menu and clicks the editor's button on it.
    RecordEditor* openFromMenu(const MainEditor& editor) {
        frmEnter* menu = showMainMenu(session_, nullptr);
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        activate(menu);
        QTest::mouseClick(menu->*editor.button, Qt::LeftButton);
        auto* opened = visibleWindow<RecordEditor>();
        EXPECT_NE(opened, nullptr) << editor.screen;
        if (opened) {
            EXPECT_EQ(opened->objectName(), editor.screen);
            activate(opened);
        }
        return opened;
    }
};

} // namespace slamvale::editors
