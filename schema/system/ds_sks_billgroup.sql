-- Billable items with their clearing-office bill groups and rates; rebuilt
-- whole by the billing-group export, columns in the export's order.
CREATE TABLE IF NOT EXISTS ds_sks_billgroup (
  BILLGROUP varchar(10) NULL,
  SIMBGROUP varchar(20) NULL,
  CODE varchar(7) NOT NULL,
  CSCODE varchar(20) NULL,
  DEFFINITION varchar(250) NULL,
  UNIT varchar(50) NULL,
  RATE double NULL,
  REVRATE varchar(3) NULL,
  DATEEEFFF varchar(8) NULL,
  DATEEXP varchar(8) NULL,
  PRIMARY KEY (CODE)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
