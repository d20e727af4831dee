-- A hospital store's products on the data-centre server; pcu = "Y" offers the
-- item to primary care units.
CREATE TABLE IF NOT EXISTS ds_mainproduct (
  icode varchar(7) NOT NULL,
  warehouse_id int NOT NULL,
  name varchar(100) NULL,
  strength varchar(100) NULL,
  units varchar(50) NULL,
  dosageform varchar(100) NULL,
  istatus char(1) NULL,
  sub_yn char(1) NULL,
  cost double NULL,
  cost_pcu double NULL,
  drugtype_code varchar(10) NULL,
  drugplan_code varchar(30) NULL,
  pcu_budget_code varchar(10) NULL,
  from_his varchar(20) NULL,
  pcu char(1) NULL,
  PRIMARY KEY (icode, warehouse_id),
  KEY ix_ds_mainproduct_store (warehouse_id, pcu),
  KEY ix_ds_mainproduct_pcu (pcu, icode),
  KEY ix_ds_mainproduct_drugplan (drugplan_code),
  KEY ix_ds_mainproduct_name (name)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
