// The status bar's report of what was last written. It shows the first line, elided to the
// bar's width when it does not fit; the whole report is its tooltip, and a click shows it in a
// message box, so nothing of it is ever cut away.
#pragma once

#include <QLabel>

class ReportLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ReportLabel(QWidget* parent = nullptr);

  // The whole report, one line each.
  void SetReport(const QString& text);
  const QString& Report() const { return report_; }
  // True when what the bar shows is less than the whole report (a click shows the rest).
  bool ShowsPart() const;

  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Elide();

  QString report_;
};
