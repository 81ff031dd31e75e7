-- 2.0: reminders the register sends by mail. The settings of the reminder
-- run (one row), the log of what was sent (a contract's reminder point to
-- one recipient, for the termination date it counted down to), and the
-- marks users set on a contract to stop its reminders.
CREATE TABLE tblReminderSettings (
  SchedulePoints TEXT,
  ReminderAddresses TEXT,
  SmtpUrl TEXT,
  Sender TEXT,
  LastRunAt DATETIME,
  LastRunResult TEXT,
  RunLockOwner TEXT,
  RunLockUntil DATETIME
)
PROCESS;
INSERT INTO tblReminderSettings (SchedulePoints, ReminderAddresses, SmtpUrl, Sender, LastRunResult, RunLockOwner)
VALUES ('30,14,7,1', '', '', '', '', '')
PROCESS;
CREATE TABLE tblReminderLog (
  ContractID INTEGER NOT NULL,
  Recipient TEXT NOT NULL,
  ReminderPoint INTEGER NOT NULL,
  TerminationDate DATETIME NOT NULL,
  SentAt DATETIME NOT NULL,
  PRIMARY KEY (ContractID, Recipient, TerminationDate, ReminderPoint)
)
PROCESS;
CREATE TABLE tblReminderMarks (
  ContractID INTEGER PRIMARY KEY,
  TerminationDate DATETIME,
  Handled BOOLEAN DEFAULT 0,
  SnoozedUntil DATETIME,
  MarkedBy TEXT,
  MarkedAt DATETIME
)
PROCESS;
