-- Pactora register, schema version 1.0: the starting point of every register.
-- Contracts still carry their administrator and their other party inline;
-- the upgrade steps move them into tables of their own.
CREATE TABLE tblSettings (
  DBVersion DOUBLE,
  DefContractLifeDays INTEGER,
  DefReminderState BOOLEAN,
  DefReminderTimeDays INTEGER,
  DefAdminName TEXT,
  DefAdminEmail TEXT,
  DefAdminPhone TEXT,
  DefAdminFAX TEXT,
  DefAdminAddress TEXT,
  EmailReminderSubject TEXT,
  EmailReminderTemplate TEXT
)
PROCESS;
INSERT INTO tblSettings (DBVersion, DefContractLifeDays, DefReminderState, DefReminderTimeDays,
  DefAdminName, DefAdminEmail, DefAdminPhone, DefAdminFAX, DefAdminAddress,
  EmailReminderSubject, EmailReminderTemplate)
VALUES (1.0, 365, 1, 30, '', '', '', '', '',
  'Contract review due: <ContractName>',
  'The contract <ContractName> (serial number <SerialNumber>) terminates on <TeminationDate>.' || char(13, 10) || char(13, 10) ||
  'Please review it before that date.')
PROCESS;
CREATE TABLE tblContracts (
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
  AdministratorName TEXT,
  AdministratorPhone TEXT,
  AdministratorEmail TEXT,
  AdministratorFAX TEXT,
  AdministratorAddress TEXT,
  OtherCompanyName TEXT,
  OtherContactName TEXT,
  OtherEmail TEXT,
  OtherPhone TEXT,
  OtherFAX TEXT,
  OtherAddress TEXT
)
PROCESS;
