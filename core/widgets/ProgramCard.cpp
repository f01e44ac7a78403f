// The body of the splash and About windows (see ProgramCard.h).
#include "ProgramCard.h"

#include <QLabel>

#include "CorePictures.h"
#include "FormDesign.h"

// Builds the card from top to bottom as child labels of the form, which owns them, and returns
// pointers to three of them. The issue and count labels are created empty, so their text is left
// to the caller. The closing loop sets plain text on every label already under the form; a label
// added later is not covered.
ProgramCard::Labels ProgramCard::build(QWidget* form, int bannerLeft, int textLeft, int noteLeft,
                                       const QString& nameLine) {
  auto* picIcon = FormDesign::add<QLabel>(form, "picIcon", bannerLeft, 120, 4080, 750);
  // The picture size is read back in pixels after placing: 4080 x 750 twips give 272 x 50.
  picIcon->setPixmap(CorePictures::banner(picIcon->width(), picIcon->height()));
  // The logo is a child of the banner, so its 0, 0 is the banner's corner and it is drawn over it.
  auto* image1 = FormDesign::add<QLabel>(picIcon, "Image1", 0, 0, 720, 720);
  image1->setPixmap(CorePictures::logo(image1->width()));

  const QFont plain = FormDesign::font(QStringLiteral("Georgia"), 8.25);
  const QFont bold = FormDesign::font(QStringLiteral("Georgia"), 8.25, true);
  Labels labels;
  labels.label1 = FormDesign::add<QLabel>(form, "Label1", bannerLeft, 900, 2895, 255, nameLine);
  labels.label1->setFont(bold);
  auto* description = FormDesign::add<QLabel>(
      form, "lblDescription", textLeft, 1140, 5055, 915,
      QStringLiteral("Счетоводно-правна информационна система\n\nИздател: Маровинта\n"
                     "Въпроси и поддръжка: през менюто „Помощ“"));
  description->setFont(plain);
  description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  labels.lblAct = FormDesign::add<QLabel>(form, "lblAct", textLeft, 2100, 5055, 255);
  labels.lblAct->setFont(bold);
  labels.lblDocCount = FormDesign::add<QLabel>(form, "lblDocCount", textLeft, 2340, 5055, 315);
  labels.lblDocCount->setFont(plain);
  labels.lblDocCount->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Equal y values make this a rule one pixel high, from x 12 to 383.
  FormDesign::addLine(form, "Line1(1)", 180, 3000, 5744, 3000, QColor(0x80, 0x80, 0x80));
  auto* tavor = FormDesign::add<QLabel>(
      form, "lblTavor", noteLeft, 3060, 5595, 495,
      QStringLiteral("© Маровинта. Текстовете в базата данни се подготвят и обновяват от "
                     "редакционния екип на издателя."));
  tavor->setFont(plain);
  tavor->setWordWrap(true);
  tavor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Database texts are shown as they stand, never read as markup.
  for (QLabel* l : form->findChildren<QLabel*>()) l->setTextFormat(Qt::PlainText);
  return labels;
}
