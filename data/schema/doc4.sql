-- Schema of document file 4: the elements and the version structure of the documents whose
-- element file is 4.

-- Elements: label tid (for an insert, kind '10', the host element id), title tt, text ct,
-- kind tp, owning document dti.
CREATE TABLE de4 (
  id INTEGER PRIMARY KEY,
  dti INTEGER,
  tid TEXT,
  tt TEXT,
  ct TEXT,
  tp TEXT
);
CREATE INDEX de4_dti ON de4 (dti);
CREATE INDEX de4_tid ON de4 (tid);

-- Structure of each act version: place id (page order), version dvi, element eid, parent pid.
CREATE TABLE ds4 (
  id INTEGER PRIMARY KEY,
  dvi INTEGER,
  eid INTEGER,
  pid INTEGER
);
CREATE INDEX ds4_dvi ON ds4 (dvi);
CREATE INDEX ds4_eid ON ds4 (eid);
