-- Receipt kinds shared by every unit: "00" is written by the receipt of a
-- main-store issue; "02" asks the user for the source; "01" is a receipt from
-- elsewhere that names no source.
INSERT IGNORE INTO ds_substockin_type (ds_substockin_type_code, name) VALUES
  ('00', 'รับเข้าจากใบเบิก'),
  ('01', 'รับเข้าอื่นๆ'),
  ('02', 'รับเข้าจากหน่วยงานอื่น');
