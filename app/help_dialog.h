// Help > Pellum Help: how to use Pellum, on one page of the bundled help in the user's language.
#pragma once

#include <QDialog>

class QTextBrowser;

class CHelpDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CHelpDialog(QWidget* owner);

  // The page shown: its resource path.
  static QString PagePath();
  QTextBrowser* Page() const { return page_; }

 private:
  QTextBrowser* page_;
};
