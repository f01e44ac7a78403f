// Stand-ins for the other subsystems' windows, under the type names the main window looks for.
#pragma once

#include <QLineEdit>
#include <QWidget>

#include "IDocVersionsCompForm.h"
#include "IDocumentForm.h"
#include "IFormLoad.h"
#include "ILocalFind.h"
#include "IVersionWindowForm.h"
#include "NullInfoForm.h"
#include "SearchStandIn.h"

// Widgets that stand where real windows would and record what the main window does to them, in
// counters, lists and dynamic properties that a test reads back. The document window gets its tag
// when built and answers questions about itself from it, while the version windows are handed
// their numbers through an interface after creation. The info window registers itself as the
// program's info form when built and withdraws when destroyed. Tests register factories under
// these class names, so a class name and its registered string must stay the same.
class frmDocument : public QWidget, public IDocumentForm, public ILocalFind {
  Q_OBJECT
 public:
  explicit frmDocument(const QString& tag, QWidget* parent = nullptr) : QWidget(parent) {
    setProperty("Tag", tag);
    // A tag that starts with V gives type "1", anything else "2": "V5" becomes "1", "D6" and an
    // empty tag become "2". documentType() hands this property back.
    setProperty("sType", tag.startsWith(QLatin1Char('V')) ? "1" : "2");
    setWindowTitle(tag);
  }
  void HTMLMenu_Click(qint16& Index) override { menuClicks.append(Index); }
  QString documentType() const override { return property("sType").toString(); }
  QWidget* documentWindow() override { return this; }
  void callLocalFind() override { ++finds; }
  // Whole-number division puts a hundred versions under one document: 510 and 512 both give 5, so
  // they count as versions of the same act.
  int GetDocTitidByVerid(int verId) override { return verId / 100; }
  void openNotes() override { ++notes; }
  // A fixed number that a test can recognise when it turns up in another window's myId.
  qint32 openedId() const override { return 77; }
  QList<int> menuClicks;
  int finds = 0;
  int notes = 0;
};

// A tool window of any type: its class name is what the registry sees.
#define MRV_STAND_IN(Name)                                       \
  class Name : public QWidget {                                  \
    Q_OBJECT                                                     \
   public:                                                       \
    explicit Name(QWidget* parent = nullptr) : QWidget(parent) { \
      setWindowTitle(QStringLiteral(#Name));                     \
    }                                                            \
    Q_INVOKABLE void forceCboReload() { ++reloads; }             \
    Q_INVOKABLE void AddCase(const QString&) { ++cases; }        \
    int reloads = 0;                                             \
    int cases = 0;                                               \
  };

// A window opened for one act version, set through its interface.
#define MRV_VERSION_STAND_IN(Name)                                    \
  class Name : public QWidget, public IVersionWindowForm {            \
    Q_OBJECT                                                          \
   public:                                                            \
    explicit Name(QWidget* parent = nullptr) : QWidget(parent) {      \
      setWindowTitle(QStringLiteral(#Name));                          \
    }                                                                 \
    qint32 openedVersion() const override { return dvi; }             \
    void setOpenedVersion(qint32 version, qint32 openedId) override { \
      dvi = version;                                                  \
      myId = openedId;                                                \
    }                                                                 \
    qint32 dvi = 0;                                                   \
    qint32 myId = 0;                                                  \
  };

// Both numbers stay 0 until setOpenedVersion is called, so a test can see whether the call came,
// and can overwrite myId to notice a second one.
MRV_VERSION_STAND_IN(frmToPrepratki)
// The comparison window as the main window reaches it: through its interface.
class frmDocVersionsComp : public QWidget, public IDocVersionsCompForm {
  Q_OBJECT
 public:
  explicit frmDocVersionsComp(QWidget* parent = nullptr) : QWidget(parent) {
    setWindowTitle(QStringLiteral("frmDocVersionsComp"));
  }
  void setVersions(qint32 right, qint32 left) override {
    // Kept as dynamic properties, so a test can read them through a plain QWidget pointer.
    setProperty("Rdvi", right);
    setProperty("Ldvi", left);
  }
  // Nothing in this class sets "dti": the answer is empty until a test sets the property, and a
  // number 5 then reads as "5".
  QString comparedDocument() const override { return property("dti").toString(); }
  void forceCboReload() override { ++reloads; }
  void cboLeft_Click() override {}
  int reloads = 0;
};
MRV_VERSION_STAND_IN(frmDocVersions)
MRV_STAND_IN(frmRemarks)
MRV_STAND_IN(frmLichnaPapka)
MRV_STAND_IN(frmCalendar)

// The info window's place: counters and the page loads the main window asks for.
class frmMain : public QWidget, public NullInfoForm, public IFormLoad {
  Q_OBJECT
 public:
  explicit frmMain(QWidget* parent = nullptr) : QWidget(parent) { setInfoForm(this); }
  ~frmMain() override {
    // Withdraws only its own registration, so an info window registered later is not lost when an
    // older one is deleted.
    if (gInfoForm() == this) setInfoForm(nullptr);
  }
  void Form_Load() override { ++loads; }
  void webGO(const QString& sFile, const QString& sTag) override {
    // Page and tag go into one string, such as "help.htm|help", so one comparison checks both.
    pages << sFile + QLatin1Char('|') + sTag;
  }
  QWidget* window() override { return this; }
  QStringList pages;
  int loads = 0;
};
