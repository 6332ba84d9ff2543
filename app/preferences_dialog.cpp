/*
 * Builds the Preferences dialog from a table of four rows of radio buttons and edits a copy of the
 * caller's settings. CreateControls makes the buttons and registers them by id; the constructor
 * then looks them up, groups them by row and has OnInitDialog check the current values, so this
 * order matters. Each click stores its value in the copy, and only accept writes the copy to the
 * target.
 */
#include "app/preferences_dialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/report_text.h"

namespace {

// The four rows: which field each edits and which button stands for which value.
struct Row {
  // A pointer to member, so one click handler can serve all the rows.
  std::int16_t Preferences::*field;
  int firstButton;  // the button of value 0; the others follow
  int buttons;
};
// A button's value is its id less the row's first id, so the ids of a row must be consecutive:
// kLevel3 is 1004 - 1002 = 2. The order counts too, since UpdateFormatRow takes row 2 for the SMF
// format.
constexpr Row kRows[4] = {
    {&Preferences::inputVQBulkData, CPreferencesDialog::kFromSmf, 2},
    {&Preferences::outputVQLevel, CPreferencesDialog::kStandard, 3},
    {&Preferences::outputSMFFormat, CPreferencesDialog::kFormat0, 2},
    {&Preferences::outputSong, CPreferencesDialog::kSetupOnly, 2},
};

}  // namespace

// Two frames side by side: Input with its one row, Output with its three, each row a label over
// its buttons. The sizes follow the texts.
void CPreferencesDialog::CreateControls() {
  setWindowTitle(tr("Preferences"));
  auto* layout = new QVBoxLayout(this);
  auto* frames = new QHBoxLayout;
  layout->addLayout(frames);
  auto* input = new QGroupBox(tr("Input"), this);
  auto* output = new QGroupBox(tr("Output"), this);
  frames->addWidget(input, 0);
  frames->addWidget(output, 1);
  auto* inputRows = new QGridLayout(input);
  auto* outputRows = new QGridLayout(output);
  outputRows->setHorizontalSpacing(24);
  auto addRow = [this](QGridLayout* grid, int column, const QString& label,
                       std::initializer_list<std::pair<int, QString>> buttons) {
    // The label takes grid row 0 and the buttons rows 1 and on, at most 3 here.
    grid->addWidget(new QLabel(label, this), 0, column);
    int row = 1;
    for (const auto& [id, text] : buttons) {
      auto* button = new QRadioButton(text, this);
      SetDlgItem(id, button);
      grid->addWidget(button, row++, column);
    }
  };
  addRow(inputRows, 0, tr("VQ bulk data:"),
         {{kFromSmf, tr("from a MIDI file")}, {kFromMidi, tr("from a MIDI port")}});
  addRow(outputRows, 0, tr("VQ level:"),
         {{kStandard, LevelText(VqLevel::kStandard)},
          {kLevel2, LevelText(VqLevel::kLevel2)},
          {kLevel3, LevelText(VqLevel::kLevel3)}});
  addRow(outputRows, 1, tr("SMF format:"),
         {{kFormat0, tr("format 0")}, {kFormat1, tr("format 1")}});
  addRow(outputRows, 2, tr("Output file:"),
         {{kSetupOnly, tr("set-up only")}, {kSongWithSetup, tr("song with set-up")}});
  // Row 4 is empty and takes the spare height, so the buttons of both frames stay at the top and
  // level with each other.
  for (QGridLayout* grid : {inputRows, outputRows}) grid->setRowStretch(4, 1);
  // What each level means, beside its button and under the rows.
  const QString levels[] = {
      tr("STANDARD: only the parameters every VQ tone generator takes."),
      tr("Level 2: the parameters of Level 2 tone generators too."),
      tr("Level 3: every parameter and voice of a Level 3 tone generator."),
  };
  // Relies on the three level ids following each other in the order of the texts.
  for (int level = 0; level < 3; ++level) GetDlgItem(kStandard + level)->setToolTip(levels[level]);
  const QString lines[] = {
      levels[0], levels[1], levels[2], tr("A parameter is sent only where the level takes it."),
      tr("A voice that exists only at Level 3 is sent with bank LSB 0 below it.")};
  auto* meaning = new QLabel(QStringList(std::begin(lines), std::end(lines)).join('\n'), this);
  meaning->setObjectName(QStringLiteral("levels"));
  outputRows->addWidget(meaning, 5, 0, 1, 3);
  GetDlgItem(kFromMidi)->setToolTip(
      tr("The bulk dump comes straight from the tone generator on a MIDI port."));
  GetDlgItem(kSongWithSetup)
      ->setToolTip(tr(
          "Do Converting writes the song itself, its bulk dump replaced by the set-up messages."));

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  SetDlgItem(dialog_template::kIdOk, ok);
  SetDlgItem(dialog_template::kIdCancel, cancel);
  // The buttons stay the last item of this layout: AddSoundFontRow inserts its row just before the
  // last one.
  layout->addWidget(buttons);
  // Holds the dialog at the size its contents ask for, so it follows a row added later and cannot
  // be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

CPreferencesDialog::CPreferencesDialog(QWidget* owner, Preferences* target)
    : TemplateDialog(owner),
      working_(target != nullptr ? *target : Preferences{}),
      target_(target) {
  CreateControls();
  for (int r = 0; r < 4; ++r) {
    const Row& row = kRows[r];
    // The three rows of Output share one parent, where radio buttons would exclude each other
    // across rows; a group for each row keeps the choices apart.
    rows_[r] = new QButtonGroup(this);
    for (int value = 0; value < row.buttons; ++value) {
      auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(row.firstButton + value));
      rows_[r]->addButton(button, value);
    }
    // A click checks the button within its row and stores its value.
    connect(rows_[r], &QButtonGroup::idClicked, this, [this, field = row.field](int value) {
      // idClicked comes from clicks and not from setChecked, so filling in the dialog leaves the
      // copy as it was.
      working_.*field = static_cast<std::int16_t>(value);
      UpdateFormatRow();
    });
  }
  OnInitDialog();
}

void CPreferencesDialog::UpdateFormatRow() {
  // Value 1 is the song with its set-up (1008 - 1007). The format chosen before stays in the copy
  // while its buttons are off, and OK still writes it.
  for (QAbstractButton* button : rows_[2]->buttons()) button->setEnabled(working_.outputSong != 1);
}

void CPreferencesDialog::OnInitDialog() {
  // With no target no button starts out checked.
  if (target_ == nullptr) return;
  // One button per row from the target's values; a value outside the row checks none.
  for (int r = 0; r < 4; ++r) {
    // A level of 5, say, has no button; it stays in the copy and goes back unchanged on OK unless
    // a button of that row is clicked.
    if (QAbstractButton* button = rows_[r]->button(target_->*kRows[r].field)) {
      button->setChecked(true);
    }
  }
  UpdateFormatRow();
}

void CPreferencesDialog::accept() {
  // Written before the base class closes the dialog, so whatever runs on acceptance already finds
  // the new values.
  if (target_ != nullptr) *target_ = working_;
  TemplateDialog::accept();
}
