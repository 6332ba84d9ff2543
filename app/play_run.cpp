/*
 * Sounds the active document through a software synthesizer on a worker thread, so the window goes
 * on working meanwhile. Play prepares the messages, opens the synthesizer and starts the thread;
 * the thread reports back only through atomics, which a timer on the window's side reads in Poll.
 * Poll also closes a run, whether the song ran out or Stop cut it short: it joins the thread,
 * drops the synthesizer and emits Finished. A free function adds the row to the Preferences dialog
 * that stores the SoundFont the next Play reads.
 */
#include "app/play_run.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include "app/messages.h"
#include "platform/file.h"
#include "play/play_list.h"
#include "play/player.h"
#include "play/soundfont.h"
#include "play/synth.h"
#include "run/profile.h"

namespace {

// The context of the texts below in the translations.
struct PlayRun {
  // Gives the class and the free functions here one tr(); renaming the struct changes the context
  // and loses the existing translations.
  Q_DECLARE_TR_FUNCTIONS(PlayRun)
};

// The position is refreshed ten times a second, and the end of a song is noticed up to about this
// much late.
constexpr int kPollMilliseconds = 100;

QString Clock(long long microseconds) {
  return QString::fromStdString(play::ClockTime(std::chrono::microseconds(microseconds)));
}

// The play layer's reasons as a sentence of the message box.
QString Sentence(const std::string& reason) {
  // "cannot open the file" becomes "Cannot open the file."; a full stop already there is not
  // doubled.
  QString text = QString::fromStdString(reason);
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  if (!text.endsWith('.')) text += '.';
  return text;
}

std::string StoredSoundFont(const std::string& profilePath) {
  return profile::GetProfileString(profilePath, profile::kSection, profile::kSoundFontKey);
}

}  // namespace

PlayControls::PlayControls(QWidget* window, std::string profilePath, SourceFunction source)
    : QObject(window),
      window_(window),
      profilePath_(std::move(profilePath)),
      source_(std::move(source)),
      play_(new QAction(PlayRun::tr("&Play"), window)),
      playOriginal_(new QAction(PlayRun::tr("Play &Original"), window)),
      stop_(new QAction(PlayRun::tr("&Stop"), window)),
      position_(new QLabel(window)) {
  play_->setShortcut(QKeySequence(Qt::Key_F5));
  play_->setToolTip(PlayRun::tr("Play the song with its set-up (F5)"));
  playOriginal_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5));
  playOriginal_->setToolTip(
      PlayRun::tr("Play the file as it is, as a player that ignores the bulk dump (Shift+F5)"));
  stop_->setShortcut(QKeySequence(Qt::Key_Escape));
  stop_->setToolTip(PlayRun::tr("Stop playing (Esc)"));
  stop_->setEnabled(false);
  // A shortcut works only for an action that belongs to a widget, so the window gets them even
  // where no menu or tool bar is made.
  for (QAction* action : {play_, playOriginal_, stop_}) window->addAction(action);
  connect(play_, &QAction::triggered, this, [this] { Play(false); });
  connect(playOriginal_, &QAction::triggered, this, [this] { Play(true); });
  connect(stop_, &QAction::triggered, this, &PlayControls::Stop);
  timer_.setInterval(kPollMilliseconds);
  connect(&timer_, &QTimer::timeout, this, &PlayControls::Poll);
  // Play and Play Original stay off until the owner reports a document.
  UpdateActions(false);
}

PlayControls::~PlayControls() {
  // The thread uses this object's atomics and synthesizer, so it has to end before the members go;
  // destroying a joinable std::thread would also end the program. No Finished is emitted on this
  // path.
  stopAsked_ = true;
  if (worker_.joinable()) worker_.join();
}

QMenu* PlayControls::NewMenu(QWidget* parent) const {
  auto* menu = new QMenu(PlayRun::tr("&Play"), parent);
  // The menu and the tool bar share the same action objects, so enabling or disabling one shows in
  // both.
  menu->addActions({play_, playOriginal_, stop_});
  return menu;
}

QToolBar* PlayControls::NewToolBar(QWidget* parent) const {
  auto* bar = new QToolBar(PlayRun::tr("Play"), parent);
  bar->setObjectName(QStringLiteral("playToolBar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->setMovable(false);
  bar->addActions({play_, playOriginal_, stop_});
  return bar;
}

void PlayControls::UpdateActions(bool document) {
  play_->setEnabled(document);
  playOriginal_->setEnabled(document);
}

void PlayControls::Fail(const QString& text) {
  messages::ShowMessage(window_, PlayRun::tr("Play"), text);
}

void PlayControls::Play(bool original) {
  // The source is asked for before Stop, so without a document whatever plays now goes on.
  const std::optional<Source> source = source_();
  if (!source) return;
  Stop();
  const QString name = QFileInfo(source->path).fileName();
  platform::FileBytes file;
  // Bytes the document made count only for Play; Play Original goes to the file on disk even when
  // they exist.
  const bool made = !original && !source->made.isEmpty();
  const platform::FileResult read =
      made ? platform::FileResult{}
           : platform::ReadWholeFile(QFile::encodeName(source->path).toStdString(), file);
  if (!read.ok()) {
    messages::ShowFileError(window_, PlayRun::tr("Play"),
                            messages::FileErrorText(messages::FileAccess::Read, source->path,
                                                    QString::fromLocal8Bit(read.reason)));
    return;
  }
  // The last argument asks for the bytes as they are: for Play Original by request, for a made
  // song because its set-up is already in it. The list is shared so that the thread can keep it
  // alive after this method returns.
  auto played = std::make_shared<play::PlayList>(play::PreparePlay(
      made ? std::span(reinterpret_cast<const std::uint8_t*>(source->made.constData()),
                       static_cast<std::size_t>(source->made.size()))
           : file.span(),
      NearestLevel(source->choices.outputVQLevel), original || made));
  using Kind = play::PlayList::Kind;
  if (played->kind == Kind::kNotMidi) {
    return Fail(PlayRun::tr("%1 is not a Standard MIDI File; there is nothing to play.").arg(name));
  }
  if (played->kind == Kind::kRefused) {
    return Fail(PlayRun::tr("The song with its set-up cannot be made of %1: %2\n\nPlay Original "
                            "plays the file as it is.")
                    .arg(name, Sentence(played->refusal)));
  }
  if (!played->list.refusal.empty() || played->list.messages.empty()) {
    return Fail(PlayRun::tr("%1 holds nothing to play.").arg(name));
  }
  // The profile is asked at each Play, so a SoundFont chosen in Preferences counts from the next
  // Play on.
  const std::string soundfont = play::ChooseSoundFont({}, StoredSoundFont(profilePath_));
  if (soundfont.empty()) {
    return Fail(
        PlayRun::tr("No SoundFont was found. Install a General MIDI SoundFont (Debian's "
                    "timgm6mb-soundfont or fluid-soundfont-gm), or choose one in "
                    "File > Preferences."));
  }
  std::string problem;
  bool soundfontFailed = false;
  synth_.reset();
  synth_ = play::Synth::Open(soundfont, &problem, &soundfontFailed);
  if (!synth_) {
    return Fail(soundfontFailed ? PlayRun::tr("The SoundFont %1 cannot be loaded: %2\n\nChoose "
                                              "another in File > Preferences.")
                                      .arg(QString::fromStdString(soundfont), Sentence(problem))
                                : Sentence(problem));
  }
  if (!synth_->StartAudio(&problem)) {
    synth_.reset();
    return Fail(PlayRun::tr("No sound device can be opened (%1).\n\nThe command line writes "
                            "the sound into a file: pellum play FILE --wav OUT.wav")
                    .arg(QString::fromStdString(problem)));
  }

  // The flags are set before the thread starts. After an earlier run done_ is still true, and
  // after a Stop so is stopAsked_; left so, Poll would close the new run at once or the player
  // would be told to stop.
  playing_ = original ? PlayRun::tr("%1 as it is").arg(name) : name;
  stopAsked_ = false;
  done_ = false;
  stopped_ = false;
  at_ = 0;
  length_ = play::Length(*played).count();
  // The thread gets a plain pointer while synth_ keeps the ownership, so synth_ may be reset only
  // after the join. Assigning worker_ needs the earlier thread joined too, which the Stop above
  // sees to.
  play::Synth* synth = synth_.get();
  worker_ = std::thread([this, synth, played] {
    const play::PlayResult result = play::PlayThroughDevice(
        *synth, played->list.messages, stopAsked_, [this](const play::PlayProgress& progress) {
          at_ = progress.at.count();
          length_ = progress.length.count();
        });
    // stopped_ is stored before done_, so whoever sees done_ true also reads the final stopped_.
    stopped_ = result.stopped;
    done_ = true;
  });
  active_ = true;
  stop_->setEnabled(true);
  position_->setText(PlayRun::tr("Playing %1: %2 of %3").arg(playing_, Clock(0), Clock(length_)));
  timer_.start();
}

void PlayControls::Stop() {
  if (!Playing()) return;
  // The join blocks the caller until the player has seen the flag. The thread has then set done_,
  // so the direct call of Poll takes its closing branch and Finished is emitted before Stop
  // returns.
  stopAsked_ = true;
  worker_.join();
  Poll();
}

void PlayControls::Poll() {
  // A run is closed once only; a later call finds active_ false and does nothing.
  if (!active_) return;
  if (!done_) {
    position_->setText(
        PlayRun::tr("Playing %1: %2 of %3").arg(playing_, Clock(at_), Clock(length_)));
    return;
  }
  // After Stop the thread is already joined; after a song that ran out it is joined here, with
  // next to no wait since done_ is its last store.
  if (worker_.joinable()) worker_.join();
  active_ = false;
  timer_.stop();
  synth_.reset();
  stop_->setEnabled(false);
  position_->clear();
  // Emitted last, when Playing() is already false and the synthesizer is gone, so a slot finds the
  // controls idle.
  emit Finished(
      stopped_ ? PlayRun::tr("Stopped %1 at %2 of %3.").arg(playing_, Clock(at_), Clock(length_))
               : PlayRun::tr("Played %1 (%2).").arg(playing_, Clock(length_)));
}

void AddSoundFontRow(QWidget* dialog, const std::string& profilePath,
                     const std::function<QString(QWidget*)>& choose) {
  auto* layout = qobject_cast<QBoxLayout*>(dialog->layout());
  auto* accepting = qobject_cast<QDialog*>(dialog);
  // Without a box layout or a QDialog no row is added, and nothing is reported.
  if (layout == nullptr || accepting == nullptr) return;
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(PlayRun::tr("SoundFont for Play:"), dialog);
  auto* path = new QLineEdit(QString::fromStdString(StoredSoundFont(profilePath)), dialog);
  path->setObjectName(QStringLiteral("soundFont"));
  path->setMinimumWidth(280);
  path->setPlaceholderText(
      QString::fromStdString(play::FirstExisting(play::UsualSoundFonts()).empty()
                                 ? PlayRun::tr("none installed").toStdString()
                                 : play::FirstExisting(play::UsualSoundFonts())));
  path->setToolTip(
      PlayRun::tr("The General MIDI SoundFont Play sounds through; empty: the "
                  "first one installed."));
  label->setBuddy(path);
  auto* browse = new QPushButton(PlayRun::tr("&Browse..."), dialog);
  browse->setObjectName(QStringLiteral("soundFontBrowse"));
  row->addWidget(label);
  row->addWidget(path, 1);
  row->addWidget(browse);
  // Puts the row before the layout's last item, the buttons: with the frames and the button box
  // the count is 2, so the row goes in at index 1.
  layout->insertLayout(layout->count() - 1, row);
  QObject::connect(browse, &QPushButton::clicked, dialog, [dialog, path, choose] {
    const QString chosen = choose(dialog);
    if (!chosen.isEmpty()) path->setText(chosen);
  });
  // The path is captured by value because the slot runs long after this function has returned. An
  // unchanged text writes nothing; an emptied one stores an empty choice.
  QObject::connect(accepting, &QDialog::accepted, dialog, [dialog, path, profilePath] {
    const std::string chosen = path->text().trimmed().toStdString();
    if (chosen == StoredSoundFont(profilePath)) return;
    std::string reason;
    if (!profile::WriteProfileStrings(profilePath, profile::kSection,
                                      {{profile::kSoundFontKey, chosen}}, &reason)) {
      // The dialog is closing by now, so the message box belongs to its parent.
      messages::ShowFileError(dialog->parentWidget(), PlayRun::tr("Preferences"),
                              messages::ProfileErrorText(QString::fromLocal8Bit(reason)));
    }
  });
}
