-- Budget kinds of primary care unit items.
CREATE TABLE IF NOT EXISTS ds_pcu_budget (
  pcu_budget_code varchar(10) NOT NULL,
  name varchar(200) NULL,
  PRIMARY KEY (pcu_budget_code)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
