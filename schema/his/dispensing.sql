-- Items dispensed or charged to patients. The moment of a dispensing is rxdate
-- with rxtime, or vstdate with vsttime when rxtime is null.
CREATE TABLE IF NOT EXISTS opitemrece (
  hos_guid varchar(38) NOT NULL DEFAULT '',
  hn varchar(9) NULL,
  vn varchar(13) NULL,
  an varchar(9) NULL,
  icode varchar(7) NULL,
  qty int NULL,
  income char(2) NULL,
  vstdate date NULL,
  vsttime time NULL,
  rxdate date NULL,
  rxtime time NULL,
  finance_number varchar(20) NULL,
  staff varchar(50) NULL,
  stock_department_id int NULL,
  PRIMARY KEY (hos_guid),
  KEY icode_rxdate (icode, rxdate, rxtime),
  KEY icode_vstdate (icode, vstdate, vsttime),
  KEY vstdate (vstdate),
  KEY hn (hn),
  KEY vn (vn),
  KEY an (an, finance_number)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;
