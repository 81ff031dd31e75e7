-- 1.9: contracts drop the administrator and other-party columns that the
-- 1.3 and 1.4 steps moved into tables of their own. The table is rebuilt in
-- one pass instead of dropping eleven columns one by one.
CREATE TABLE tblContracts_19 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  Active BOOLEAN DEFAULT 1,
  Serial TEXT,
  QTY INTEGER DEFAULT 0,
  Notes TEXT,
  CommencementDate DATETIME,
  TerminationDate DATETIME,
  ReviewReminder BOOLEAN DEFAULT 0,
  ReminderDaysBefore INTEGER DEFAULT 0,
  Category TEXT,
  AdministratorID INTEGER
)
PROCESS;
INSERT INTO tblContracts_19 (ID, Name, Active, Serial, QTY, Notes, CommencementDate, TerminationDate,
  ReviewReminder, ReminderDaysBefore, Category, AdministratorID)
SELECT ID, Name, Active, Serial, QTY, Notes, CommencementDate, TerminationDate,
  ReviewReminder, ReminderDaysBefore, Category, AdministratorID
FROM tblContracts
PROCESS;
DROP TABLE tblContracts
PROCESS;
ALTER TABLE tblContracts_19 RENAME TO tblContracts
PROCESS;
CREATE INDEX idxContractsAdministrator ON tblContracts (AdministratorID)
PROCESS;
CREATE INDEX idxContractsCategory ON tblContracts (Category)
PROCESS;
CREATE INDEX idxPartysName ON tblPartys (PartyName)
PROCESS;
CREATE INDEX idxAdministratorsName ON tblAdministrators (AdministratorName)
PROCESS;
