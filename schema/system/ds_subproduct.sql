-- The products of a sub-stock: copied from the HIS item list, with re-order
-- levels; online one row per item and unit department, with groups, budget
-- codes, pack sizes and the unit's own HIS code of the item (pcu_icode).
-- Every writer sets department_id: the key column has no usable default once
-- the structure upgrade has rebuilt the key.
CREATE TABLE IF NOT EXISTS ds_subproduct (
  icode varchar(7) NOT NULL,
  department_id int NOT NULL DEFAULT 0,
  name varchar(100) NULL,
  strength varchar(100) NULL,
  units varchar(50) NULL,
  dosageform varchar(100) NULL,
  istatus char(1) NULL,
  cost double NULL,
  item_min int NULL,
  item_max int NULL,
  from_his varchar(20) NULL,
  sub_yn char(1) NULL,
  unit_sub varchar(50) NULL,
  follow_adj char(1) NULL,
  pcu_budget_code varchar(10) NULL,
  sub_drugtype_code varchar(2) NULL,
  pcu_icode varchar(7) NULL,
  pcu_icode_match char(1) NULL,
  main_icode varchar(7) NULL,
  pack_name varchar(50) NULL,
  packqty int NULL,
  pack_ratio int NULL,
  qty_per_pack int NULL,
  PRIMARY KEY (icode, department_id),
  KEY ix_ds_subproduct_department (department_id, icode),
  KEY ix_ds_subproduct_name (name),
  KEY ix_ds_subproduct_pcu_icode (pcu_icode),
  KEY ix_ds_subproduct_main_icode (main_icode)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
