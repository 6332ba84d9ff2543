// Play, Play Original and Stop for the active document: its file sounded through the software
// synthesizer as `pellum play` sounds it (the song with its set-up at the document's level, or
// the file as it is), in the background, with the position in the status bar.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "convert/preferences.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QWidget;

namespace play {
class Synth;
}

class PlayControls : public QObject {
  Q_OBJECT

 public:
  // What is played: the active document's file and its choices, when there is one.
  struct Source {
    QString path;
    Preferences choices;
    // A song the document made (a set-up put into it): Play sounds these bytes as they are,
    // Play Original the file at `path`.
    QByteArray made;
  };
  using SourceFunction = std::function<std::optional<Source>()>;

  // `window` owns the actions and the message boxes; `profilePath` holds the SoundFont.
  PlayControls(QWidget* window, std::string profilePath, SourceFunction source);
  ~PlayControls() override;

  QAction* PlayAction() const { return play_; }
  QAction* PlayOriginalAction() const { return playOriginal_; }
  QAction* StopAction() const { return stop_; }
  // "Playing song.mid: 0:12 of 2:34" while it plays, empty otherwise.
  QLabel* Position() const { return position_; }
  // A menu and a tool bar with the three actions.
  QMenu* NewMenu(QWidget* parent) const;
  QToolBar* NewToolBar(QWidget* parent) const;

  bool Playing() const { return active_; }
  // Enables Play and Play Original while there is a document.
  void UpdateActions(bool document);

  // Plays the source: with its set-up, or as it is. What plays already stops first. A failure
  // is told in a message box.
  void Play(bool original);
  // Every sound off at once.
  void Stop();

 signals:
  // The line for the status bar at the end: "Played song.mid (2:36)", "Stopped at 0:12 ...".
  void Finished(const QString& report);

 private:
  void Poll();
  void Fail(const QString& text);

  QWidget* window_;
  std::string profilePath_;
  SourceFunction source_;
  QAction* play_;
  QAction* playOriginal_;
  QAction* stop_;
  QLabel* position_;
  QTimer timer_;
  std::unique_ptr<play::Synth> synth_;
  std::thread worker_;
  std::atomic<bool> stopAsked_{false};
  std::atomic<bool> done_{false};
  std::atomic<long long> at_{0};      // microseconds
  std::atomic<long long> length_{0};  // microseconds
  std::atomic<bool> stopped_{false};
  QString playing_;      // the file's name
  bool active_ = false;  // from Play until Finished
};

// Adds the SoundFont row to the Preferences dialog `dialog` (a chooser with the profile's
// SoundFont) and stores the choice in the profile when the dialog is accepted.
void AddSoundFontRow(QWidget* dialog, const std::string& profilePath,
                     const std::function<QString(QWidget*)>& choose);
