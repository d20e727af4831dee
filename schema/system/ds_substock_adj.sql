-- Adjustments of a unit's sub-stock booked against a month summary.
CREATE TABLE IF NOT EXISTS ds_substock_adj (
  ds_substock_adj_id int NOT NULL,
  mainstock_summary_code varchar(8) NULL,
  department_id int NULL,
  icode varchar(7) NULL,
  ds_substockin_detail_id int NULL,
  qty_adj int NULL,
  adj_price double NULL,
  staff varchar(50) NULL,
  PRIMARY KEY (ds_substock_adj_id),
  KEY ix_ds_substock_adj_summary (mainstock_summary_code, department_id)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
