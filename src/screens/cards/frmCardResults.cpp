/*
 * A window that shows one card's results and saves them as a text file or a web page. The window
 * keeps its own copy of the card and builds the list once, from matchLine, in its constructor, so
 * later changes to the card do not reach it. Both save buttons build the document from that copy
 * and pass it to saveDocument with a suggested file name. openCardResults creates the window,
 * opens it under the calling screen and puts focus on the list.
 */
#include "screens/cards/frmCardResults.h"

#include "screens/cards/CardScreens.h"
#include "session/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace slamvale {

using cardscreens::qs;

// The card is taken by value and moved in, so the window's title, heading and list all come from
// the same snapshot.
frmCardResults::frmCardResults(Session& session, cards::Card card)
    : ui::Screen(QStringLiteral("Slamvale: Results - ") + qs(card.name), 10500, 6600),
      session_(session), card_(std::move(card)) {
    setObjectName(QStringLiteral("frmCardResults"));
    setBackground(ui::BuiltinPicture(QStringLiteral("background-rules")));

    auto* heading = new QLabel(qs(card_.name), this);
    heading->setObjectName(QStringLiteral("lblCard"));
    heading->setStyleSheet(QStringLiteral("color: #d9b45a; font-size: 12pt; font-weight: bold;"));
    heading->setWordWrap(true);
    lstResults = new QListWidget(this);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setAccessibleName(QStringLiteral("Results"));
    lstResults->setWordWrap(true);
    store::Database& db = session_.db();
    for (std::size_t i = 0; i < card_.matches.size(); ++i)
        lstResults->addItem(cardscreens::matchLine(db, card_.matches[i], i));
    // Selects the first match so the list has focus on a row. frmCard only opens this window for a
    // card with matches.
    lstResults->setCurrentRow(0);

    cmdSaveText = new QPushButton(QStringLiteral("Save as &Text..."), this);
    cmdSaveText->setObjectName(QStringLiteral("cmdSaveText"));
    cmdSaveText->setAccessibleName(QStringLiteral("Save as Text"));
    cmdSaveHtml = new QPushButton(QStringLiteral("Save as &Web Page..."), this);
    cmdSaveHtml->setObjectName(QStringLiteral("cmdSaveHtml"));
    cmdSaveHtml->setAccessibleName(QStringLiteral("Save as Web Page"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAccessibleName(QStringLiteral("Close"));
    // Enter closes the window unless a save button has focus.
    cmdClose->setDefault(true);
    connect(cmdSaveText, &QPushButton::clicked, this, &frmCardResults::cmdSaveText_Click);
    connect(cmdSaveHtml, &QPushButton::clicked, this, &frmCardResults::cmdSaveHtml_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        beginHandOver();
        close();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(heading);
    layout->addWidget(lstResults, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSaveText);
    buttons->addWidget(cmdSaveHtml);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
}

void frmCardResults::cmdSaveText_Click() {
    // The suggested name is the card's name plus " results.txt", passed through fileNameFor. For
    // example, "Spring Brawl" becomes "Spring Brawl results.txt".
    const std::string text = cards::resultsText(card_);
    cardscreens::saveDocument(session_, this, QStringLiteral("Save the Card's Results"),
                              QStringLiteral("Text Files (*.txt)|*.txt"),
                              cardscreens::fileNameFor(qs(card_.name) + QStringLiteral(" results.txt")),
                              QByteArray::fromStdString(text));
}

void frmCardResults::cmdSaveHtml_Click() {
    // The same suggestion as for text, ending in " results.html". The return value of saveDocument
    // is not used.
    const std::string html = cards::resultsHtml(card_);
    cardscreens::saveDocument(session_, this, QStringLiteral("Save the Card's Results as a Web Page"),
                              QStringLiteral("Web Pages (*.html)|*.html"),
                              cardscreens::fileNameFor(qs(card_.name) + QStringLiteral(" results.html")),
                              QByteArray::fromStdString(html));
}

frmCardResults* openCardResults(Session& session, QWidget* over, const cards::Card& card) {
    auto* window = new frmCardResults(session, card);
    ui::openSubordinate(over, window);
    window->lstResults->setFocus();
    return window;
}

} // namespace slamvale
