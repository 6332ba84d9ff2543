#include "app/dialog_template.h"

#include <qdrawutil.h>

#include <QAbstractButton>
#include <QPainter>
#include <QPalette>

namespace dialog_template {

void ApplyDialogColors(QWidget* dialog) {
  QPalette palette = dialog->palette();
  palette.setColor(QPalette::Window, QColor(192, 192, 192));
  palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
  // A disabled control's text is grey, so that it looks as unavailable as it is.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
  }
  dialog->setPalette(palette);
  dialog->setAutoFillBackground(true);
}

TemplateDialog::TemplateDialog(QWidget* owner, Frame frame) : QDialog(owner), frame_(frame) {
  if (frame == Frame::NoTitleBar) setWindowFlag(Qt::FramelessWindowHint);
  ApplyDialogColors(this);
}

void TemplateDialog::SetDlgItem(int id, QWidget* widget) {
  widget->setObjectName(QStringLiteral("control%1").arg(id));
  controls_.insert(id, widget);
  auto* button = qobject_cast<QAbstractButton*>(widget);
  if (button == nullptr) return;
  if (id == kIdOk) connect(button, &QAbstractButton::clicked, this, &QDialog::accept);
  if (id == kIdCancel) connect(button, &QAbstractButton::clicked, this, &QDialog::reject);
}

QWidget* TemplateDialog::GetDlgItem(int id) const { return controls_.value(id, nullptr); }

void TemplateDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (frame_ != Frame::NoTitleBar) return;
  // Without a title bar the window manager draws no border: a black line and a raised edge.
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  qDrawWinPanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false);
}

}  // namespace dialog_template
