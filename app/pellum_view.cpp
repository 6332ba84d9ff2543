#include "app/pellum_view.h"

#include "app/pellum_doc.h"

CPellumView::CPellumView(CPellumDoc* document, QWidget* parent)
    : QWidget(parent), document_(document) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  document_->AddView(this);
}

CPellumView::~CPellumView() {
  if (document_ != nullptr) document_->RemoveView(this);
}

void CPellumView::paintEvent(QPaintEvent* /*event*/) {
  // The document holds nothing to draw.
  (void)GetDocument();
}
