-- The receiver category that sends goods back to a main store; the issue
-- windows show the store field when this name is chosen.
INSERT IGNORE INTO ds_paysubto (ds_paysubto_code, department_id, name) VALUES
  ('01', 0, 'คืนคลังใหญ่');
