#include "app/progress_dialog.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

using dialog_template::Control;
using dialog_template::Kind;

// Template 102.
const Control kProgressControls[] = {
    {dialog_template::kNoId, Kind::StaticText, "Converting...", 5, 5, 85, 8},
    {CProgressDialog::kFileNameId, Kind::StaticText, "File Name : ", 20, 18, 150, 8},
};

const dialog_template::Template kProgressTemplate = {
    "Converting", dialog_template::Frame::NoTitleBar, 34, 22, 184, 40, kProgressControls};

}  // namespace

CProgressDialog::CProgressDialog(const QString& fileName, QWidget* owner)
    : TemplateDialog(kProgressTemplate, owner), fileName_(fileName) {
  setModal(false);
  OnInitDialog();
  show();
  raise();
  repaint();
  // Let the window system map and expose the window; the user's clicks and keys wait.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CProgressDialog::OnInitDialog() {
  // The name replaces the template's "File Name : ".
  static_cast<QLabel*>(GetDlgItem(kFileNameId))->setText(fileName_);
}
