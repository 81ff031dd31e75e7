-- 1.6: templates are updated by name; the variable renaming of this step relies on it.
CREATE INDEX idxEmailTemplatesName ON tblEmailTemplates (Name)
PROCESS;
