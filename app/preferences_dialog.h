// The Preferences dialog: where the bulk data comes from, the VQ level and the SMF format of
// the output, each a row of radio buttons.
#pragma once

#include <QButtonGroup>

#include "app/dialog_template.h"
#include "convert/preferences.h"

class CPreferencesDialog : public dialog_template::TemplateDialog {
  Q_OBJECT

 public:
  // Control ids of the radio buttons.
  static constexpr int kFromSmf = 1000;
  static constexpr int kFromMidi = 1001;
  static constexpr int kStandard = 1002;
  static constexpr int kLevel2 = 1003;
  static constexpr int kLevel3 = 1004;
  static constexpr int kFormat0 = 1005;
  static constexpr int kFormat1 = 1006;
  static constexpr int kSetupOnly = 1007;
  static constexpr int kSongWithSetup = 1008;

  // Edits a copy of `target`; OK writes the copy back. A null target starts from 0, 0, 0 and
  // writes nothing back.
  CPreferencesDialog(QWidget* owner, Preferences* target);

  const Preferences& Working() const { return working_; }

 public slots:
  void accept() override;  // OK

 private:
  void CreateControls();
  void OnInitDialog();
  // The song keeps its own SMF format: the format row is off while the song is chosen.
  void UpdateFormatRow();

  Preferences working_;
  Preferences* target_;
  QButtonGroup* rows_[4];
};
