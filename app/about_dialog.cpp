#include "app/about_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_resources.h"
#include "pellum_version.h"

// The picture at the top left, the texts to its right, OK below them. The box keeps the window
// manager's title bar, so that it can be moved and is named in the task list like any other
// dialog.
CAboutDialog::CAboutDialog(QWidget* owner) : TemplateDialog(owner) {
  app_resources::Load();
  bitmap_ = QPixmap(QString::fromUtf8(app_resources::kAboutPicture));
  bitmapSize_ = bitmap_.size();
  setWindowTitle(tr("About Pellum"));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(kPicturePosition.x(), kPicturePosition.y(), 12, 10);
  // The picture is painted in the space kept for it, with a gap before the texts.
  constexpr int kGap = 16;
  layout->addSpacerItem(new QSpacerItem(bitmapSize_.width() + kGap, bitmapSize_.height(),
                                        QSizePolicy::Fixed, QSizePolicy::Fixed));
  auto* texts = new QVBoxLayout;
  auto* name = new QLabel(tr("Pellum version %1").arg(QStringLiteral(PELLUM_VERSION)), this);
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  texts->addWidget(name);
  texts->addWidget(new QLabel(
      tr("This program converts the VQ bulk dump\nto the VQ set-up MIDI messages."), this));
  texts->addStretch(1);
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setDefault(true);
  SetDlgItem(dialog_template::kIdOk, ok);
  texts->addWidget(ok, 0, Qt::AlignRight);
  layout->addLayout(texts);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CAboutDialog::paintEvent(QPaintEvent* event) {
  TemplateDialog::paintEvent(event);
  if (bitmap_.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(kPicturePosition, bitmap_);
}
