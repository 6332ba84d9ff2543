// The small window shown while a file is converted: "Converting..." and the file's name.
#pragma once

#include <QString>

#include "app/dialog_template.h"

class CProgressDialog : public dialog_template::TemplateDialog {
  Q_OBJECT

 public:
  static constexpr int kFileNameId = 1001;

  // Shows the dialog at once, modeless, owned by `owner`, and paints it before returning: the
  // conversion that follows does not give the window system a chance to.
  CProgressDialog(const QString& fileName, QWidget* owner);

  const QString& FileName() const { return fileName_; }

 public slots:
  // There is nothing to cancel: a conversion runs to its end.
  void reject() override {}

 private:
  void OnInitDialog();

  QString fileName_;
};
