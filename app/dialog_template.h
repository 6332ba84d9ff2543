// What Pellum's own dialogs share: the grey background with black text, controls addressed by
// their ids (the platform's GetDlgItem), push button 1 accepting and 2 rejecting. Each dialog
// lays its controls out with the toolkit's layouts, so that its size follows its texts in any
// language.
#pragma once

#include <QDialog>
#include <QHash>

class QAbstractButton;

namespace dialog_template {

inline constexpr int kIdOk = 1;      // closes the dialog with OK
inline constexpr int kIdCancel = 2;  // closes the dialog with Cancel

// The grey dialog background with black text (grey where a control is disabled) that all of
// Pellum's dialogs use.
void ApplyDialogColors(QWidget* dialog);

enum class Frame {
  TitleBar,    // a normal dialog window with its title
  NoTitleBar,  // a bordered panel without a title bar
};

class TemplateDialog : public QDialog {
  Q_OBJECT

 public:
  TemplateDialog(QWidget* owner, Frame frame = Frame::TitleBar);

  // The control with the given id, or null (the platform's GetDlgItem).
  QWidget* GetDlgItem(int id) const;

 protected:
  // Gives `widget` its id; buttons 1 and 2 close the dialog with OK and Cancel.
  void SetDlgItem(int id, QWidget* widget);
  void paintEvent(QPaintEvent* event) override;

 private:
  Frame frame_;
  QHash<int, QWidget*> controls_;
};

}  // namespace dialog_template
