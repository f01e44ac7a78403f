// A transaction over the six files of the document database, all or nothing: the database runs
// it on one connection to which the other five files are attached.
#pragma once

class cDBMul;

class cTransaction {
 public:
  cDBMul* DBObj = nullptr;  // not owned

  bool isStarted() const { return m_isStarted; }
  // Each answers true only when its statement ran and succeeded.
  bool Rollback();
  bool Commit();
  // True when started (also when it already was); false when BEGIN did not succeed.
  bool Begin();

 private:
  friend class cDBMul;
  bool m_isStarted = false;
};
