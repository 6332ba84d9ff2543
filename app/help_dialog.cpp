/*
 * Builds a dialog around a text browser with the bundled help page, loading the resources first so
 * that the page is there when its source is set.
 */
#include "app/help_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/app_resources.h"

QString CHelpDialog::PagePath() {
  // The page is translated whole: the translation names its own page.
  return tr(":/help/help.html", "the resource path of the help page in this language");
}

CHelpDialog::CHelpDialog(QWidget* owner) : QDialog(owner) {
  app_resources::Load();
  setWindowTitle(tr("Pellum Help"));
  auto* layout = new QVBoxLayout(this);
  page_ = new QTextBrowser(this);
  page_->setOpenExternalLinks(true);
  // The path begins with ":/", so the prefix makes it a "qrc:/" URL.
  page_->setSource(QUrl(QStringLiteral("qrc") + PagePath()));
  layout->addWidget(page_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(tr("Close"));
  // Close has the reject role, so its click arrives as rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(640, 600);
}
