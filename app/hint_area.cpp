/*
 * Lets QMdiArea paint itself first, then draws the hint on top while no window is open.
 */
#include "app/hint_area.h"

#include <QMdiSubWindow>
#include <QPainter>

HintArea::HintArea(QWidget* parent) : QMdiArea(parent) {
  // The hint comes and goes with the windows.
  connect(this, &QMdiArea::subWindowActivated, viewport(), qOverload<>(&QWidget::update));
}

QString HintArea::HintText() const {
  return tr("Drop a MIDI file here, or choose File > Do Converting…");
}

void HintArea::paintEvent(QPaintEvent* event) {
  QMdiArea::paintEvent(event);
  if (!ShowsHint()) return;
  // A scroll area's content is painted on its viewport, which is also what the connection above
  // updates.
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Light));
  painter.drawText(viewport()->rect().adjusted(16, 16, -16, -16),
                   Qt::AlignCenter | Qt::TextWordWrap, HintText());
}
