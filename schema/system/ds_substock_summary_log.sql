-- Who did what to a unit's period summary, and when: each computation, lock,
-- unlock and deletion of a month. The summary's own columns keep only the
-- last saver; this is the history the summary browser shows beside them.
CREATE TABLE IF NOT EXISTS ds_substock_summary_log (
  ds_substock_summary_log_id int NOT NULL,
  substock_summary_code varchar(8) NOT NULL,
  department_id int NOT NULL,
  done_at datetime NOT NULL,
  action varchar(10) NOT NULL,
  staff varchar(50) NULL,
  PRIMARY KEY (ds_substock_summary_log_id),
  KEY ix_ds_substock_summary_log_summary (substock_summary_code, department_id, done_at)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
