#include "app/dialog_template.h"

#include <qdrawutil.h>

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>

namespace dialog_template {

DialogUnits DialogUnits::ForFont(const QFont& font) {
  // The platform's rule: the width of the 52 letters, halved per letter pair and rounded.
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  DialogUnits units;
  units.averageCharWidth = std::max(1, (letters / 26 + 1) / 2);
  units.charHeight = std::max(1, metrics.height());
  return units;
}

int DialogUnits::X(int units) const { return units * averageCharWidth / 4; }
int DialogUnits::Y(int units) const { return units * charHeight / 8; }

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const {
  return QRect(X(x), Y(y), X(cx), Y(cy));
}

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

TemplateDialog::TemplateDialog(const Template& layout, QWidget* owner)
    : QDialog(owner), layout_(layout), units_(DialogUnits::ForFont(font())) {
  setWindowTitle(QString::fromUtf8(layout.title));
  if (layout.frame == Frame::NoTitleBar) setWindowFlag(Qt::FramelessWindowHint);
  ApplyDialogColors(this);
  setFixedSize(units_.X(layout.cx), units_.Y(layout.cy));

  for (const Control& control : layout.controls) {
    const QString text = QString::fromUtf8(control.text);
    QWidget* widget = nullptr;
    switch (control.kind) {
      case Kind::StaticText: {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
      }
      case Kind::GroupBox:
        widget = new QGroupBox(text, this);
        break;
      case Kind::RadioButton:
        widget = new QRadioButton(text, this);
        break;
      case Kind::PushButton:
      case Kind::DefaultPushButton: {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(false);
        button->setDefault(control.kind == Kind::DefaultPushButton);
        if (control.id == kIdOk) connect(button, &QPushButton::clicked, this, &QDialog::accept);
        if (control.id == kIdCancel) connect(button, &QPushButton::clicked, this, &QDialog::reject);
        widget = button;
        break;
      }
    }
    widget->setGeometry(units_.ToPixels(control.x, control.y, control.cx, control.cy));
    widget->setEnabled(!control.disabled);
    if (control.toolTip != nullptr) widget->setToolTip(QString::fromUtf8(control.toolTip));
    if (control.id != kNoId) {
      widget->setObjectName(QStringLiteral("control%1").arg(control.id));
      controls_.insert(control.id, widget);
    }
  }
}

QWidget* TemplateDialog::GetDlgItem(int id) const { return controls_.value(id, nullptr); }

void TemplateDialog::showEvent(QShowEvent* event) {
  // The template's position counts from the top left of the owner's client area.
  if (QWidget* owner = parentWidget(); owner != nullptr && !event->spontaneous()) {
    QWidget* client = owner;
    if (auto* frame = qobject_cast<QMainWindow*>(owner); frame && frame->centralWidget()) {
      client = frame->centralWidget();
    }
    move(client->mapToGlobal(QPoint(units_.X(layout_.x), units_.Y(layout_.y))));
  }
  QDialog::showEvent(event);
}

void TemplateDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (layout_.frame != Frame::NoTitleBar) return;
  // Without a title bar the window manager draws no border: a black line and a raised edge.
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  qDrawWinPanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false);
}

}  // namespace dialog_template
