#pragma once

#include "ui/Screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace slamvale {

class Session;

// The player's options: the spoken commentary and the commentary's text size.
// OK keeps them in slamvale.ini; Cancel leaves them as they were.
class frmOptions : public ui::Screen {
    Q_OBJECT
public:
    explicit frmOptions(Session& session);

    QCheckBox* chkReadAloud = nullptr;
    QLabel* lblSpeechReason = nullptr;
    QComboBox* cboPlayByPlayVoice = nullptr;
    QComboBox* cboColourVoice = nullptr;
    QSlider* sldRate = nullptr;
    QCheckBox* chkSkipAhead = nullptr;
    QSpinBox* spnTextSize = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void cmdOK_Click();
    // Fills the voice lists from the engine, which starts now if it has not yet.
    void loadVoices();
    void updateSpeechControls();

    Session& session_;
    bool speechAvailable_ = false;
    bool voicesLoaded_ = false;
};

// Opens the options over `parent` (the main menu), owned by it and modal to it.
frmOptions* openOptionsWindow(Session& session, QWidget* parent);

} // namespace slamvale
