/*
 * The constructor copies the settings to show into groups_, and after that the model stays as it
 * is, so it sends no change signals. Views walk the two levels through index, parent and rowCount,
 * which need no node objects: the internal id of an index tells a group row from a setting row
 * and, for a setting, names its group. data decodes that id and passes settings to SettingData,
 * which RowsAsText uses as well, so copied text and shown cells agree.
 */
#include "app/explanation_model.h"

#include <QBrush>
#include <QFont>
#include <QPalette>
#include <algorithm>

#include "app/report_text.h"
#include "explain/value_format.h"

namespace {

// Internal ids: 0 for a group row, group number + 1 for a setting row.
constexpr quintptr kGroupRow = 0;

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ExplanationModel::ExplanationModel(const explain::Explanation& explanation, bool all,
                                   QObject* parent)
    : QAbstractItemModel(parent),
      level_(LevelText(explanation.level)),
      setUp_(explanation.source == explain::Explanation::Source::kFirstNote) {
  // Groups stand in the order of their first shown setting; later settings with the same title
  // join that group even when others come between.
  for (const explain::Setting& setting : explanation.settings) {
    if (!all && !setting.Listed()) continue;
    const QString title = Text(setting.group);
    auto group = std::find_if(groups_.begin(), groups_.end(),
                              [&](const Group& g) { return g.title == title; });
    // insert returns the place of the new group, which stays right when the vector has moved its
    // elements to grow.
    if (group == groups_.end()) group = groups_.insert(groups_.end(), Group{title, {}});
    group->settings.push_back(setting);
  }
}

QModelIndex ExplanationModel::index(int row, int column, const QModelIndex& parent) const {
  if (column < 0 || column >= kColumnCount || row < 0) return {};
  if (!parent.isValid()) {
    return row < static_cast<int>(groups_.size()) ? createIndex(row, column, kGroupRow)
                                                  : QModelIndex();
  }
  // A setting row has no children, so only a group row gets past this test.
  if (parent.internalId() != kGroupRow) return {};
  const Group& group = groups_[static_cast<std::size_t>(parent.row())];
  if (row >= static_cast<int>(group.settings.size())) return {};
  // The id keeps the group's row plus 1, so that group 0 is not taken for kGroupRow. The third
  // setting of the second group has row 2 and id 2; parent takes 1 off and finds group row 1.
  return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex ExplanationModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kGroupRow) return {};
  return createIndex(static_cast<int>(child.internalId() - 1), 0, kGroupRow);
}

int ExplanationModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(groups_.size());
  // Children hang under column 0 only, the column parent gives, so the other cells of a group row
  // report none.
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
      return setUp_ ? tr("From") : tr("Sent at %1").arg(level_);
  }
  return {};
}

QVariant ExplanationModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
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
  // The test does not look at the column, so the whole row of a setting that is not sent is
  // greyed.
  if (role == Qt::ForegroundRole && !setting.Sent()) {
    return QBrush(QPalette().color(QPalette::Disabled, QPalette::Text));
  }
  if (role == Qt::ToolTipRole) {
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
      // The order of the tests decides the text: a set-up tells only the origin, and the level and
      // the cleared bank LSB are looked at before the plain yes.
      if (setUp_)
        return setting.origin.Known() ? Text(explain::OriginText(setting.origin)) : QString();
      if (setting.outcome == ParameterOutcome::kNotAtLevel) {
        return setting.lowestLevel >= 3 ? tr("no, Level 3 only") : tr("no, Level 2 and 3");
      }
      if (setting.bankLsbCleared) return tr("yes, bank LSB as 0");
      if (setting.Sent()) return tr("yes");
      return setting.outcome == ParameterOutcome::kUnchanged ? tr("unchanged") : tr("no");
  }
  return {};
}

QString ExplanationModel::RowsAsText(const QModelIndexList& selected) const {
  // Which rows are taken: a whole group, or some of its settings.
  std::vector<bool> wholeGroup(groups_.size(), false);
  // A selection has one index per cell, so a row may come four times; flags count it once, and
  // walking groups_ afterwards gives the model's order rather than the order of selection.
  std::vector<std::vector<bool>> settings(groups_.size());
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    settings[g].assign(groups_[g].settings.size(), false);
  }
  for (const QModelIndex& index : selected) {
    // The row and id of another model's index would point to the wrong place in these vectors, or
    // outside them.
    if (!index.isValid() || index.model() != this) continue;
    if (index.internalId() == kGroupRow) {
      wholeGroup[static_cast<std::size_t>(index.row())] = true;
    } else {
      settings[index.internalId() - 1][static_cast<std::size_t>(index.row())] = true;
    }
  }
  QString text;
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    bool headed = false;
    for (std::size_t s = 0; s < groups_[g].settings.size(); ++s) {
      if (!wholeGroup[g] && !settings[g][s]) continue;
      // The title waits for the first setting taken, so a group with nothing selected leaves no
      // line.
      if (!headed) {
        text += groups_[g].title + QLatin1Char('\n');
        headed = true;
      }
      QStringList cells;
      for (int column = 0; column < kColumnCount; ++column) {
        cells.append(SettingData(groups_[g].settings[s], column, Qt::DisplayRole).toString());
      }
      text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    if (wholeGroup[g] && !headed) text += groups_[g].title + QLatin1Char('\n');
  }
  return text;
}
