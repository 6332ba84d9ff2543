/*
 * Presents an explanation as a tree of two levels, groups with their settings below them, in four
 * columns. The constructor sorts the settings into groups and keeps the full set in all_; groups_
 * is the part now shown, which SetFilter rebuilds from all_ and the view's calls read. An index
 * holds row numbers of groups_ rather than pointers, so one taken before a filter change must not
 * be used after it. Display texts come from SettingData for the view and for copied rows alike,
 * which keeps the two the same.
 */
#include "app/explanation_model.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QPalette>
#include <algorithm>

#include "app/report_text.h"
#include "explain/sent_words.h"
#include "explain/value_format.h"

namespace {

// Internal ids: 0 for a group row, group number + 1 for a setting row.
constexpr quintptr kGroupRow = 0;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The core's words for what the level sends, as the translations know them
// (explain/sent_words.cpp).
constexpr const char* kSentWords[] = {
    QT_TRANSLATE_NOOP("SentWords", "yes"),
    QT_TRANSLATE_NOOP("SentWords", "yes, always sent"),
    QT_TRANSLATE_NOOP("SentWords", "yes, with bank LSB 0"),
    QT_TRANSLATE_NOOP("SentWords", "no, Level 3 only"),
    QT_TRANSLATE_NOOP("SentWords", "no, Level 2 and 3"),
    QT_TRANSLATE_NOOP("SentWords", "no, unchanged"),
    QT_TRANSLATE_NOOP("SentWords", "no, not a data byte"),
    QT_TRANSLATE_NOOP("SentWords", "no"),
};

bool Holds(const std::string& text, const QString& filter) {
  return Text(text).contains(filter, Qt::CaseInsensitive);
}

}  // namespace

// The words serve as the key of the translation and are copied first because translate() needs a
// null-terminated text. Words without a translation come back unchanged.
QString ExplanationModel::SentText(const explain::Setting& setting) {
  const std::string words(explain::SentWords(setting));
  return QCoreApplication::translate("SentWords", words.c_str());
}

// The event in `pellum show`'s words ("Control Change 7 = 80 ch 1 (Volume)"), which name the
// messages as MIDI does in every language.
QString ExplanationModel::OriginText(const explain::Origin& origin) {
  // Tracks are counted from 0 inside and from 1 on screen, so track 0 reads "track 1". The message
  // goes in last, so that a "%1" inside it cannot be taken for a place to fill.
  return tr("track %1, tick %2, %3")
      .arg(origin.track + 1)
      .arg(origin.tick)
      .arg(Text(origin.message));
}

ExplanationModel::ExplanationModel(const explain::Explanation& explanation, bool all,
                                   QObject* parent)
    : QAbstractItemModel(parent),
      level_(LevelText(explanation.level)),
      setUp_(explanation.source == explain::Explanation::Source::kFirstNote) {
  for (const explain::Setting& setting : explanation.settings) {
    if (!all && !setting.Listed()) continue;
    const QString title = Text(setting.group);
    // Groups stand in the order in which their first listed setting comes, and a group's settings
    // need not be adjacent: A, B, A gives A with two settings, then B.
    auto group = std::find_if(groups_.begin(), groups_.end(),
                              [&](const Group& g) { return g.title == title; });
    // Inserting may move the vector's storage, so the iterator it returns replaces the old one.
    if (group == groups_.end()) group = groups_.insert(groups_.end(), Group{title, {}});
    group->settings.push_back(setting);
  }
  all_ = groups_;
}

// Rebuilds from all_, not from the rows shown, so that a shorter filter brings rows back. A match
// in the title keeps the whole group; otherwise just the matching settings stay, and a group left
// with none is dropped. The change lies between the two reset calls because it alters what row
// numbers and ids mean to the view.
void ExplanationModel::SetFilter(const QString& text) {
  beginResetModel();
  filter_ = text.trimmed();
  groups_.clear();
  for (const Group& group : all_) {
    if (filter_.isEmpty() || group.title.contains(filter_, Qt::CaseInsensitive)) {
      groups_.push_back(group);
      continue;
    }
    Group shown{group.title, {}};
    for (const explain::Setting& setting : group.settings) {
      if (Holds(setting.shortName, filter_) || Holds(setting.name, filter_) ||
          Holds(setting.shown, filter_) || Holds(setting.powerOnShown, filter_)) {
        shown.settings.push_back(setting);
      }
    }
    if (!shown.settings.empty()) groups_.push_back(std::move(shown));
  }
  endResetModel();
}

// The id of a setting's index tells its group: the third setting of the second group has row 2 and
// id 2, while a group row has id 0. A setting has no children, so asking for one gives an invalid
// index.
QModelIndex ExplanationModel::index(int row, int column, const QModelIndex& parent) const {
  if (column < 0 || column >= kColumnCount || row < 0) return {};
  if (!parent.isValid()) {
    return row < static_cast<int>(groups_.size()) ? createIndex(row, column, kGroupRow)
                                                  : QModelIndex();
  }
  if (parent.internalId() != kGroupRow) return {};
  const Group& group = groups_[static_cast<std::size_t>(parent.row())];
  if (row >= static_cast<int>(group.settings.size())) return {};
  return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

// Undoes the numbering of index(): id 2 leads back to group row 1. The parent is given in column
// 0, the one column under which rowCount() reports children.
QModelIndex ExplanationModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kGroupRow) return {};
  return createIndex(static_cast<int>(child.internalId() - 1), 0, kGroupRow);
}

int ExplanationModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(groups_.size());
  if (parent.internalId() != kGroupRow || parent.column() != 0) return 0;
  return static_cast<int>(groups_[static_cast<std::size_t>(parent.row())].settings.size());
}

int ExplanationModel::columnCount(const QModelIndex&) const { return kColumnCount; }

QVariant ExplanationModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kSetting:
      return tr("Setting");
    case kValue:
      return tr("Value");
    case kPowerOn:
      return tr("Power-on");
    case kSent:
      // For a set-up before the first note the last column tells which event made the setting; for
      // a dump, whether the level sends it.
      return setUp_ ? tr("From") : tr("Sent at %1").arg(level_);
  }
  return {};
}

QVariant ExplanationModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // A group row has its title in the first column alone, but the bold font applies across the row.
  if (index.internalId() == kGroupRow) {
    const Group& group = groups_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole && index.column() == kSetting) return group.title;
    if (role == Qt::FontRole) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    return {};
  }
  const Group& group = groups_[static_cast<std::size_t>(index.internalId() - 1)];
  return SettingData(group.settings[static_cast<std::size_t>(index.row())], index.column(), role);
}

QVariant ExplanationModel::SettingData(const explain::Setting& setting, int column,
                                       int role) const {
  if (role == Qt::ForegroundRole && !setting.Sent()) {
    return QBrush(QPalette().color(QPalette::Disabled, QPalette::Text));
  }
  if (role == Qt::ToolTipRole) {
    // Where a setting came from may be cut at the column's edge: the tooltip has it whole.
    if (setUp_ && column == kSent && setting.origin.Known()) return OriginText(setting.origin);
    return tr("%1, address %2").arg(Text(setting.name), Text(explain::HexText(setting.address)));
  }
  if (role != Qt::DisplayRole) return {};
  switch (column) {
    case kSetting:
      return Text(setting.shortName);
    case kValue:
      return Text(setting.shown);
    case kPowerOn:
      return Text(setting.powerOnShown);
    case kSent:
      if (setUp_) return setting.origin.Known() ? OriginText(setting.origin) : QString();
      return SentText(setting);
  }
  return {};
}

// A selection may name a row once for each of its cells and in any order. Marking the rows first
// makes each one appear once, and walking groups_ afterwards puts them in the order shown.
QString ExplanationModel::RowsAsText(const QModelIndexList& selected, const QString& file) const {
  // Which rows are highlighted: a group's title row, some of its settings.
  std::vector<bool> title(groups_.size(), false);
  std::vector<std::vector<bool>> settings(groups_.size());
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    settings[g].assign(groups_[g].settings.size(), false);
  }
  for (const QModelIndex& index : selected) {
    // The ids mean something in this model alone; an index of another model, such as a proxy,
    // would mark the wrong row or reach past the vectors.
    if (!index.isValid() || index.model() != this) continue;
    if (index.internalId() == kGroupRow) {
      title[static_cast<std::size_t>(index.row())] = true;
    } else {
      settings[index.internalId() - 1][static_cast<std::size_t>(index.row())] = true;
    }
  }
  QStringList columns;
  for (int column = 0; column < kColumnCount; ++column) {
    columns.append(headerData(column, Qt::Horizontal).toString());
  }
  QString text = file + QLatin1Char('\n') + columns.join(QLatin1Char('\t')) + QLatin1Char('\n');
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    bool headed = false;
    // Writes the group's title at most once, ahead of its first highlighted setting, even when the
    // title row itself is not highlighted. A title highlighted alone is written without its
    // settings.
    auto head = [&] {
      if (!headed) text += groups_[g].title + QLatin1Char('\n');
      headed = true;
    };
    if (title[g]) head();
    for (std::size_t s = 0; s < groups_[g].settings.size(); ++s) {
      if (!settings[g][s]) continue;
      head();
      QStringList cells;
      for (int column = 0; column < kColumnCount; ++column) {
        cells.append(SettingData(groups_[g].settings[s], column, Qt::DisplayRole).toString());
      }
      text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
  }
  return text;
}
