-- Schema of document file 5: the elements and the version structure of the documents whose
-- element file is 5.

-- Elements: label tid (for an insert, kind '10', the host element id), title tt, text ct,
-- kind tp, owning document dti.
CREATE TABLE de5 (
  id INTEGER PRIMARY KEY,
  dti INTEGER,
  tid TEXT,
  tt TEXT,
  ct TEXT,
  tp TEXT
);
CREATE INDEX de5_dti ON de5 (dti);
CREATE INDEX de5_tid ON de5 (tid);

-- Structure of each act version: place id (page order), version dvi, element eid, parent pid.
CREATE TABLE ds5 (
  id INTEGER PRIMARY KEY,
  dvi INTEGER,
  eid INTEGER,
  pid INTEGER
);
CREATE INDEX ds5_dvi ON ds5 (dvi);
CREATE INDEX ds5_eid ON ds5 (eid);
