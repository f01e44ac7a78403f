// The transaction of the user database, shared by all its users: a second Begin while started is
// ignored rather than nested. It reports honestly whether BEGIN and COMMIT took effect.
#pragma once

class cDB;

class cSTransaction {
 public:
  cDB* DBObj = nullptr;  // not owned

  bool isStarted() const { return m_isStarted; }
  // Each answers true only when its statement ran and succeeded.
  bool Rollback();
  bool Commit();
  // True when started (also when it already was); false when BEGIN did not succeed, as on a
  // closed or read-only database.
  bool Begin();

 private:
  friend class cDB;
  bool m_isStarted = false;
};
