-- The clearing office's pre-authorisation reply per admission.
CREATE TABLE IF NOT EXISTS ds_sks_ppa (
  an varchar(9) NOT NULL,
  ppa_code varchar(50) NULL,
  ppa_datetime datetime NULL,
  PRIMARY KEY (an)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
