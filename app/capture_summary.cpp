/*
 * Turns the figures of a finished capture into the lines shown to the user. CaptureSummaryText
 * writes the totals first, then adds a line for each further matter that has something to tell,
 * and joins them at the end. Addresses and GroupText put block addresses and absent groups into
 * words for it. The sentences go through CaptureSummary::tr, so that the translations find them
 * under one context.
 */
#include "app/capture_summary.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

#include "midi/request_plan.h"

namespace {

// The context of this file's texts in the translations.
struct CaptureSummary {
  Q_DECLARE_TR_FUNCTIONS(CaptureSummary)
};

// "02 01 00, 08 00 30 and 30 0D 00": at most eight, then how many more.
QString Addresses(const std::vector<std::uint32_t>& addresses) {
  // The list must hold at least one address, because takeLast below needs an entry;
  // CaptureSummaryText checks for that before it calls.
  constexpr std::size_t kShown = 8;
  QStringList shown;
  for (std::size_t i = 0; i < std::min(addresses.size(), kShown); ++i) {
    const std::uint32_t a = addresses[i];
    // An address is three 7-bit bytes, the highest first: 0x300D00 gives 30, 0D and 00. The hex
    // digits come out in lower case, hence toUpper.
    shown.append(QStringLiteral("%1 %2 %3")
                     .arg((a >> 16) & 0x7F, 2, 16, QLatin1Char('0'))
                     .arg((a >> 8) & 0x7F, 2, 16, QLatin1Char('0'))
                     .arg(a & 0x7F, 2, 16, QLatin1Char('0'))
                     .toUpper());
  }
  // Ten addresses give the first eight, joined by commas, "and 2 more".
  if (addresses.size() > kShown) {
    return CaptureSummary::tr("%1 and %2 more")
        .arg(shown.join(QStringLiteral(", ")))
        .arg(addresses.size() - kShown);
  }
  if (shown.size() == 1) return shown.front();
  const QString last = shown.takeLast();
  return CaptureSummary::tr("%1 and %2").arg(shown.join(QStringLiteral(", ")), last);
}

// Always, which names no optional part, gives an empty text, as does a value outside the
// enumeration. There is no default case, so a compiler can warn when a new group is not handled.
QString GroupText(midi::BlockGroup group) {
  switch (group) {
    case midi::BlockGroup::Always:
      break;
    case midi::BlockGroup::AdParts:
      return CaptureSummary::tr("the A/D parts");
    case midi::BlockGroup::DrumSetup1:
      return CaptureSummary::tr("drum set-up 1");
    case midi::BlockGroup::DrumSetup2:
      return CaptureSummary::tr("drum set-up 2");
    case midi::BlockGroup::DrumSetup3:
      return CaptureSummary::tr("drum set-up 3");
    case midi::BlockGroup::DrumSetup4:
      return CaptureSummary::tr("drum set-up 4");
  }
  return {};
}

}  // namespace

QString CaptureSummaryText(const midi::CaptureResult& result) {
  QStringList lines;
  // One block has a wording of its own. The counts of missing and wrong blocks are told even when
  // they are 0.
  const QString received = result.blocks == 1
                               ? CaptureSummary::tr("1 block received")
                               : CaptureSummary::tr("%1 blocks received").arg(result.blocks);
  lines.append(CaptureSummary::tr("%1, %2 missing, %3 with a wrong checksum")
                   .arg(received)
                   .arg(result.missing.size())
                   .arg(result.badChecksum.size()));
  if (result.askedAgain > 0) {
    const bool one = result.askedAgain == 1;
    QString outcome;
    // Five asked for and five received give "all came", none received "none came", and three "3
    // came". For a single block the sentence speaks of "it" instead.
    if (result.cameAgain == result.askedAgain) {
      outcome = one ? CaptureSummary::tr("it came") : CaptureSummary::tr("all came");
    } else if (result.cameAgain == 0) {
      outcome = one ? CaptureSummary::tr("it did not come") : CaptureSummary::tr("none came");
    } else {
      outcome = CaptureSummary::tr("%1 came").arg(result.cameAgain);
    }
    lines.append(
        one ? CaptureSummary::tr("Asked again for 1 block that did not come at first: %1.")
                  .arg(outcome)
            : CaptureSummary::tr("Asked again for %1 blocks that did not come at first: %2.")
                  .arg(result.askedAgain)
                  .arg(outcome));
  }
  if (!result.missing.empty())
    lines.append(CaptureSummary::tr("Missing: %1.").arg(Addresses(result.missing)));
  if (!result.badChecksum.empty()) {
    lines.append(CaptureSummary::tr("Wrong checksum (kept in the file): %1.")
                     .arg(Addresses(result.badChecksum)));
  }
  if (!result.absentGroups.empty()) {
    QStringList groups;
    for (midi::BlockGroup group : result.absentGroups) groups.append(GroupText(group));
    // The last group is taken off to stand after "and"; the list has at least one entry here.
    // Three groups read "the A/D parts, drum set-up 1 and drum set-up 2", a single one stands
    // alone.
    const QString last = groups.takeLast();
    const QString named =
        groups.isEmpty()
            ? last
            : CaptureSummary::tr("%1 and %2").arg(groups.join(QStringLiteral(", ")), last);
    lines.append(
        CaptureSummary::tr("No answer for %1 (a model without them): not asked for further.")
            .arg(named));
  }
  if (result.otherMessages > 0) {
    lines.append(result.otherMessages == 1
                     ? CaptureSummary::tr("1 other System Exclusive message kept as well.")
                     : CaptureSummary::tr("%1 other System Exclusive messages kept as well.")
                           .arg(result.otherMessages));
  }
  return lines.join(QLatin1Char('\n'));
}
