// Our own page-setup window for printing pages: paper, orientation, margins and the user's own
// page header and footer, kept in the page-setup store that printing reads.
#pragma once

#include <QDialog>
#include <QPageLayout>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;

class frmPageSetup : public QDialog {
  Q_OBJECT

 public:
  explicit frmPageSetup(QWidget* parent = nullptr);

  // The page layout that the store holds (A4, portrait, 19 mm margins when it holds nothing).
  static QPageLayout currentLayout();

  QComboBox* cboPaper;
  QRadioButton* optPortrait;
  QRadioButton* optLandscape;
  QDoubleSpinBox* txtMargin[4];  // left, top, right, bottom in millimetres
  QLineEdit* txtHeader;
  QLineEdit* txtFooter;

  // Writes the values into the store; false when the store could not be written.
  bool save();

 private:
  void accepted();
};
