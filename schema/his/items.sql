-- The HIS item lists (the columns the system reads and writes), with the
-- registers and code lists of the clearing-office export and the drug usages.

-- The searchable list of every drug and supply; icode is the item key of every stock table.
CREATE TABLE IF NOT EXISTS s_drugitems (
  icode varchar(7) NOT NULL DEFAULT '',
  name varchar(100) NULL,
  strength varchar(100) NULL,
  units varchar(50) NULL,
  dosageform varchar(100) NULL,
  istatus char(1) NULL,
  cost double NULL,
  income char(2) NULL,
  PRIMARY KEY (icode),
  KEY name (name),
  KEY income (income)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS drugitems (
  icode varchar(7) NOT NULL DEFAULT '',
  name varchar(100) NULL,
  strength varchar(100) NULL,
  units varchar(50) NULL,
  dosageform varchar(100) NULL,
  istatus char(1) NULL,
  unitcost double NULL,
  ipd_price double NULL,
  income char(2) NULL,
  generic_name varchar(150) NULL,
  hintcode_eng varchar(150) NULL,
  drugusage varchar(7) NULL,
  did varchar(30) NULL,
  sks_product_category_id int NULL,
  sks_dfs_code varchar(20) NULL,
  drugaccount varchar(10) NULL,
  lastupdatestdprice date NULL,
  PRIMARY KEY (icode),
  KEY name (name),
  KEY did (did)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS nondrugitems (
  icode varchar(7) NOT NULL DEFAULT '',
  name varchar(100) NULL,
  strength varchar(100) NULL,
  units varchar(50) NULL,
  unit varchar(50) NULL,
  dosageform varchar(100) NULL,
  istatus char(1) NULL,
  unitcost double NULL,
  ipd_price double NULL,
  income char(2) NULL,
  billcode varchar(20) NULL,
  organ_code varchar(20) NULL,
  PRIMARY KEY (icode),
  KEY name (name)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

-- Income (billing) groups of items, with the clearing office's group and outline.
CREATE TABLE IF NOT EXISTS income (
  income char(2) NOT NULL DEFAULT '',
  name varchar(150) NULL,
  std_group varchar(10) NULL,
  outline varchar(20) NULL,
  PRIMARY KEY (income)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

-- Registered drug products by their standard code (drugitems.did).
CREATE TABLE IF NOT EXISTS drugitems_register (
  std_code varchar(30) NOT NULL DEFAULT '',
  tradename varchar(200) NULL,
  comp varchar(200) NULL,
  manufacturer varchar(200) NULL,
  PRIMARY KEY (std_code)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

-- The drug catalogue as sent to the clearing office.
CREATE TABLE IF NOT EXISTS drugcatalog (
  hospdrugcode varchar(7) NOT NULL DEFAULT '',
  productcat int NULL,
  genericname varchar(150) NULL,
  tradename varchar(200) NULL,
  dfscode varchar(20) NULL,
  dosageform varchar(100) NULL,
  strength varchar(100) NULL,
  content varchar(50) NULL,
  unitprice double NULL,
  ised varchar(2) NULL,
  ndc24 varchar(30) NULL,
  dateeffective date NULL,
  PRIMARY KEY (hospdrugcode)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS sks_product_category (
  sks_product_category_id int NOT NULL,
  sks_product_category_name varchar(200) NULL,
  PRIMARY KEY (sks_product_category_id)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

-- Drug usage codes (drugitems.drugusage) with their instruction lines.
CREATE TABLE IF NOT EXISTS drugusage (
  drugusage varchar(7) NOT NULL DEFAULT '',
  code varchar(50) NULL,
  name1 varchar(100) NULL,
  name2 varchar(100) NULL,
  name3 varchar(100) NULL,
  PRIMARY KEY (drugusage)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;
