-- One period (month) summary of a sub-stock. The code (BE year, month, last
-- day) names a month; online every unit has its own summary of a month, so the
-- key is the code and the unit. Local summaries are written with department_id 0.
CREATE TABLE IF NOT EXISTS ds_substock_summary (
  substock_summary_code varchar(8) NOT NULL,
  department_id int NOT NULL DEFAULT 0,
  budget_year varchar(4) NULL,
  peroid_year varchar(4) NULL,
  peroid_month varchar(2) NULL,
  date_summary date NULL,
  time_summary varchar(8) NULL,
  `lock` char(1) NULL,
  staff varchar(50) NULL,
  PRIMARY KEY (substock_summary_code, department_id),
  KEY ix_ds_substock_summary_period (department_id, peroid_year, peroid_month),
  KEY ix_ds_substock_summary_year_month (peroid_year, peroid_month),
  KEY ix_ds_substock_summary_date (department_id, date_summary)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
