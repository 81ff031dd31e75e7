-- 1.9: contracts drop the administrator and other-party columns that the
-- 1.3 and 1.4 steps moved into tables of their own. The server drops
-- columns in place, keeping the table's identity and its indexes.
DROP INDEX IF EXISTS idxContractsAdministratorName
PROCESS;
ALTER TABLE tblContracts
  DROP COLUMN AdministratorName,
  DROP COLUMN AdministratorPhone,
  DROP COLUMN AdministratorEmail,
  DROP COLUMN AdministratorFAX,
  DROP COLUMN AdministratorAddress,
  DROP COLUMN OtherCompanyName,
  DROP COLUMN OtherContactName,
  DROP COLUMN OtherEmail,
  DROP COLUMN OtherPhone,
  DROP COLUMN OtherFAX,
  DROP COLUMN OtherAddress
PROCESS;
CREATE INDEX idxContractsAdministrator ON tblContracts (AdministratorID)
PROCESS;
CREATE INDEX idxContractsCategory ON tblContracts (Category)
PROCESS;
CREATE INDEX idxPartysName ON tblPartys (PartyName)
PROCESS;
CREATE INDEX idxAdministratorsName ON tblAdministrators (AdministratorName)
PROCESS;
