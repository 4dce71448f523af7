/*
 * Builds the Options window, which edits the session's game options: reading aloud, two commentary
 * voices, speaking rate, skipping ahead and commentary text size. Controls start from
 * session_.options; each voice list first holds only the engine-voice entry and any saved voice,
 * and the engine's full list is fetched once per window, the first time read-aloud is on.
 * updateSpeechControls enables the voice, rate and skip controls only while speech is available
 * and read-aloud is checked. OK copies the controls back, stops the speaker when read-aloud ends
 * up off, and saves only when something changed; Cancel closes without touching the options.
 */
#include "screens/menu/frmOptions.h"

#include "session/Session.h"
#include "ui/Speaker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace slamvale {

namespace {

// Index 0 of each voice list; choosing it stores an empty voice name.
const QString kEngineVoice = QStringLiteral("(the engine's own voice)");

QLabel* labelFor(QWidget* control, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(control);
    // The buddy lets the Alt letter focus the control; the accessible name drops the ampersand,
    // e.g. "&Colour voice" becomes "Colour voice".
    control->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    return label;
}

void choose(QComboBox* box, const std::string& voice) {
    // An empty name, or one the list does not hold, selects index 0, the engine's own voice.
    const int at = voice.empty() ? 0 : box->findText(QString::fromStdString(voice));
    box->setCurrentIndex(at < 0 ? 0 : at);
}

std::string chosen(const QComboBox* box) {
    // Index 0 (engine voice) and -1 (empty list) both give an empty name.
    return box->currentIndex() <= 0 ? std::string() : box->currentText().toStdString();
}

} // namespace

frmOptions::frmOptions(Session& session)
    : ui::Screen(QStringLiteral("Slamvale: Options"), 7200, 5400), session_(session) {
    setObjectName(QStringLiteral("frmOptions"));
    setBackground(ui::BuiltinPicture(QStringLiteral("background-rules")));
    const store::GameOptions& options = session_.options;

    chkReadAloud = new QCheckBox(QStringLiteral("&Read the commentary aloud"), this);
    chkReadAloud->setObjectName(QStringLiteral("chkReadAloud"));
    chkReadAloud->setAccessibleName(QStringLiteral("Read the commentary aloud"));
    lblSpeechReason = new QLabel(this);
    lblSpeechReason->setObjectName(QStringLiteral("lblSpeechReason"));
    lblSpeechReason->setWordWrap(true);
    cboPlayByPlayVoice = new QComboBox(this);
    cboPlayByPlayVoice->setObjectName(QStringLiteral("cboPlayByPlayVoice"));
    cboColourVoice = new QComboBox(this);
    cboColourVoice->setObjectName(QStringLiteral("cboColourVoice"));
    sldRate = new QSlider(Qt::Horizontal, this);
    sldRate->setObjectName(QStringLiteral("sldRate"));
    sldRate->setRange(store::kMinSpeechRate, store::kMaxSpeechRate);
    // Page Up and Page Down move the rate by 5 within the store's range.
    sldRate->setPageStep(5);
    sldRate->setValue(options.speechRate);
    chkSkipAhead = new QCheckBox(QStringLiteral("S&kip ahead to the newest lines"), this);
    chkSkipAhead->setObjectName(QStringLiteral("chkSkipAhead"));
    chkSkipAhead->setAccessibleName(QStringLiteral("Skip ahead"));
    chkSkipAhead->setChecked(options.skipAhead);
    spnTextSize = new QSpinBox(this);
    spnTextSize->setObjectName(QStringLiteral("spnTextSize"));
    spnTextSize->setRange(store::kMinTextSize, store::kMaxTextSize);
    spnTextSize->setSuffix(QStringLiteral(" pt"));
    spnTextSize->setValue(options.commentaryTextSize);

    auto* form = new QFormLayout;
    form->addRow(chkReadAloud);
    form->addRow(lblSpeechReason);
    form->addRow(labelFor(cboPlayByPlayVoice, QStringLiteral("&Play-by-play voice"), this),
                 cboPlayByPlayVoice);
    form->addRow(labelFor(cboColourVoice, QStringLiteral("&Colour voice"), this), cboColourVoice);
    form->addRow(labelFor(sldRate, QStringLiteral("Speaking r&ate"), this), sldRate);
    form->addRow(chkSkipAhead);
    form->addRow(labelFor(spnTextSize, QStringLiteral("Commentary &text size"), this),
                 spnTextSize);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAccessibleName(QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAccessibleName(QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Speech support is asked once here; when unavailable, the reason is shown in the label and
    // given to screen readers on the checkbox.
    const ui::SpeechSupport support = session_.speaker().support();
    speechAvailable_ = support.available;
    if (!speechAvailable_) {
        lblSpeechReason->setText(support.reason);
        chkReadAloud->setAccessibleDescription(support.reason);
    }
    lblSpeechReason->setVisible(!speechAvailable_);
    // The box starts checked only when speech is available and the saved options ask for it.
    chkReadAloud->setChecked(speechAvailable_ && options.readAloud);
    cboPlayByPlayVoice->addItem(kEngineVoice);
    cboColourVoice->addItem(kEngineVoice);
    // Voices the player chose before stay listed, so that OK keeps them, even
    // before the engine is asked which voices it has.
    for (const auto& [box, voice] : {std::pair{cboPlayByPlayVoice, options.playByPlayVoice},
                                     std::pair{cboColourVoice, options.colourVoice}})
        if (!voice.empty()) {
            // The saved voice goes in at index 1 and is selected, so chosen() returns it even if
            // the engine's list is never fetched.
            box->addItem(QString::fromStdString(voice));
            box->setCurrentIndex(1);
        }
    // Fetching voices waits until read-aloud is on; at this point the toggle handler is not yet
    // connected.
    if (chkReadAloud->isChecked())
        loadVoices();

    connect(chkReadAloud, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            loadVoices();
        // Runs after loadVoices, which may have found speech unavailable and cleared the box.
        updateSpeechControls();
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    updateSpeechControls();
    chkReadAloud->setFocus();
}

// voicesLoaded_ keeps the fetch to once per window; each list keeps its current choice by name
// across the rebuild.
void frmOptions::loadVoices() {
    if (voicesLoaded_ || !speechAvailable_)
        return;
    voicesLoaded_ = true;
    const QStringList voices = session_.speaker().voices();
    for (QComboBox* box : {cboPlayByPlayVoice, cboColourVoice}) {
        const std::string keep = chosen(box);
        box->clear();
        box->addItem(kEngineVoice);
        box->addItems(voices);
        choose(box, keep);
    }
    // The colour man sounds unlike the play-by-play man from the start.
    if (session_.options.colourVoice.empty() && session_.options.playByPlayVoice.empty() &&
        voices.size() > 1) {
        // Indices 1 and 2 are the engine's first and second voices; this applies only when no
        // voice was saved for either role.
        cboPlayByPlayVoice->setCurrentIndex(1);
        cboColourVoice->setCurrentIndex(2);
    }
    // Support is read again after the fetch; losing it switches the window to the unavailable
    // state, and unchecking fires the toggle handler, which disables the speech controls.
    if (!session_.speaker().support().available) {
        speechAvailable_ = false;
        const QString reason = session_.speaker().support().reason;
        lblSpeechReason->setText(reason);
        lblSpeechReason->show();
        chkReadAloud->setAccessibleDescription(reason);
        chkReadAloud->setChecked(false);
    }
}

void frmOptions::updateSpeechControls() {
    chkReadAloud->setEnabled(speechAvailable_);
    const bool on = speechAvailable_ && chkReadAloud->isChecked();
    // The text size control is not in this list, so it stays usable without speech.
    for (QWidget* w : {static_cast<QWidget*>(cboPlayByPlayVoice),
                       static_cast<QWidget*>(cboColourVoice), static_cast<QWidget*>(sldRate),
                       static_cast<QWidget*>(chkSkipAhead)})
        w->setEnabled(on);
}

void frmOptions::cmdOK_Click() {
    store::GameOptions& options = session_.options;
    // The copy taken before editing lets the save be skipped when OK changes nothing.
    const store::GameOptions before = options;
    // Read-aloud is stored as off whenever speech is unavailable, whatever the box shows.
    options.readAloud = speechAvailable_ && chkReadAloud->isChecked();
    options.playByPlayVoice = chosen(cboPlayByPlayVoice);
    options.colourVoice = chosen(cboColourVoice);
    options.speechRate = sldRate->value();
    options.skipAhead = chkSkipAhead->isChecked();
    options.commentaryTextSize = spnTextSize->value();
    // The speaker is stopped only when the session has one.
    if (!options.readAloud && session_.hasSpeaker())
        session_.speaker().stop();
    if (!(options == before) && !session_.saveOptions(this))
        return; // told; the window stays so the player may try again or cancel
    close();
}

frmOptions* openOptionsWindow(Session& session, QWidget* parent) {
    auto* window = new frmOptions(session);
    // The window is created unparented and handed to openSubordinate along with `parent`.
    ui::openSubordinate(parent, window);
    return window;
}

} // namespace slamvale
