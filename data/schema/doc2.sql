-- Schema of document file 2: the elements and the version structure of the documents whose
-- element file is 2.

-- Elements: label tid (for an insert, kind '10', the host element id), title tt, text ct,
-- kind tp, owning document dti.
CREATE TABLE de2 (
  id INTEGER PRIMARY KEY,
  dti INTEGER,
  tid TEXT,
  tt TEXT,
  ct TEXT,
  tp TEXT
);
CREATE INDEX de2_dti ON de2 (dti);
CREATE INDEX de2_tid ON de2 (tid);

-- Structure of each act version: place id (page order), version dvi, element eid, parent pid.
CREATE TABLE ds2 (
  id INTEGER PRIMARY KEY,
  dvi INTEGER,
  eid INTEGER,
  pid INTEGER
);
CREATE INDEX ds2_dvi ON ds2 (dvi);
CREATE INDEX ds2_eid ON ds2 (eid);
