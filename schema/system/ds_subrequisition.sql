-- A unit's requisition to a hospital store. accept_yn, accept_date and
-- accept_staff are written by the hospital side.
CREATE TABLE IF NOT EXISTS ds_subrequisition (
  ds_subrequisition_id int NOT NULL,
  ds_doc_no varchar(100) NULL,
  ds_subrequisition_date date NULL,
  ds_use_date date NULL,
  warehouse_id int NULL,
  department_id int NULL,
  staff varchar(50) NULL,
  approve_yn char(1) NULL,
  staff_approve varchar(50) NULL,
  accept_yn char(1) NULL,
  accept_date date NULL,
  accept_staff varchar(50) NULL,
  PRIMARY KEY (ds_subrequisition_id),
  KEY ix_ds_subrequisition_department (department_id, ds_subrequisition_date),
  KEY ix_ds_subrequisition_store (warehouse_id)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
