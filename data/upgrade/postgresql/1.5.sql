-- 1.5: a template is addressed to the administrator, the local or the other party.
ALTER TABLE tblEmailTemplates ADD COLUMN MailToParty INTEGER DEFAULT 0
PROCESS;
