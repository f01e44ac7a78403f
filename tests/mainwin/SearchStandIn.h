// The search window's place, under the type name the main window looks for.
#pragma once

#include <QLineEdit>
#include <QWidget>

class frmSearch : public QWidget {
  Q_OBJECT
 public:
  explicit frmSearch(QWidget* parent = nullptr) : QWidget(parent) {
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
  }
  QLineEdit* txtSearch;
};
