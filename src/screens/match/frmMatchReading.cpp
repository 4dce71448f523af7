// The match heard as well as read: the announcers' voices, what a screen
// reader is told, "Where am I", and a screen that grows for the commentary.

#include "screens/match/frmMatch.h"

#include "screens/match/frmWinner.h"
#include "session/Session.h"
#include "ui/Accessibility.h"
#include "ui/Speaker.h"

#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QWindow>

#include <algorithm>

namespace slamvale {

namespace {

// The screen's designed size, which is also the least it may be made.
constexpr int kBaseWidth = 794;
constexpr int kBaseHeight = 568;
// Where the bottom controls stand at the designed size.
constexpr int kBoxLeft = 94;
constexpr int kBoxTop = 446;
constexpr int kBoxHeight = 84;
constexpr int kAnnouncerLabelTop = 426;
constexpr int kAnnouncerLabelWidth = 606;
constexpr int kAnnouncerPicture = 80;
constexpr int kButtonWidth = 150;
constexpr int kButtonHeight = 26;
constexpr int kButtonsFromBottom = 32;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

void frmMatch::setUpReading() {
    // The screen may grow (the commentary takes the room) but not shrink.
    setMinimumSize(kBaseWidth, kBaseHeight);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) &
                   ~Qt::MSWindowsFixedSizeDialogHint);
    const store::GameOptions& options = session_.options;
    if (options.matchWidth >= kBaseWidth && options.matchHeight >= kBaseHeight)
        resize(options.matchWidth, options.matchHeight);
    if (options.matchMaximised)
        setWindowState(windowState() | Qt::WindowMaximized);

    // The commentary can be read line by line with the arrow keys; it stays read-only.
    txtComments->setTextInteractionFlags(Qt::TextSelectableByKeyboard |
                                         Qt::TextSelectableByMouse);
    txtComments->setFocusPolicy(Qt::StrongFocus);
    applyTextSize();
    news_ = new ui::ReaderNews(this);
    news_->lower();

    auto shortcut = [this](const QKeySequence& keys, auto slot) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::Key_F2), [this] { tellScreenReader(whereAmI()); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { changeTextSize(1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { changeTextSize(1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { changeTextSize(-1); });
    placeForSize();
}

// ---- the commentary, heard ----

void frmMatch::heard(std::size_t from, Announcer who) {
    if (leaving_ || from >= log_.size())
        return;
    const QString piece = QString::fromUtf8(log_.data() + from, qsizetype(log_.size() - from));
    for (const QString& raw : piece.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed();
        if (!line.isEmpty())
            pendingLines_.push_back({line, who});
    }
    // Said once the step that wrote them is over, all of its lines together.
    if (!sayQueued_ && !pendingLines_.empty()) {
        sayQueued_ = true;
        QMetaObject::invokeMethod(this, &frmMatch::sayPending, Qt::QueuedConnection);
    }
}

void frmMatch::sayPending() {
    sayQueued_ = false;
    std::vector<HeardLine> lines;
    lines.swap(pendingLines_);
    if (leaving_ || lines.empty())
        return;

    QStringList text;
    for (const HeardLine& line : lines)
        text << line.text;
    tellScreenReader(text.join(QLatin1Char('\n')));

    const store::GameOptions& options = session_.options;
    if (!options.readAloud)
        return;
    std::vector<ui::Utterance> utterances;
    const double rate = options.speechRate / double(store::kMaxSpeechRate);
    for (const HeardLine& line : lines)
        utterances.push_back({line.text,
                              qs(line.who == Announcer::PlayByPlay ? options.playByPlayVoice
                                                                   : options.colourVoice),
                              rate});
    session_.speaker().say(utterances, options.skipAhead);
}

// The news goes to an invisible notification on the screen (see
// ui::ReaderNews): Orca speaks it at once while the keyboard stays on Continue.
void frmMatch::tellScreenReader(const QString& text) {
    news_->tell(text);
}

QString frmMatch::lastNews() const {
    return news_->accessibleName();
}

QString frmMatch::whereAmI() const {
    QStringList parts;
    const auto wrestler = [this](int slot) {
        return QStringLiteral("%1: HP %2, BD %3")
            .arg(qs(state_.nameOf(slot)))
            .arg(state_.SlotHP[slot])
            .arg(state_.SlotBD[slot]);
    };
    for (int side = 0; side < 2; ++side) {
        parts << wrestler(state_.ActiveSlot[side]);
        if (state_.Setup.isTag())
            parts << QStringLiteral("partner ") + wrestler(state_.PartnerSlot[side]);
    }
    parts << QStringLiteral("Time %1").arg(lblTime->text());
    return parts.join(QStringLiteral(". ")) + QLatin1Char('.');
}

QString frmMatch::decisionText() const {
    if (!winner_)
        return {};
    QString names = winner_->lblWinner[0]->text();
    if (state_.Setup.isTag() && !winner_->lblWinner[1]->text().isEmpty())
        names += QStringLiteral(" and ") + winner_->lblWinner[1]->text();
    return QStringLiteral("Here is your winner\u2026 %1, by %2, in %3")
        .arg(names, winner_->lblMethod->text(), winner_->lblTime->text());
}

void frmMatch::speakDecision() {
    // The last step's lines go first, then the decision after them.
    std::vector<HeardLine> last = pendingLines_;
    sayPending();
    const QString decision = decisionText();
    if (decision.isEmpty() || leaving_)
        return;
    // The decision window opens with the keyboard on its button: its
    // description is what Orca says after the button's name.
    QStringList told;
    for (const HeardLine& line : last)
        told << line.text;
    told << decision;
    winner_->cmdBack->setAccessibleDescription(told.join(QLatin1Char('\n')));
    winner_->setAccessibleDescription(decision);
    if (session_.options.readAloud)
        session_.speaker().say(
            {{decision, qs(session_.options.playByPlayVoice),
              session_.options.speechRate / double(store::kMaxSpeechRate)}},
            false);
}

void frmMatch::leaveReading() {
    if (leaving_)
        return;
    leaving_ = true;
    pendingLines_.clear();
    if (session_.hasSpeaker())
        session_.speaker().stop();
    // The screen's size is kept for the next match.
    store::GameOptions& options = session_.options;
    const store::GameOptions before = options;
    const bool maximised = isMaximized();
    options.matchMaximised = maximised;
    if (!maximised && (width() != kBaseWidth || height() != kBaseHeight ||
                       options.matchWidth != 0 || options.matchHeight != 0)) {
        options.matchWidth = width();
        options.matchHeight = height();
    }
    if (!(options == before))
        session_.saveOptions(nullptr);
}

// ---- the screen's size and the commentary's ----

void frmMatch::resizeEvent(QResizeEvent* event) {
    placeForSize();
    ui::Screen::resizeEvent(event);
}

void frmMatch::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange)
        placeForSize();
    ui::Screen::changeEvent(event);
}

void frmMatch::placeForSize() {
    if (!ring_)
        return;
    const int w = std::max(width(), kBaseWidth);
    const int h = std::max(height(), kBaseHeight);
    const int dx = (w - kBaseWidth) / 2;
    ring_->move(dx, 0);
    lblAnnouncers->setGeometry(kBoxLeft + dx, kAnnouncerLabelTop, kAnnouncerLabelWidth, 18);
    imgAnnouncer[0]->move(8, kBoxTop);
    imgAnnouncer[1]->move(w - 8 - kAnnouncerPicture, kBoxTop);
    txtComments->setGeometry(kBoxLeft, kBoxTop, w - 2 * kBoxLeft, kBoxHeight + h - kBaseHeight);
    const int buttons = h - kButtonsFromBottom;
    cmdContinue->setGeometry(w / 2 - kButtonWidth - 2, buttons, kButtonWidth, kButtonHeight);
    cmdBack->setGeometry(w / 2 + 8, buttons, kButtonWidth, kButtonHeight);
}

void frmMatch::applyTextSize() {
    txtComments->setStyleSheet(
        QStringLiteral("QPlainTextEdit#txtComments { font-size: %1pt; }")
            .arg(session_.options.commentaryTextSize));
}

void frmMatch::changeTextSize(int step) {
    int& size = session_.options.commentaryTextSize;
    size = std::clamp(size + step, store::kMinTextSize, store::kMaxTextSize);
    applyTextSize();
    tellScreenReader(QStringLiteral("Commentary text size %1").arg(size));
}

} // namespace slamvale
