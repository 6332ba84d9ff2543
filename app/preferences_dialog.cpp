#include "app/preferences_dialog.h"

#include <QAbstractButton>

namespace {

using dialog_template::Control;
using dialog_template::Kind;
using dialog_template::kNoId;

constexpr const char* kFromMidiTip =
    "The bulk dump comes straight from the tone generator on a MIDI port.";

constexpr const char* kSongTip =
    "Do Converting writes the song itself, its bulk dump replaced by the set-up messages.";

// Template 101, with its two headings as group boxes and each row aligned under its label.
const Control kPreferencesControls[] = {
    {kNoId, Kind::GroupBox, "Input", 4, 3, 62, 62},
    {kNoId, Kind::StaticText, "VQ Bulk Data :", 10, 17, 53, 8},
    {CPreferencesDialog::kFromSmf, Kind::RadioButton, "from SMF", 10, 34, 52, 9},
    {CPreferencesDialog::kFromMidi, Kind::RadioButton, "from MIDI", 10, 44, 52, 9, false,
     kFromMidiTip},
    {kNoId, Kind::GroupBox, "Output", 70, 3, 208, 62},
    {kNoId, Kind::StaticText, "VQ Level :", 76, 17, 45, 8},
    {CPreferencesDialog::kStandard, Kind::RadioButton, "STANDARD", 76, 34, 55, 9},
    {CPreferencesDialog::kLevel2, Kind::RadioButton, "Level 2", 76, 44, 40, 9},
    {CPreferencesDialog::kLevel3, Kind::RadioButton, "Level 3", 76, 54, 41, 9},
    {kNoId, Kind::StaticText, "SMF Format :", 138, 17, 53, 8},
    {CPreferencesDialog::kFormat0, Kind::RadioButton, "format 0", 138, 34, 55, 9},
    {CPreferencesDialog::kFormat1, Kind::RadioButton, "format 1", 138, 44, 55, 9},
    {kNoId, Kind::StaticText, "Output file :", 198, 17, 53, 8},
    {CPreferencesDialog::kSetupOnly, Kind::RadioButton, "set-up only", 198, 34, 76, 9},
    {CPreferencesDialog::kSongWithSetup, Kind::RadioButton, "song with set-up", 198, 44, 76, 9,
     false, kSongTip},
    {dialog_template::kIdCancel, Kind::PushButton, "Cancel", 208, 69, 32, 14},
    {dialog_template::kIdOk, Kind::DefaultPushButton, "OK", 246, 69, 32, 14},
};

const dialog_template::Template kPreferencesTemplate = {
    "Preferences", dialog_template::Frame::TitleBar, 34, 22, 282, 86, kPreferencesControls};

// The four rows: which field each edits and which button stands for which value.
struct Row {
  std::int16_t Preferences::*field;
  int firstButton;  // the button of value 0; the others follow
  int buttons;
};
constexpr Row kRows[4] = {
    {&Preferences::inputVQBulkData, CPreferencesDialog::kFromSmf, 2},
    {&Preferences::outputVQLevel, CPreferencesDialog::kStandard, 3},
    {&Preferences::outputSMFFormat, CPreferencesDialog::kFormat0, 2},
    {&Preferences::outputSong, CPreferencesDialog::kSetupOnly, 2},
};

}  // namespace

CPreferencesDialog::CPreferencesDialog(QWidget* owner, Preferences* target)
    : TemplateDialog(kPreferencesTemplate, owner),
      working_(target != nullptr ? *target : Preferences{}),
      target_(target) {
  for (int r = 0; r < 4; ++r) {
    const Row& row = kRows[r];
    rows_[r] = new QButtonGroup(this);
    for (int value = 0; value < row.buttons; ++value) {
      auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(row.firstButton + value));
      rows_[r]->addButton(button, value);
    }
    // A click checks the button within its row and stores its value.
    connect(rows_[r], &QButtonGroup::idClicked, this, [this, field = row.field](int value) {
      working_.*field = static_cast<std::int16_t>(value);
      UpdateFormatRow();
    });
  }
  OnInitDialog();
}

void CPreferencesDialog::UpdateFormatRow() {
  for (QAbstractButton* button : rows_[2]->buttons()) button->setEnabled(working_.outputSong != 1);
}

void CPreferencesDialog::OnInitDialog() {
  if (target_ == nullptr) return;
  // One button per row from the target's values; a value outside the row checks none.
  for (int r = 0; r < 4; ++r) {
    if (QAbstractButton* button = rows_[r]->button(target_->*kRows[r].field)) {
      button->setChecked(true);
    }
  }
  UpdateFormatRow();
}

void CPreferencesDialog::accept() {
  if (target_ != nullptr) *target_ = working_;
  TemplateDialog::accept();
}
