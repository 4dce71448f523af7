#include "ui/TextLimit.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolTip>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace slamvale::ui {

int visibleLength(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString visibleLeft(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

QString limitText(int limit) {
    return QStringLiteral("At most %1 characters fit here: the rest was not typed.").arg(limit);
}

namespace {

// Never refuses a text outright (that would also stop the player from
// shortening a long one); it drops what an edit added beyond the allowance.
class LengthLimit : public QValidator {
public:
    LengthLimit(QLineEdit* box, int limit) : QValidator(box), box_(box), limit_(limit) {
        allowance_ = std::max(limit_, visibleLength(box->text()));
        // Every change, the program's included, sets what the next edit may
        // reach: a long text may stay long, but never grow.
        connect(box, &QLineEdit::textChanged, this,
                [this] { allowance_ = std::max(limit_, visibleLength(box_->text())); });
    }

    int limit() const { return limit_; }

    State validate(QString& input, int& pos) const override {
        // Text the program puts in is taken whole: only the player's edits
        // (which mark the box modified before they are checked) are held.
        if (!box_->isModified())
            return Acceptable;
        const int length = visibleLength(input);
        if (length <= allowance_)
            return Acceptable;
        // What was just typed or pasted ends at the caret: drop as many whole
        // characters as the text is over, from the caret backwards.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, input);
        finder.setPosition(std::clamp<qsizetype>(pos, 0, input.size()));
        if (!finder.isAtBoundary())
            finder.toNextBoundary();
        const qsizetype end = finder.position();
        qsizetype start = end;
        for (int over = length - allowance_; over > 0; --over) {
            const qsizetype previous = finder.toPreviousBoundary();
            if (previous < 0)
                break;
            start = previous;
        }
        input.remove(start, end - start);
        pos = static_cast<int>(start);
        tellTheLimit();
        return visibleLength(input) <= allowance_ ? Acceptable : Invalid;
    }

private:
    // What was dropped is not dropped unseen: a tip under the box says why,
    // with the bell, as a box that refuses a key does.
    void tellTheLimit() const {
        QApplication::beep();
        QToolTip::showText(box_->mapToGlobal(QPoint(0, box_->height())),
                           limitText(limit_), box_);
    }

    QLineEdit* box_;
    int limit_;
    int allowance_ = 0;
};

} // namespace

void limitTyping(QLineEdit* box, int limit) {
    box->setMaxLength(std::numeric_limits<int>::max()); // no cut of Qt's own
    box->setValidator(new LengthLimit(box, limit));
}

int typingLimit(const QLineEdit* box) {
    const auto* limit = dynamic_cast<const LengthLimit*>(box->validator());
    return limit ? limit->limit() : 0;
}

} // namespace slamvale::ui
