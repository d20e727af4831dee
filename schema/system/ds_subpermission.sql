-- Which login may issue from which sub-stock.
CREATE TABLE IF NOT EXISTS ds_subpermission (
  loginname varchar(35) NOT NULL,
  department_id int NOT NULL,
  PRIMARY KEY (loginname, department_id)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
