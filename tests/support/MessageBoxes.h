#pragma once

// The game's real message boxes, answered the way a player answers them: a
// click on a button of each box as it comes up, while the box waits in its
// own event loop. Tests that must see what the game does during that wait
// (a second close request, a queued click) use these instead of scripted
// answers.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <deque>

namespace slamvale::test {

class BoxClicker : public QObject {
public:
    // Answers boxes in order with `answers`; a box beyond them is answered No.
    explicit BoxClicker(std::deque<QMessageBox::StandardButton> answers)
        : answers_(std::move(answers)) {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { answerTopBox(); });
        timer_.start();
    }

    // The text of every box that came up, in order.
    const QStringList& seen() const { return seen_; }
    // The most boxes that were up at one time.
    int mostAtOnce() const { return mostAtOnce_; }

private:
    void answerTopBox() {
        int up = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w) && w->isVisible())
                ++up;
        mostAtOnce_ = std::max(mostAtOnce_, up);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        // Seen by the player first: every box that is up at this moment counts.
        box->setProperty("answered", true);
        seen_ << box->text();
        QMessageBox::StandardButton answer = QMessageBox::No;
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
        QAbstractButton* button = box->button(answer);
        if (!button)
            button = box->button(QMessageBox::Ok);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
    }

    std::deque<QMessageBox::StandardButton> answers_;
    QStringList seen_;
    int mostAtOnce_ = 0;
    QTimer timer_;
};

} // namespace slamvale::test
