#include "app/pellum_view.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/explanation_model.h"
#include "app/into_report.h"
#include "app/pellum_doc.h"
#include "app/report_text.h"

namespace {

// The context of the headline's translation.
struct HeadlineText {
  Q_DECLARE_TR_FUNCTIONS(HeadlineText)
};

// The macro only marks the text for translation and leaves it unchanged; the lookup happens in
// Headline(). The context named here must match the one HeadlineText declares, or tr() would not
// find the translation.
constexpr const char* kHeadline = QT_TRANSLATE_NOOP(
    "HeadlineText", "VQ bulk dump in track %1, %2 blocks; %3 settings differ from power-on.");
constexpr const char* kBeforeFirstNote = QT_TRANSLATE_NOOP(
    "HeadlineText",
    "Set-up before the first note (track %1, tick %2); %3 settings differ from power-on.");
constexpr const char* kWithoutNotes = QT_TRANSLATE_NOOP(
    "HeadlineText",
    "Set-up of a file without notes, as it ends; %1 settings differ from power-on.");
constexpr const char* kAlsoSent = QT_TRANSLATE_NOOP(
    "HeadlineText", "The parts' voice, volume, pan and sends are sent whatever their values.");

}  // namespace

// The headline in the command's own words, so that the document and `pellum explain` say the
// same; a translation says it in its words from the same counts.
QString CPellumView::Headline(const explain::Explanation& explanation) {
  const QString translated = HeadlineText::tr(kHeadline);
  // Text that comes back unchanged means that no translation is in use. This one sentence decides
  // for all four.
  if (translated == QLatin1String(kHeadline)) {
    return QString::fromStdString(explain::Summary(explanation));
  }
  const std::size_t differing = explanation.DifferingCount();
  // The track index counts from 0, so noteTrack 0 is told as track 1; the tick is told as it is.
  // Without a note, neither has a place in the text.
  if (explanation.source == explain::Explanation::Source::kFirstNote) {
    return explanation.noteFound ? HeadlineText::tr(kBeforeFirstNote)
                                       .arg(explanation.noteTrack + 1)
                                       .arg(explanation.noteTick)
                                       .arg(differing)
                                 : HeadlineText::tr(kWithoutNotes).arg(differing);
  }
  // Tracks are counted from 1, as sequencers show them.
  QString text = translated.arg(explanation.dumpTrack + 1).arg(explanation.blocks).arg(differing);
  if (!explanation.AlwaysSentParts().empty())
    text += QLatin1Char(' ') + HeadlineText::tr(kAlsoSent);
  return text;
}

CPellumView::CPellumView(CPellumDoc* document, QWidget* parent)
    : QWidget(parent), document_(document) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (document_->Explanation() != nullptr) {
    layout->addWidget(MakeHeader());
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("filter"));
    filter_->setPlaceholderText(tr("Filter the settings by name or value"));
    filter_->setClearButtonEnabled(true);
    filter_->setAccessibleName(tr("Filter"));
    layout->addWidget(filter_);
    tree_ = new QTreeView(this);
    tree_->setUniformRowHeights(true);
    tree_->setAlternatingRowColors(true);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(tree_);
    ShowContent();
    connect(document_, &CPellumDoc::ContentChanged, this, &CPellumView::ShowContent);
    connect(document_, &CPellumDoc::Written, this, &CPellumView::ShowWritten);
    connect(filter_, &QLineEdit::textChanged, this, &CPellumView::ShowModel);
  } else {
    problem_ = new QLabel(document_->Problem(), this);
    problem_->setAlignment(Qt::AlignCenter);
    problem_->setWordWrap(true);
    layout->addWidget(problem_);
  }
  document_->AddView(this);
}

CPellumView::~CPellumView() {
  // The pointer is a QPointer, so it is null if the document was destroyed first. Otherwise this
  // call may schedule the document's end.
  if (document_ != nullptr) document_->RemoveView(this);
}

QWidget* CPellumView::MakeHeader() {
  auto* header = new QWidget(this);
  header->setBackgroundRole(QPalette::Window);
  header->setAutoFillBackground(true);
  auto* lines = new QVBoxLayout(header);
  headerLines_ = lines;
  lines->setContentsMargins(6, 4, 6, 4);
  summary_ = new QLabel(header);
  summary_->setObjectName(QStringLiteral("summary"));
  summary_->setWordWrap(true);
  lines->addWidget(summary_);

  choices_ = new QWidget(header);
  auto* choices = new QHBoxLayout(choices_);
  choices->setContentsMargins(0, 0, 0, 0);
  auto addChoice = [&](const QString& label, const QStringList& items, const char* name) {
    auto* combo = new QComboBox(choices_);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* text = new QLabel(label, choices_);
    text->setBuddy(combo);
    choices->addWidget(text);
    choices->addWidget(combo);
    choices->addSpacing(12);
    return combo;
  };
  level_ = addChoice(
      tr("VQ &level:"),
      {LevelText(VqLevel::kStandard), LevelText(VqLevel::kLevel2), LevelText(VqLevel::kLevel3)},
      "level");
  kind_ = addChoice(tr("&Output file:"), {tr("set-up only"), tr("song with set-up")}, "kind");
  format_ = addChoice(tr("SMF &format:"), {tr("format 0"), tr("format 1")}, "format");
  written_ = new QLabel(choices_);
  written_->setObjectName(QStringLiteral("written"));
  written_->setTextFormat(Qt::PlainText);
  written_->setWordWrap(true);  // a long name takes a second line, never the window's width
  choicesRow_ = choices;
  choices->addWidget(written_, 1);
  lines->addWidget(choices_);
  for (QComboBox* combo : {level_, kind_, format_}) {
    connect(combo, &QComboBox::activated, this, &CPellumView::ChoicesChosen);
  }
  return header;
}

// The value a box already had is no new choice: what was written stays what Save writes. While
// the song is chosen the format box shows the song's own format, and the format chosen before
// is kept for the set-up file.
void CPellumView::ChoicesChosen() {
  const Preferences before = document_->RequestedChoices();
  Preferences choices = before;
  choices.outputVQLevel = static_cast<std::int16_t>(level_->currentIndex());
  choices.outputSong = static_cast<std::int16_t>(kind_->currentIndex());
  if (format_->isEnabled()) {
    choices.outputSMFFormat = static_cast<std::int16_t>(format_->currentIndex());
  }
  const Preferences used = document_->Choices();
  if (choices.outputVQLevel == used.outputVQLevel && choices.outputSong == used.outputSong &&
      choices.outputSMFFormat == before.outputSMFFormat) {
    return;
  }
  document_->SetChoices(choices);
}

void CPellumView::ShowContent() {
  const explain::Explanation* explanation = document_->Explanation();
  if (explanation == nullptr) return;  // the same file converts the same way with any choice
  QString summary = Headline(*explanation);
  // The settings greyed: they differ, and the level does not send them.
  if (const std::size_t leftOut = document_->Content().read.leftOut.notSent; leftOut > 0) {
    const QString level = LevelText(explanation->level);
    summary +=
        QLatin1Char(' ') +
        (leftOut == 1 ? tr("1 of them is not sent at %1 (greyed).").arg(level)
                      : tr("%1 of them are not sent at %2 (greyed).").arg(leftOut).arg(level));
  }
  if (!document_->SongRefusal().isEmpty()) {
    summary += QLatin1Char(' ') +
               tr("The song cannot be written with its set-up: %1.").arg(document_->SongRefusal());
  }
  // A dump cut short is said on a line of its own.
  const DocumentContent& content = document_->Content();
  if (const QString cut = EndingText(content.read.ending, content.read.dumpTrack); !cut.isEmpty()) {
    summary += QLatin1Char('\n') + cut;
  }
  // A song with a dump's set-up put into it: where the set-up went, whether the song moved.
  if (content.into) {
    summary += QLatin1Char('\n') + IntoMadeText(content.intoFacts);
    for (const QString& note : content.intoFacts.notes) summary += QLatin1Char('\n') + note;
  }
  summary_->setText(summary);

  // A song's set-up before its first note has nothing to save, and nothing to choose; a song
  // made with a set-up put into it has nothing to choose, but the file it was written to.
  choices_->setVisible(!content.firstNote || content.into);
  for (QWidget* child : choices_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    child->setVisible(child == written_ || !content.into);
  }
  const Preferences& choices = document_->Choices();
  level_->setCurrentIndex(choices.outputVQLevel);
  kind_->setCurrentIndex(choices.outputSong);
  // The song keeps the file's own format: the box shows it, greyed.
  const int fileFormat = document_->Content().fileFormat;
  const bool song = choices.outputSong == 1;
  format_->setCurrentIndex(song && (fileFormat == 0 || fileFormat == 1)
                               ? fileFormat
                               : document_->RequestedChoices().outputSMFFormat);
  format_->setEnabled(!song);
  ShowWritten();
  ShowModel();
}

void CPellumView::ShowModel() {
  const explain::Explanation* explanation = document_->Explanation();
  if (explanation == nullptr) return;
  auto* model = new ExplanationModel(*explanation, false, tree_);
  model->SetFilter(filter_->text());
  QAbstractItemModel* old = tree_->model();
  tree_->setModel(model);
  delete old;
  connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &CPellumView::SelectionChanged);
  tree_->expandAll();
  FitColumns();
  emit SelectionChanged();
}

void CPellumView::PlaceWritten() {
  if (choicesRow_ == nullptr) return;
  const QFontMetrics metrics(written_->font());
  int row = 0;
  for (int i = 0; i < choicesRow_->count(); ++i) {
    if (QWidget* widget = choicesRow_->itemAt(i)->widget(); widget != nullptr && widget != written_)
      row += widget->sizeHint().width() + choicesRow_->spacing();
    else if (choicesRow_->itemAt(i)->spacerItem() != nullptr)
      row += choicesRow_->itemAt(i)->sizeHint().width();
  }
  const bool beside = row + metrics.horizontalAdvance(written_->text()) + 24 <= width();
  const bool isBeside = choicesRow_->indexOf(written_) >= 0;
  if (beside == isBeside) return;
  if (beside) {
    headerLines_->removeWidget(written_);
    choicesRow_->addWidget(written_, 1);
  } else {
    choicesRow_->removeWidget(written_);
    headerLines_->addWidget(written_);
  }
}

void CPellumView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceWritten();
}

void CPellumView::ShowWritten() {
  const QString& path = document_->PathName();
  if (path.isEmpty()) {
    written_->setText(tr("Not yet written with these choices."));
    written_->setToolTip(QString());
  } else {
    written_->setText(tr("Written to %1").arg(QFileInfo(path).fileName()));
    written_->setToolTip(QDir::toNativeSeparators(path));
  }
  PlaceWritten();
}

// A group's title spans the row, so that the columns fit the settings rather than the titles;
// each column is then as wide as its widest cell or its header.
void CPellumView::FitColumns() {
  const QAbstractItemModel* model = tree_->model();
  int nameWidth = 0;
  for (int group = 0; group < model->rowCount(); ++group) {
    tree_->setFirstColumnSpanned(group, QModelIndex(), true);
    const QModelIndex parent = model->index(group, 0);
    for (int row = 0; row < model->rowCount(parent); ++row) {
      const QModelIndex index = model->index(row, 0, parent);
      QStyleOptionViewItem option;
      option.initFrom(tree_);
      option.font = tree_->font();
      nameWidth = std::max(nameWidth, tree_->itemDelegate()->sizeHint(option, index).width());
    }
  }
  tree_->header()->setStretchLastSection(true);
  // Where a song's settings came from is the long column: it takes the room left and is elided
  // there, the whole text in its tooltip.
  const bool setUp = document_->Content().firstNote;
  tree_->setTextElideMode(Qt::ElideRight);
  tree_->header()->setSectionResizeMode(ExplanationModel::kSent,
                                        setUp ? QHeaderView::Stretch : QHeaderView::Interactive);
  const int settingWidth = std::max(nameWidth + 2 * tree_->indentation(),
                                    tree_->header()->sectionSizeHint(ExplanationModel::kSetting));
  tree_->setColumnWidth(ExplanationModel::kSetting, settingWidth);
  for (int column = ExplanationModel::kValue; column < ExplanationModel::kColumnCount; ++column) {
    if (setUp && column == ExplanationModel::kSent) continue;
    tree_->resizeColumnToContents(column);
  }
}

QSize CPellumView::minimumSizeHint() const {
  if (tree_ == nullptr || choices_ == nullptr) return QWidget::minimumSizeHint();
  int width = 12;
  for (int i = 0; i < choicesRow_->count(); ++i) {
    QLayoutItem* item = choicesRow_->itemAt(i);
    if (item->widget() == written_) continue;
    width += (item->widget() != nullptr ? item->widget()->sizeHint().width()
                                        : item->sizeHint().width()) +
             choicesRow_->spacing();
  }
  return {width, 220};
}

QSize CPellumView::sizeHint() const {
  if (tree_ == nullptr) return {620, 400};
  // Room for the scroll bar is counted whether or not it shows. With a frame of 1, a scroll bar of
  // 15 and columns of 400 together, the width is 2 + 15 + 400 = 417.
  int width = tree_->frameWidth() * 2 + tree_->verticalScrollBar()->sizeHint().width();
  for (int column = 0; column < ExplanationModel::kColumnCount; ++column) {
    width += tree_->columnWidth(column);
  }
  return {width, 520};
}

bool CPellumView::HasSelection() const {
  return tree_ != nullptr && tree_->selectionModel() != nullptr &&
         tree_->selectionModel()->hasSelection();
}

bool CPellumView::CopySelection() const {
  if (!HasSelection()) return false;
  const auto* model = static_cast<const ExplanationModel*>(tree_->model());
  QApplication::clipboard()->setText(
      model->RowsAsText(tree_->selectionModel()->selectedRows(), document_->Title()));
  return true;
}

void CPellumView::SelectAll() {
  if (tree_ != nullptr) tree_->selectAll();
}
