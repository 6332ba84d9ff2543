#include "app/about_dialog.h"

#include <QPainter>

#include "app/app_resources.h"
#include "pellum_version.h"

namespace {

using dialog_template::Control;
using dialog_template::Kind;

const Control kAboutControls[] = {
    {dialog_template::kIdOk, Kind::DefaultPushButton, "OK", 142, 55, 32, 14},
    {dialog_template::kNoId, Kind::StaticText, "Pellum  Ver " PELLUM_VERSION, 88, 5, 85, 8},
    {dialog_template::kNoId, Kind::StaticText, "This program convert the VQ", 88, 28, 109, 8},
    {dialog_template::kNoId, Kind::StaticText, "bulk dump to the VQ setup MIDI", 88, 37, 117, 8},
    {dialog_template::kNoId, Kind::StaticText, "messages.", 88, 46, 117, 8},
};

// Template 100. The original has no title bar; this one keeps the window manager's title bar,
// so that the box can be moved and is named in the task list like any other dialog.
const dialog_template::Template kAboutTemplate = {
    "About Pellum", dialog_template::Frame::TitleBar, 34, 22, 210, 75, kAboutControls};

}  // namespace

CAboutDialog::CAboutDialog(QWidget* owner) : TemplateDialog(kAboutTemplate, owner) {
  app_resources::Load();
  bitmap_ = QPixmap(QString::fromUtf8(app_resources::kAboutPicture));
  bitmapSize_ = bitmap_.size();
}

void CAboutDialog::paintEvent(QPaintEvent* event) {
  TemplateDialog::paintEvent(event);
  if (bitmap_.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(kPicturePosition, bitmap_);
}
