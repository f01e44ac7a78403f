// What the info window uses of the deadline reminder shown at start: its modal showing and
// whether the user left it for the calendar. The reminder window implements it.
#pragma once

class IReminderForm {
 public:
  virtual ~IReminderForm() = default;
  // Shows the reminder modal; true when the user asked for the calendar.
  virtual bool showReminder() = 0;
};
