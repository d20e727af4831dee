-- Tables of the structure upgrade. hosxp_ddl_table lists the tables that
-- belong to a program; the three definition tables hold a loaded definition
-- package (the upgrade drops and recreates them from each package).

CREATE TABLE IF NOT EXISTS hosxp_ddl_table (
  table_name varchar(150) NOT NULL DEFAULT '',
  program_name varchar(100) NULL,
  PRIMARY KEY (table_name),
  KEY table_name (table_name)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS ddl_table (
  table_name varchar(150) NOT NULL
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS ddl_field (
  table_name varchar(150) NOT NULL DEFAULT '',
  field_name varchar(150) NOT NULL DEFAULT '',
  field_type_mysql varchar(100) NULL,
  field_type_postgresql varchar(100) NULL,
  field_type_mssql varchar(100) NULL,
  field_type_interbase varchar(100) NULL,
  field_width int(11) NULL,
  field_null varchar(10) NULL,
  field_number int(11) NULL,
  field_primary char(1) NULL,
  field_type_oracle varchar(150) NULL,
  field_type_native varchar(100) NULL,
  field_precision int(11) NULL,
  field_precision_text varchar(100) NULL,
  PRIMARY KEY (table_name, field_name),
  KEY field_name (field_name),
  KEY table_name (table_name)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS ddl_index (
  table_name varchar(150) NOT NULL DEFAULT '',
  index_name varchar(150) NOT NULL DEFAULT '',
  field_number int(11) NULL,
  field_name varchar(150) NOT NULL DEFAULT '',
  index_unique char(1) NULL,
  index_seq int(11) NULL,
  PRIMARY KEY (table_name, index_name, field_name),
  KEY index_name (index_name),
  KEY table_name (table_name)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;
