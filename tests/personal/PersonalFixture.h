// Shared ground of the personal tools' tests: a program folder with both databases built from
// SQL text, a main window with a work area whose makers are the real ones, document windows
// and an info window that record what is asked of them, and an answerer of message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "../calcwin/CalcWinFixture.h"
#include "../mainwin/MainWinLoader.h"
#include "IDocumentForm.h"
#include "NullInfoForm.h"
#include "Twips.h"
#include "cDBItem.h"
#include "cDBMul.h"
#include "cDBRow.h"
#include "cWindowTypes.h"
#include "cWindows.h"
#include "modCommon.h"
#include "registerPersonalWindowTypes.h"

// The main window with the program's makers behind loadWindow.
class PersonalMain : public StandInMain {
 public:
  QWidget* loadWindow(const QString& typeName) override {
    for (QWidget* w : cWindows::all())
      if (typeName == QLatin1String(w->metaObject()->className())) return w;
    QWidget* w = cWindowTypes::create(typeName);
    if (!w) return nullptr;
    cWindows::add(w);
    if (w->windowType() == Qt::Widget) addChild(w);
    return w;
  }
};

// A document window as the personal tools see it: its tag, type and title.
class StandInDoc : public QWidget, public IDocumentForm {
 public:
  StandInDoc(const QString& tag, const QString& type, const QString& title)
      : sType(type), Title(title) {
    cWindows::add(this);
    cWindows::setTag(this, tag);
  }
  void HTMLMenu_Click(qint16&) override {}
  QString documentType() const override { return sType; }
  QString documentTitle() const override { return Title; }
  QWidget* documentWindow() override { return this; }
  QString sType;
  QString Title;
};

// Remembers each document it is asked to open.
class RecordingInfo : public NullInfoForm {
 public:
  qint16 docNavigate(qint32 lid, QString& sTag, const QString& sType, const QString&,
                     const QString&, qint32) override {
    opened << QStringLiteral("%1|%2|%3").arg(lid).arg(sTag, sType);
    return 1;
  }
  QStringList opened;
};

// Types any text, Cyrillic included, as key presses with their texts (QTest types Latin-1).
inline void typeText(QWidget* w, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

// Runs act on the modal window once one is up (the window's own steps may let events through
// before it shows its dialog).
inline void whenModal(std::function<void(QWidget*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act(modal);
  });
  poll->start();
}

// The calculators' ground with the personal tools' makers behind the main window.
class PersonalTest : public CalcWinTest {
 protected:
  void SetUp() override {
    CalcWinTest::SetUp();
    if (HasFatalFailure()) return;
    registerPersonalWindowTypes();
    main = std::make_unique<PersonalMain>();
    setMainForm(main.get());
    setInfoForm(&info);
    main->form.resize(1000, 700);
    main->form.show();
    main->form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main->form));
  }
  void TearDown() override {
    MainWinLoader::deleteAll();
    setInfoForm(nullptr);
    CalcWinTest::TearDown();
  }
  // Every row of a query, cells joined by "|"; "<failed>" when it failed.
  static QStringList rows(const std::optional<cRecordSet>& rs) {
    if (!rs) return {QStringLiteral("<failed>")};
    QStringList out;
    for (const cDBRow& row : rs->Rows()) {
      QStringList cells;
      for (const cDBItem& c : row.Items()) cells << c.text();
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  static QStringList userRows(const QString& sql) {
    return rows(getOptions().UserDB()->ExecQuery(sql));
  }
  static QStringList docRows(const QString& sql) { return rows(getOptions().DB().ExecQuery(sql)); }
  RecordingInfo info;
};
