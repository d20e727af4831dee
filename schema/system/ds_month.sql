-- Thai month names by two-digit month code, joined to a summary's peroid_month.
CREATE TABLE IF NOT EXISTS ds_month (
  month_code varchar(2) NOT NULL,
  name varchar(50) NULL,
  PRIMARY KEY (month_code)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
