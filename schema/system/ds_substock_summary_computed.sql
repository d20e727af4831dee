-- When each online period summary of a unit was last computed. An issue
-- entered after that moment is not inside the summary's balances, even when
-- it is dated within the summary's month: the issue window's limit subtracts
-- such issues from the summary balance of their lot.
CREATE TABLE IF NOT EXISTS ds_substock_summary_computed (
  substock_summary_code varchar(8) NOT NULL,
  department_id int NOT NULL,
  computed_at datetime NOT NULL,
  PRIMARY KEY (substock_summary_code, department_id)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
