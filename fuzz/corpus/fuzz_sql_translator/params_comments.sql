UPDATE tblSettings SET DBVersion = :DBVersion; -- v
/* note */