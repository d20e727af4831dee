-- The HIS's stores, sub-stocks and suppliers. On the data-centre server a
-- sub-stock's oldcode is the hospital code of the unit that owns it.

CREATE TABLE IF NOT EXISTS stock_warehouse (
  warehouse_id int NOT NULL,
  warehouse_name varchar(150) NULL,
  PRIMARY KEY (warehouse_id)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS stock_department (
  department_id int NOT NULL,
  department_name varchar(200) NULL,
  status_active char(1) NULL,
  oldcode varchar(20) NULL,
  PRIMARY KEY (department_id),
  KEY oldcode (oldcode),
  KEY department_name (department_name)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS stock_supplier (
  supplier_id int NOT NULL,
  supplier_name varchar(150) NULL,
  supplier_phone varchar(100) NULL,
  supplier_address1 varchar(250) NULL,
  PRIMARY KEY (supplier_id),
  KEY supplier_name (supplier_name)
) ENGINE=MyISAM DEFAULT CHARSET=tis620;
