/*
 * The brand editor, built on RecordEditor from the kBrands declaration: names up to 20 characters
 * and a table that must keep at least one row. The constructor stacks the name caption, the name
 * box and an information label into the detail area. The overrides supply the brand-specific
 * steps. showRecord fills the name box and records the shown ID. storeRecord inserts when the ID
 * is 0 and updates otherwise. After a store or a delete the brandsChanged_ callback runs, so the
 * window that opened this editor can refill its own brand list.
 */
#include "screens/editors/frmBrandEdit.h"

#include "store/Queries.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace slamvale::editors {

namespace {

// fewestRows 1 and its notice go together: the last remaining brand has to stay in the table.
const EditorDeclaration kBrands{
    .objectName = "frmBrandEdit",
    .caption = "Slamvale: Brand Editor",
    .kind = EditorKind::Subordinate,
    .widthTwips = 6750,
    .heightTwips = 2730,
    .exitName = "cmdClose",
    .exitCaption = "Close",
    .table = store::kBrandNames,
    .record = "Brand",
    .records = "Brands",
    .listName = "lstBrands",
    .nameBoxName = "txtBrandName",
    .nameCaption = "Brand Name",
    .nameLength = 20,
    .nameNotice = "You must insert a Brand Name.",
    .uniquePhrase = "A brand named ",
    .fewestRows = 1,
    .fewestRowsNotice = "You must have at least one brand in the database.",
    .deleteQuestion = "Are you sure that you want to delete this brand?",
};

} // namespace

frmBrandEdit::frmBrandEdit(Session& session, std::function<void()> brandsChanged)
    : RecordEditor(session, kBrands), brandsChanged_(std::move(brandsChanged)) {
    lblInfo = infoLabel(QStringLiteral("lblInfo"));
    auto* detail = new QVBoxLayout;
    detail->setSpacing(4);
    detail->addWidget(lblName);
    detail->addWidget(txtName);
    // The stretch factor 1 lets the information label take up whatever height is left below the
    // name box.
    detail->addWidget(lblInfo, 1);
    placeDetail(detail);
}

void frmBrandEdit::loadLists() {
    lblInfo->setText(QStringLiteral("When deleting a brand, all wrestlers currently assigned to "
                                    "that brand will be set to have no brand."));
}

bool frmBrandEdit::showRecord(store::Database& database, std::int16_t id) {
    const auto brand = store::findBrand(database, id);
    if (!brand)
        return false;
    // This is set only when the row is found, so a failed lookup leaves the ID of the brand shown
    // before.
    SelectedBrandId = brand->ID;
    showStored(txtName, brand->BrandName);
    return true;
}

// Uniqueness first, then the name itself (untrimmed against "None"), then the question.
bool frmBrandEdit::saveChecksPass() {
    // The raw text is compared with "None", so " None" with a leading blank passes that test,
    // while a name of only blanks fails the trimmed() test.
    const QString typed = txtName->text();
    return uniqueNameCheckPasses() &&
           check(typed != QStringLiteral("None") && !typed.trimmed().isEmpty(),
                 QString::fromUtf8(declaration().nameNotice)) &&
           question(QStringLiteral("After saving brand data, you may have to reselect the current "
                                   "wrestler's brand.\r\nAre you sure you want to continue?"));
}

std::int16_t frmBrandEdit::storeRecord(store::Database& database, std::int16_t id) {
    // The row carries the caller's id, so id 0 means a new brand and any other id names the row to
    // update.
    const store::BrandRow brand{id, storedOrTyped(txtName, false)};
    if (id == 0)
        return store::insertBrand(database, brand);
    // A failed update gives 0, the same value storeRecord gives when there is no stored record.
    return store::updateBrand(database, brand) ? id : std::int16_t{0};
}

void frmBrandEdit::afterStore(std::int16_t) {
    // The stored ID is not needed; the callback only has to know that the brand table has changed.
    brandsChanged_();
}

// The brand goes and its wrestlers move to no brand, in the one transaction.
bool frmBrandEdit::deleteRecord(store::Database& database, std::int16_t id) {
    return store::deleteBrand(database, id);
}

void frmBrandEdit::afterDelete() {
    brandsChanged_();
}

} // namespace slamvale::editors
