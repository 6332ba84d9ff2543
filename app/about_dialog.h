// The About box: the program's name and version, what it does, and its picture.
#pragma once

#include <QPixmap>
#include <QSize>

#include "app/dialog_template.h"

class CAboutDialog : public dialog_template::TemplateDialog {
  Q_OBJECT

 public:
  // Where the picture is painted, in pixels of the client area.
  static constexpr QPoint kPicturePosition{10, 10};

  explicit CAboutDialog(QWidget* owner);

  const QPixmap& Bitmap() const { return bitmap_; }
  QSize BitmapSize() const { return bitmapSize_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap bitmap_;
  QSize bitmapSize_;
};
