-- Schema of document file 3: the elements and the version structure of the documents whose
-- element file is 3.

-- Elements: label tid (for an insert, kind '10', the host element id), title tt, text ct,
-- kind tp, owning document dti.
CREATE TABLE de3 (
  id INTEGER PRIMARY KEY,
  dti INTEGER,
  tid TEXT,
  tt TEXT,
  ct TEXT,
  tp TEXT
);
CREATE INDEX de3_dti ON de3 (dti);
CREATE INDEX de3_tid ON de3 (tid);

-- Structure of each act version: place id (page order), version dvi, element eid, parent pid.
CREATE TABLE ds3 (
  id INTEGER PRIMARY KEY,
  dvi INTEGER,
  eid INTEGER,
  pid INTEGER
);
CREATE INDEX ds3_dvi ON ds3 (dvi);
CREATE INDEX ds3_eid ON ds3 (eid);
