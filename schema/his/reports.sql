-- Stored reports and the staging rows printed over them. The HIS owns both
-- tables; the system reads and writes them locally and on the data-centre server.

-- One stored report: template, SQL, parameter entries ("caption^start-length^value"
-- joined by "|"), script. name is the first column: report lists read it first.
CREATE TABLE IF NOT EXISTS reporttemplate (
  name varchar(250) NOT NULL DEFAULT '',
  template longblob NULL,
  sqltext longtext NULL,
  sqlparam text NULL,
  script longtext NULL,
  script_dfm longblob NULL,
  module varchar(100) NULL,
  PRIMARY KEY (name),
  KEY ix_reporttemplate_module (module)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

-- Staging rows of a print: one set per report name and workstation (id).
-- Rows are only ever inserted and deleted, so a generated key suffices.
CREATE TABLE IF NOT EXISTS tempreport (
  tempreport_id int NOT NULL AUTO_INCREMENT,
  reportname varchar(100) NULL,
  id varchar(100) NULL,
  name varchar(400) NULL,
  name1 varchar(400) NULL,
  name2 varchar(400) NULL,
  name3 varchar(400) NULL,
  name4 varchar(400) NULL,
  name5 varchar(400) NULL,
  name6 varchar(400) NULL,
  name7 varchar(400) NULL,
  name8 varchar(400) NULL,
  name9 varchar(400) NULL,
  name10 varchar(400) NULL,
  num double NULL,
  num1 double NULL,
  num2 double NULL,
  num3 double NULL,
  num4 double NULL,
  mon1 double NULL,
  mon2 double NULL,
  mon3 double NULL,
  mon4 double NULL,
  mon5 double NULL,
  date1 date NULL,
  PRIMARY KEY (tempreport_id),
  KEY ix_tempreport_report (reportname, id)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;
