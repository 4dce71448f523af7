#include "ui/Accessibility.h"

#include "ui/Pictures.h"
#include "ui/Screen.h"
#include "ui/SortedLists.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace slamvale::ui {
namespace {

// Qt makes a control's interface as the control is built, so the game's
// rules go in first, as every Screen's constructor does.
class Accessibility : public ::testing::Test {
protected:
    Accessibility() { installAccessibility(); }
};

QAccessibleInterface* reader(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QObject* object) {
    QAccessibleInterface* iface = reader(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
}

TEST_F(Accessibility, ScreensAreWindowsAndSubordinatesDialogsNamedByTheirCaption) {
    Screen parent("Slamvale: Wrestler Selection", 11910, 8520);
    parent.setAttribute(Qt::WA_DeleteOnClose, false);
    parent.show();
    ASSERT_NE(reader(&parent), nullptr);
    EXPECT_EQ(reader(&parent)->role(), QAccessible::Window);
    EXPECT_EQ(nameOf(&parent), "Slamvale: Wrestler Selection");

    QPointer<Screen> child = new Screen("Slamvale: Match Rules", 5130, 1830, false);
    EXPECT_EQ(reader(child)->role(), QAccessible::Window) << "on its own, a window";
    openSubordinate(&parent, child);
    EXPECT_EQ(reader(child)->role(), QAccessible::Dialog);
    EXPECT_EQ(nameOf(child), "Slamvale: Match Rules");
    delete child.data();
}

TEST_F(Accessibility, ALabelIsNamedByWhatItShowsNow) {
    QWidget window;
    auto* named = new QLabel("N/A", &window);
    named->setAccessibleName("N/A"); // a name given once, when the label was built
    auto* plain = new QLabel("N/A", &window);
    named->setText("Cole Vance");
    plain->setText("Ada Quill");
    EXPECT_EQ(nameOf(named), "Cole Vance");
    EXPECT_EQ(nameOf(plain), "Ada Quill");
    EXPECT_EQ(reader(named)->role(), QAccessible::StaticText);
    named->setText("<b>Bram</b> Stoke");
    EXPECT_EQ(nameOf(named), "Bram Stoke");
    named->clear();
    EXPECT_EQ(nameOf(named), "N/A") << "with no text its given name is all there is";
}

TEST_F(Accessibility, ADropDownIsNamedByItsNameOrItsLabelAndReadsItsEntry) {
    QWidget window;
    auto* label = new QLabel("Championship", &window);
    auto* belts = new SortedComboBox(&window);
    label->setBuddy(belts);
    auto* brand = new SortedComboBox(&window);
    brand->setAccessibleName("Brand of wrestler 1");
    auto* loose = new SortedComboBox(&window);
    for (SortedComboBox* box : {belts, brand, loose}) {
        box->addName("All");
        box->addName("None");
        box->setCurrentIndex(0);
    }

    EXPECT_EQ(nameOf(belts), "Championship");
    EXPECT_EQ(nameOf(brand), "Brand of wrestler 1");
    EXPECT_EQ(nameOf(loose), "All") << "nothing else to go by";
    QAccessibleInterface* iface = reader(belts);
    EXPECT_EQ(iface->role(), QAccessible::ComboBox);
    EXPECT_EQ(iface->text(QAccessible::Value), "All");
    belts->setCurrentIndex(1);
    EXPECT_EQ(iface->text(QAccessible::Value), "None");
    EXPECT_EQ(nameOf(belts), "Championship");

    // The reader also learns which label names it.
    bool labelled = false;
    for (const auto& [other, relation] : iface->relations(QAccessible::Label))
        labelled = labelled || (other->object() == label && relation == QAccessible::Label);
    EXPECT_TRUE(labelled);
    ASSERT_EQ(iface->childCount(), 1) << "its list of entries";
    EXPECT_EQ(iface->child(0)->object(), belts->view());
}

TEST_F(Accessibility, APictureIsAGraphicNamedByItsToolTip) {
    QWidget window;
    auto* picture = new PictureBox(&window);
    EXPECT_EQ(reader(picture)->role(), QAccessible::Graphic);
    EXPECT_EQ(nameOf(picture), "");
    picture->setToolTip("Ada Quill");
    EXPECT_EQ(nameOf(picture), "Ada Quill");
    picture->setToolTip("Bram Stoke has control.");
    EXPECT_EQ(nameOf(picture), "Bram Stoke has control.");
    picture->setAccessibleName("Banner");
    EXPECT_EQ(nameOf(picture), "Banner") << "a name given on purpose wins";
}

TEST_F(Accessibility, PickingAListEntryThroughTheReaderMakesItTheCurrentOne) {
    QWidget window;
    auto* list = new SortedListWidget(&window);
    for (const char* name : {"Ada Quill", "Bram Stoke", "Cole Vance"})
        list->addName(name);
    list->setCurrentRow(0);
    QSignalSpy picks(list, &QListWidget::currentRowChanged);

    QAccessibleInterface* iface = reader(list);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->tableInterface(), nullptr);
    EXPECT_TRUE(iface->tableInterface()->selectRow(2));
    EXPECT_EQ(list->selectedText(), "Cole Vance");
    EXPECT_EQ(list->currentRow(), 2);
    ASSERT_EQ(picks.size(), 1) << "the pick is reported like a click";
    EXPECT_EQ(picks[0][0].toInt(), 2);
}

} // namespace
} // namespace slamvale::ui
