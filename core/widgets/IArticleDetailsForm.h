// What the document window's link router sets on the article details window before showing it:
// the opened-document id it came from and the article it names.
#pragma once

#include <QString>

class IArticleDetailsForm {
 public:
  virtual ~IArticleDetailsForm() = default;
  // params: label | element id | document id, the ids whole numbers.
  virtual void setArticle(qint32 openedId, const QString& params) = 0;
};
