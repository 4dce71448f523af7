#include "screens/reports/ReportScreen.h"

#include "session/ScreenRegistry.h"
#include "session/Session.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace slamvale {

namespace {
constexpr int kBannerHeight = 62;
constexpr int kMargin = 12;
constexpr int kBackHeight = 30;
} // namespace

ReportScreen::ReportScreen(Session& session, const QString& caption, const QString& banner)
    : ui::Screen(caption, 11910, 8520), session_(session) {
    setBackground(ui::BuiltinPicture(QStringLiteral("background")));

    imgBanner = new ui::PictureBox(this);
    imgBanner->setObjectName(QStringLiteral("imgBanner"));
    imgBanner->setBuiltin(ui::BuiltinPicture(banner));
    imgBanner->setFixedHeight(kBannerHeight);
    imgBanner->setAccessibleName(caption);

    cmdBack = new QPushButton(QStringLiteral("Back"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdBack->setAccessibleName(QStringLiteral("Back"));
    cmdBack->setAccessibleDescription(QStringLiteral("Returns to the main menu."));
    cmdBack->setFixedHeight(kBackHeight);
    // Enter on the focused button presses it, as Space does.
    cmdBack->setAutoDefault(true);
    connect(cmdBack, &QPushButton::clicked, this, &ReportScreen::cmdBack_Click);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, kMargin);
    outer->setSpacing(kMargin);
    outer->addWidget(imgBanner);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(kMargin, 0, kMargin, 0);
    outer->addLayout(body_, 1);
    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(kMargin, 0, kMargin, 0);
    bottom->addWidget(cmdBack);
    outer->addLayout(bottom);
}

void ReportScreen::cmdBack_Click() {
    leaving_ = true;
    // The menu shows first and then closes this screen; when the menu cannot
    // load, the game is ending and this screen goes with it.
    if (!showScreen(session_, ScreenId::MainMenu, this))
        close();
}

void ReportScreen::closeEvent(QCloseEvent* event) {
    if (!leaving_ && !event->spontaneous()) {
        // Closed from code: back to the main menu, never to an empty desktop.
        // The menu's own closing of this screen arrives while this one runs and
        // is dropped; accepting here closes the screen.
        cmdBack_Click();
    }
    // The window manager's close presses "Back" (see ui::Screen), which opens
    // the one main menu.
    ui::Screen::closeEvent(event);
}

void ReportScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdBack_Click();
        return;
    }
    ui::Screen::keyPressEvent(event);
}

} // namespace slamvale
