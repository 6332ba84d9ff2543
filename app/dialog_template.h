// Dialogs laid out from templates: each control at its template position and size in dialog
// units, converted to pixels with the dialog font the way the original platform did.
#pragma once

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QRect>
#include <span>

namespace dialog_template {

inline constexpr int kNoId = -1;     // a static text that nothing addresses
inline constexpr int kIdOk = 1;      // closes the dialog with OK
inline constexpr int kIdCancel = 2;  // closes the dialog with Cancel

// A group box frames the controls that follow it in the template and lie inside its rectangle;
// it is listed before them, so that it lies beneath them.
enum class Kind { StaticText, GroupBox, RadioButton, PushButton, DefaultPushButton };

struct Control {
  int id;
  Kind kind;
  const char* text;
  int x, y, cx, cy;  // dialog units
  bool disabled = false;
  const char* toolTip = nullptr;
};

enum class Frame {
  TitleBar,    // a normal dialog window with its title
  NoTitleBar,  // a bordered panel without a title bar
};

struct Template {
  const char* title;
  Frame frame;
  int x, y, cx, cy;  // position relative to the owner's client area, client size; dialog units
  std::span<const Control> controls;
};

// Pixels per dialog unit: a quarter of the font's average character width across, an eighth
// of its height down.
struct DialogUnits {
  int averageCharWidth = 8;
  int charHeight = 16;

  static DialogUnits ForFont(const QFont& font);
  int X(int units) const;
  int Y(int units) const;
  QRect ToPixels(int x, int y, int cx, int cy) const;
};

// The grey dialog background with black text (grey where a control is disabled) that all of
// Pellum's dialogs use.
void ApplyDialogColors(QWidget* dialog);

// A dialog built from a template. Push button 1 accepts, push button 2 rejects.
class TemplateDialog : public QDialog {
  Q_OBJECT

 public:
  TemplateDialog(const Template& layout, QWidget* owner);

  // The control with the given id, or null (the platform's GetDlgItem).
  QWidget* GetDlgItem(int id) const;
  const DialogUnits& Units() const { return units_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  const Template& layout_;
  DialogUnits units_;
  QHash<int, QWidget*> controls_;
};

}  // namespace dialog_template
