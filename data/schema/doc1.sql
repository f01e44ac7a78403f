-- Schema of document file 1: the elements and the version structure of the documents whose
-- element file is 1.

-- Elements: label tid (for an insert, kind '10', the host element id), title tt, text ct,
-- kind tp, owning document dti.
CREATE TABLE de1 (
  id INTEGER PRIMARY KEY,
  dti INTEGER,
  tid TEXT,
  tt TEXT,
  ct TEXT,
  tp TEXT
);
CREATE INDEX de1_dti ON de1 (dti);
CREATE INDEX de1_tid ON de1 (tid);

-- Structure of each act version: place id (page order), version dvi, element eid, parent pid.
CREATE TABLE ds1 (
  id INTEGER PRIMARY KEY,
  dvi INTEGER,
  eid INTEGER,
  pid INTEGER
);
CREATE INDEX ds1_dvi ON ds1 (dvi);
CREATE INDEX ds1_eid ON ds1 (eid);
