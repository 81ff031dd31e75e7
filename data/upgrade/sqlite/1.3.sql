-- 1.3: administrators get a table of their own; contracts point at them.
CREATE TABLE tblAdministrators (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  AdministratorName TEXT,
  AdministratorAddress TEXT,
  AdministratorPhone TEXT,
  AdministratorMobilePhone TEXT,
  AdministratorFAX TEXT,
  AdministratorEmail TEXT,
  AdministratorNotes TEXT
)
PROCESS;
ALTER TABLE tblContracts ADD COLUMN AdministratorID INTEGER
PROCESS;
-- The migration looks contracts up by their stored administrator name.
CREATE INDEX idxContractsAdministratorName ON tblContracts (AdministratorName)
PROCESS;
