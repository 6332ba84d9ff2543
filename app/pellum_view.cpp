#include "app/pellum_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/explanation_model.h"
#include "app/pellum_doc.h"

CPellumView::CPellumView(CPellumDoc* document, QWidget* parent)
    : QWidget(parent), document_(document) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (const explain::Explanation* explanation = document_->Explanation()) {
    QString summary = QString::fromStdString(explain::Summary(*explanation));
    if (const std::size_t leftOut = explanation->LeftOutCount(); leftOut > 0) {
      summary += tr(" %n of them not sent at %1 (greyed).", nullptr, static_cast<int>(leftOut))
                     .arg(QString::fromStdString(explain::LevelName(explanation->level)));
    }
    if (!document_->SongRefusal().isEmpty()) {
      summary +=
          tr(" The song cannot be written with its set-up: %1.").arg(document_->SongRefusal());
    }
    summary_ = new QLabel(summary, this);
    summary_->setWordWrap(true);
    summary_->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(summary_);
    tree_ = new QTreeView(this);
    tree_->setModel(new ExplanationModel(*explanation, false, tree_));
    tree_->setUniformRowHeights(true);
    tree_->setAlternatingRowColors(true);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->expandAll();
    // A group's title spans the row, so that the columns fit the settings rather than the titles.
    const QAbstractItemModel* model = tree_->model();
    int nameWidth = 0;
    for (int group = 0; group < model->rowCount(); ++group) {
      tree_->setFirstColumnSpanned(group, QModelIndex(), true);
      const QModelIndex parent = model->index(group, 0);
      for (int row = 0; row < model->rowCount(parent); ++row) {
        const QString name = model->index(row, 0, parent).data().toString();
        nameWidth = std::max(nameWidth, tree_->fontMetrics().horizontalAdvance(name));
      }
    }
    tree_->setColumnWidth(ExplanationModel::kSetting, nameWidth + 2 * tree_->indentation() + 16);
    for (int column = ExplanationModel::kValue; column < ExplanationModel::kColumnCount; ++column) {
      tree_->resizeColumnToContents(column);
    }
    layout->addWidget(tree_);
  } else if (!document_->Problem().isEmpty()) {
    problem_ = new QLabel(document_->Problem(), this);
    problem_->setAlignment(Qt::AlignCenter);
    problem_->setWordWrap(true);
    layout->addWidget(problem_);
  }
  document_->AddView(this);
}

CPellumView::~CPellumView() {
  if (document_ != nullptr) document_->RemoveView(this);
}
