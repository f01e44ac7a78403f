// The update server's list reply from any text: it never raises, every update it lists has an id,
// a date and a size above 0, "no updates" lists none, and the comment cut leaves a tail of the
// text.
#include "FuzzCheck.h"
#include "cUpdateList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzzText(data, size);
  const QString body = cUpdateList::withoutLeadingComment(text);
  FUZZ_CHECK(text.endsWith(body));
  for (const QString& reply : {text, body}) {
    const cUpdateList list = cUpdateList::parse(reply);
    FUZZ_CHECK(!list.none || list.entries.isEmpty());
    for (const cUpdateList::Entry& e : list.entries) {
      FUZZ_CHECK(!e.uid.isEmpty());
      FUZZ_CHECK(e.date.isValid());
      FUZZ_CHECK(e.size > 0);
    }
  }
  return 0;
}
