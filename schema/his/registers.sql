-- Patients, population and address registers, facilities and patient rights.

CREATE TABLE IF NOT EXISTS patient (
  hn varchar(9) NOT NULL DEFAULT '',
  pname varchar(25) NULL,
  fname varchar(100) NULL,
  lname varchar(100) NULL,
  cid varchar(13) NULL,
  birthday date NULL,
  sex char(1) NULL,
  marrystatus char(1) NULL,
  nationality char(3) NULL,
  addrpart varchar(50) NULL,
  road varchar(50) NULL,
  moopart varchar(3) NULL,
  tmbpart char(2) NULL,
  amppart char(2) NULL,
  chwpart char(2) NULL,
  PRIMARY KEY (hn),
  KEY cid (cid)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

-- The unit's population register.
CREATE TABLE IF NOT EXISTS person (
  cid varchar(13) NOT NULL DEFAULT '',
  pname varchar(25) NULL,
  fname varchar(100) NULL,
  lname varchar(100) NULL,
  PRIMARY KEY (cid)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

-- Province (codetype 1), district (2) and sub-district (3) names;
-- addressid is chwpart + amppart + tmbpart.
CREATE TABLE IF NOT EXISTS thaiaddress (
  addressid varchar(6) NOT NULL DEFAULT '',
  name varchar(200) NULL,
  chwpart char(2) NULL,
  amppart char(2) NULL,
  tmbpart char(2) NULL,
  codetype char(1) NULL,
  PRIMARY KEY (addressid),
  KEY parts (chwpart, amppart, tmbpart, codetype)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

-- Health facilities by their five-digit code.
CREATE TABLE IF NOT EXISTS hospcode (
  hospcode varchar(9) NOT NULL DEFAULT '',
  hosptype varchar(100) NULL,
  name varchar(200) NULL,
  PRIMARY KEY (hospcode)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

-- Patient-right types.
CREATE TABLE IF NOT EXISTS pttype (
  pttype char(2) NOT NULL DEFAULT '',
  name varchar(150) NULL,
  PRIMARY KEY (pttype)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

-- Insurance types of the provincial scheme.
CREATE TABLE IF NOT EXISTS provis_instype (
  code varchar(3) NOT NULL DEFAULT '',
  name varchar(150) NULL,
  PRIMARY KEY (code)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;
