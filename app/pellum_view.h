// The view of a document window: the explanation of its file's bulk dump as a tree (the
// groups as expandable rows), the reason when the file has none, or nothing for a new document.
#pragma once

#include <QPointer>
#include <QWidget>

class CPellumDoc;
class QLabel;
class QTreeView;

class CPellumView : public QWidget {
  Q_OBJECT

 public:
  CPellumView(CPellumDoc* document, QWidget* parent = nullptr);
  ~CPellumView() override;

  CPellumDoc* GetDocument() const { return document_; }
  // The tree of settings, or null when the document has no explanation.
  QTreeView* Tree() const { return tree_; }
  // The line above the tree: the dump's track, its blocks and how many settings differ.
  QLabel* SummaryLabel() const { return summary_; }
  // The line that says why there is no tree, or null.
  QLabel* ProblemLabel() const { return problem_; }

  // A document window opens large enough to read the settings.
  QSize sizeHint() const override { return {620, 400}; }

 private:
  QPointer<CPellumDoc> document_;
  QTreeView* tree_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* problem_ = nullptr;
};
