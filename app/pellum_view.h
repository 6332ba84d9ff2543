// The view of a document window: it shows its document and draws nothing.
#pragma once

#include <QPointer>
#include <QWidget>

class CPellumDoc;

class CPellumView : public QWidget {
  Q_OBJECT

 public:
  CPellumView(CPellumDoc* document, QWidget* parent = nullptr);
  ~CPellumView() override;

  CPellumDoc* GetDocument() const { return document_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<CPellumDoc> document_;
};
