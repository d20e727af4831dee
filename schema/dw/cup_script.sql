-- The script library of the script centre. Tools create it in the database
-- cup_db of the data-centre server; this file names no database.
-- `sql` is a reserved word: statements that name the column write it in back-quotes.
CREATE TABLE IF NOT EXISTS cup_script (
  cup_script_id int NOT NULL AUTO_INCREMENT,
  module varchar(150) NULL,
  name varchar(250) NULL,
  `sql` longtext NULL,
  PRIMARY KEY (cup_script_id),
  KEY ix_cup_script_module (module, name)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
