// How an app that keeps running with its window closed stays within the
// user's reach, as a phone keeps an app alive for the reminders it set: an
// icon in the desktop's tray, where it has one, whose menu shows the window
// again or quits; and an XDG autostart entry that starts the app in the
// background at the next login.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>

class BackgroundPresence : public QObject {
  Q_OBJECT
 public:
  // What the autostart entry runs and how the desktop names it.
  struct Entry {
    QString fileName;  // "vexor.desktop"
    QString name;
    QString comment;
    QString program;  // an absolute path
    QStringList arguments;
    QString iconName;
  };

  explicit BackgroundPresence(const Entry& entry, QObject* parent = nullptr);
  ~BackgroundPresence() override;

  // ~/.config/autostart (or $XDG_CONFIG_HOME/autostart) and the entry's file there.
  static QString autostartFolder();
  QString autostartPath() const;
  // Writes the entry (atomically) or removes it; false when that failed.
  bool setStartsAtLogin(bool starts);
  bool startsAtLogin() const;
  // The Exec line of the entry, quoted as the desktop-entry format asks.
  QString execLine() const;

  void setTrayIcon(const QIcon& icon) { icon_ = icon; }
  void setTrayTexts(const QString& tooltip, const QString& showText, const QString& quitText);
  // Shows or hides the tray icon; where the desktop has no tray nothing shows.
  void setTrayShown(bool shown);
  bool isTrayShown() const { return trayShown_; }
  // The menu the tray icon offers (tests choose from it).
  QMenu* trayMenu() const { return menu_; }

 signals:
  // The tray's choices: bring the window back, or end the app.
  void showRequested();
  void quitRequested();

 private:
  Entry entry_;
  QIcon icon_;
  QString tooltip_;
  bool trayShown_ = false;
  QPointer<QMenu> menu_;
  QPointer<QSystemTrayIcon> tray_;
};
