-- Tables of the data-centre database that only the data centre has.

-- The units whose databases the data centre holds: each hospcode is also the
-- name of that unit's database on the server.
CREATE TABLE IF NOT EXISTS dw_emr_cup (
  hospcode varchar(9) NOT NULL,
  PRIMARY KEY (hospcode)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

-- Stored SQL statements of the data centre's SQL tool. `sql` is a reserved
-- word: statements that name the column write it in back-quotes.
CREATE TABLE IF NOT EXISTS sql_center (
  sql_center_id int NOT NULL AUTO_INCREMENT,
  module varchar(150) NULL,
  name varchar(250) NULL,
  `sql` longtext NULL,
  PRIMARY KEY (sql_center_id),
  KEY ix_sql_center_module (module)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

-- Settings the data centre keeps per unit (department), one row per name:
-- amc_target_months, the months of consumption a requisition's
-- consumption-based suggestion aims to cover (2 when absent).
CREATE TABLE IF NOT EXISTS dw_department_setting (
  department_id int NOT NULL,
  name varchar(50) NOT NULL,
  value varchar(100) NULL,
  PRIMARY KEY (department_id, name)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
