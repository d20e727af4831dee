-- Inpatient admissions with their diagnoses, operations, doctors and bills,
-- as the inpatient claim export reads them.

CREATE TABLE IF NOT EXISTS ipt (
  an varchar(9) NOT NULL DEFAULT '',
  hn varchar(9) NULL,
  regdate date NULL,
  regtime time NULL,
  dchdate date NULL,
  dchtime time NULL,
  ward char(4) NULL,
  bw double NULL,
  PRIMARY KEY (an),
  KEY hn (hn)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

-- Length of stay (admdate, days) per admission.
CREATE TABLE IF NOT EXISTS an_stat (
  an varchar(9) NOT NULL DEFAULT '',
  hn varchar(9) NULL,
  admdate int NULL,
  PRIMARY KEY (an)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS iptdiag (
  an varchar(9) NOT NULL DEFAULT '',
  icd10 varchar(9) NOT NULL DEFAULT '',
  diagtype char(1) NULL,
  doctor varchar(7) NULL,
  entry_datetime datetime NULL,
  PRIMARY KEY (an, icd10)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS iptoprt (
  an varchar(9) NOT NULL DEFAULT '',
  icd9 varchar(9) NOT NULL DEFAULT '',
  doctor varchar(7) NULL,
  opdate date NULL,
  optime time NULL,
  enddate date NULL,
  endtime time NULL,
  PRIMARY KEY (an, icd9)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS doctor (
  code varchar(7) NOT NULL DEFAULT '',
  name varchar(100) NULL,
  licenseno varchar(20) NULL,
  PRIMARY KEY (code)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

-- Bills; for an admission vn holds the AN.
CREATE TABLE IF NOT EXISTS rcpt_debt (
  debt_id int NOT NULL,
  debt_doc_id varchar(20) NULL,
  vn varchar(13) NULL,
  finance_number varchar(20) NULL,
  debt_date date NULL,
  debt_time time NULL,
  total_amount double NULL,
  discount double NULL,
  PRIMARY KEY (debt_id),
  KEY vn (vn, finance_number)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS rcpt_debt_cancel (
  debt_id int NOT NULL,
  cancel_date date NULL,
  PRIMARY KEY (debt_id)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;
