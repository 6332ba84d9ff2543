// The view of a document tab. Its header line says what the document is and what Save writes:
// the dump's track and blocks and how many settings the set-up sends, the document's choices
// (level, output file, SMF format; changed there, they convert again) and the file last written.
// Below it, the explanation as a tree: the groups as expandable rows, their settings beneath,
// each column as wide as its contents.
#pragma once

#include <QPointer>
#include <QWidget>

namespace explain {
struct Explanation;
}

class CPellumDoc;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeView;

class CPellumView : public QWidget {
  Q_OBJECT

 public:
  CPellumView(CPellumDoc* document, QWidget* parent = nullptr);
  ~CPellumView() override;

  CPellumDoc* GetDocument() const { return document_; }
  // The tree of settings, or null when the document has no explanation.
  QTreeView* Tree() const { return tree_; }
  // The line above the tree: the dump's track, its blocks and what the set-up sends.
  QLabel* SummaryLabel() const { return summary_; }
  // The document's choices.
  QComboBox* LevelChoice() const { return level_; }
  QComboBox* KindChoice() const { return kind_; }
  QComboBox* FormatChoice() const { return format_; }
  // "Written to SONG-setup.mid", or that nothing is written yet.
  QLabel* WrittenLabel() const { return written_; }
  // The line that says why there is no tree, or null.
  QLabel* ProblemLabel() const { return problem_; }
  // The box that shows only the rows whose name or value holds its text.
  QLineEdit* FilterBox() const { return filter_; }

  // Copy: the selected rows as tab-separated text, on the clipboard. False with none selected.
  bool CopySelection() const;
  void SelectAll();
  bool HasSelection() const;

  // "VQ bulk dump in track 2, 204 blocks; 28 settings differ from power-on; ...", as the
  // command's explanation heads it.
  static QString Headline(const explain::Explanation& explanation);

  // Wide enough for the columns at their contents' widths.
  QSize sizeHint() const override;
  // The choices whole, with a few rows of the tree below them.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 signals:
  void SelectionChanged();

 private:
  QWidget* MakeHeader();
  // Shows the document's content: the summary, the choices and the tree.
  void ShowContent();
  void ShowWritten();
  void FitColumns();
  void ChoicesChosen();
  void ShowModel();
  // "Written to ..." beside the choices where the row has room for it, else on a line below.
  void PlaceWritten();

  QPointer<CPellumDoc> document_;
  QTreeView* tree_ = nullptr;
  QLabel* summary_ = nullptr;
  QWidget* choices_ = nullptr;  // the row of the choices and the file written
  QComboBox* level_ = nullptr;
  QComboBox* kind_ = nullptr;
  QComboBox* format_ = nullptr;
  QLabel* written_ = nullptr;
  QLabel* problem_ = nullptr;
  QLineEdit* filter_ = nullptr;
  class QHBoxLayout* choicesRow_ = nullptr;
  class QVBoxLayout* headerLines_ = nullptr;
};
