-- 2.1: the history of changes. One row per changed field of a record: when,
-- who (the SID and the name shown at the time), which record, the action
-- (insert, update, delete, trim) and the field's old and new value as text.
-- The ID only grows: a record's revision is the ID of its latest row.
CREATE TABLE tblHistory (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ChangedAt DATETIME NOT NULL,
  UserSID TEXT,
  UserName TEXT,
  TableName TEXT NOT NULL,
  RecordID INTEGER NOT NULL,
  Action TEXT NOT NULL,
  FieldName TEXT,
  OldValue TEXT,
  NewValue TEXT
)
PROCESS;
CREATE INDEX idxHistoryRecord ON tblHistory (TableName, RecordID, ID)
PROCESS;
