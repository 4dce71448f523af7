/*
 * Specializes the shared record editor for announcers. kAnnouncers supplies the names, limits and
 * messages the base class uses. This class only lays out the detail area and moves one announcer
 * between the form and the store. The constructor stacks the name box and an explanatory label
 * beside a square picture preview. loadLists fills that label before the base lists load.
 * showRecord and storeRecord are the hooks that read one row into the widgets and write them back.
 */
#include "screens/editors/frmAnnouncerEdit.h"

#include "store/Queries.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace slamvale::editors {

namespace {

const EditorDeclaration kAnnouncers{
    .objectName = "frmAnnouncerEdit",
    .caption = "Slamvale: Announcer Editor",
    .banner = "banner-announcers",
    .table = store::kAnnouncerNames,
    .record = "Announcer",
    .records = "Announcers",
    .listName = "lstAnnouncers",
    .nameBoxName = "txtName",
    .nameCaption = "Announcer Name",
    .nameLength = 25,
    .listWidth = 200,
    .nameNotice = "You must insert an Announcer Name.",
    .uniquePhrase = "An announcer named ",
    .fewestRows = 2,
    .fewestRowsNotice = "You must have at least two announcers in the database.",
    .deleteQuestion = "Are you sure that you want to delete this announcer?",
    .pictureFolder = ui::kAnnouncersFolder,
    .previewName = "imgAnnouncer",
    .blankPicture = "blank-announcer",
};

// Used for both sides of the preview and for the picture list's width, so the list lines up under
// a square preview.
constexpr int kPreviewSize = 180;

} // namespace

frmAnnouncerEdit::frmAnnouncerEdit(Session& session) : RecordEditor(session, kAnnouncers) {
    lblInfo = infoLabel(QStringLiteral("lblInfo"));

    auto* name = new QVBoxLayout;
    name->setSpacing(4);
    name->addWidget(lblName);
    name->addWidget(txtName);
    name->addSpacing(8);
    // The spacing and the trailing stretch keep the label under the name box and push spare height
    // to the bottom.
    name->addWidget(lblInfo);
    name->addStretch(1);

    imgPreview->setFixedSize(kPreviewSize, kPreviewSize);
    lstPictures->setFixedWidth(kPreviewSize);
    auto* picture = new QVBoxLayout;
    picture->setSpacing(4);
    picture->addWidget(imgPreview);
    picture->addWidget(lblPicture);
    picture->addWidget(lstPictures, 1);

    auto* detail = new QHBoxLayout;
    detail->setSpacing(16);
    detail->addLayout(name, 1);
    detail->addLayout(picture);
    placeDetail(detail);
}

void frmAnnouncerEdit::loadLists() {
    lblInfo->setText(QStringLiteral(
        "The role of the announcer in Slamvale is basically that of a novelty. There is no real "
        "difference between any of the announcers created and the only time that there is a "
        "distinction is when the Play-By-Play and Color commentators are chosen for a match."));
    RecordEditor::loadLists();
}

bool frmAnnouncerEdit::showRecord(store::Database& database, std::int16_t id) {
    const auto announcer = store::findAnnouncer(database, id);
    // False reports that no announcer row carries this ID, and no widget has been changed at that
    // point.
    if (!announcer)
        return false;
    showStored(txtName, announcer->AnnouncerName);
    selectPicture(qs(announcer->Picture));
    return true;
}

std::int16_t frmAnnouncerEdit::storeRecord(store::Database& database, std::int16_t id) {
    const store::AnnouncerRow announcer{id, storedOrTyped(txtName), utf8(selectedPicture())};
    // ID 0 stands for a record not yet stored, so it is inserted and the ID from insertAnnouncer
    // is passed on. An existing record keeps its ID when updateAnnouncer reports success and
    // yields 0 otherwise.
    if (id == 0)
        return store::insertAnnouncer(database, announcer);
    return store::updateAnnouncer(database, announcer) ? id : std::int16_t{0};
}

} // namespace slamvale::editors
