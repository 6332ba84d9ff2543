/*
 * Builds a small modeless window, fills in the file's name, then shows and paints it, all within
 * the constructor.
 */
#include "app/progress_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

CProgressDialog::CProgressDialog(const QString& fileName, QWidget* owner)
    : TemplateDialog(owner, dialog_template::Frame::NoTitleBar), fileName_(fileName) {
  setWindowTitle(tr("Converting"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 24, 12);
  layout->addWidget(new QLabel(tr("Converting..."), this));
  auto* name = new QLabel(this);
  // Plain text keeps a file name with characters such as '<' from being read as markup.
  name->setTextFormat(Qt::PlainText);
  name->setContentsMargins(20, 0, 0, 0);
  name->setMinimumWidth(240);
  SetDlgItem(kFileNameId, name);
  layout->addWidget(name);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setModal(false);
  // The label must be registered under kFileNameId by now, as OnInitDialog() looks it up by that
  // id.
  OnInitDialog();
  show();
  raise();
  repaint();
  // Let the window system map and expose the window; the user's clicks and keys wait.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CProgressDialog::OnInitDialog() {
  static_cast<QLabel*>(GetDlgItem(kFileNameId))->setText(fileName_);
}
