// The area that holds the document windows. While it holds none it shows a one-line hint, so
// that an empty main window says what to do.
#pragma once

#include <QMdiArea>

class HintArea : public QMdiArea {
  Q_OBJECT

 public:
  explicit HintArea(QWidget* parent = nullptr);

  QString HintText() const;
  // True while the hint is shown (no document window is open).
  bool ShowsHint() const { return subWindowList().isEmpty(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};
