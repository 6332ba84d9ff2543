#include "app/report_label.h"

#include <QMouseEvent>

#include "app/messages.h"

ReportLabel::ReportLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setObjectName(QStringLiteral("report"));
}

void ReportLabel::SetReport(const QString& text) {
  report_ = text;
  setToolTip(text);
  Elide();
}

bool ReportLabel::ShowsPart() const { return text() != report_; }

// The bar may be narrower than the report: the label never asks for its width.
QSize ReportLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ReportLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void ReportLabel::Elide() {
  const QString first = report_.section(QLatin1Char('\n'), 0, 0);
  const bool more = first != report_;
  // With more lines to come, the first one ends in an ellipsis even when it fits.
  QString shown = fontMetrics().elidedText(more ? first + QStringLiteral(" \u2026") : first,
                                           Qt::ElideRight, std::max(0, contentsRect().width()));
  setText(shown);
  setCursor(ShowsPart() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ReportLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && !report_.isEmpty()) {
    messages::ShowMessage(window(), tr("What was written"), report_);
  }
}
