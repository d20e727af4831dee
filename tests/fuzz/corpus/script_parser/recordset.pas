program recordset;
var
  total: Double;
  names: string;
  f: Variant;
  i: Integer;
begin
  WriteLn('count ' + IntToStr(fcds.RecordCount) + ' fields ' + IntToStr(fcds.FieldCount));
  total := 0;
  names := '';
  fcds.First;
  while not fcds.Eof do
  begin
    total := total + fcds.FieldByName('price').AsFloat * fcds.FieldByName('qty').AsInteger;
    names := names + fcds.FieldByName('NAME').AsString + ';';
    fcds.Next;
  end;
  WriteLn(FormatFloat('#,##0.00', total));
  WriteLn(names);

  FCDS.first;
  WriteLn(DateToStr(fcds.FieldByName('rcvdate').AsDateTime) + ' ' + BoolToStr(fcds.FieldByName('active').AsBoolean, True)
    + ' ' + VarToStr(fcds.FieldByName('qty').Value) + ' ' + fcds['icode']);
  fcds.Last;
  WriteLn(BoolToStr(fcds.FieldByName('rcvdate').IsNull, True) + ' [' + fcds.FieldByName('qty').AsString + '] '
    + BoolToStr(VarIsNull(fcds.FieldByName('rcvdate').Value), True) + ' ' + IntToStr(fcds.RecNo));
  fcds.Prior;
  WriteLn(fcds.FieldByName('icode').AsString + ' ' + BoolToStr(fcds.Bof, True));

  if fcds.Locate('name', 'amoxicillin 250 mg', [loCaseInsensitive]) then
    WriteLn('found at ' + IntToStr(fcds.RecNo));
  if not fcds.Locate('name', 'amoxicillin 250 mg', []) then
    WriteLn('not found with letter case');
  if fcds.Locate('icode;active', ['1000003', True], []) then
    WriteLn('found ' + fcds.FieldByName('name').AsString);

  fcds.First;
  fcds.Edit;
  fcds.FieldByName('price').AsFloat := 2;
  fcds.FieldByName('qty').Value := '150';
  fcds.FieldByName('rcvdate').AsDateTime := EncodeDate(2024, 3, 31);
  fcds.Post;
  WriteLn(FloatToStr(fcds.FieldByName('price').AsFloat) + ' ' + IntToStr(fcds.FieldByName('qty').AsInteger + 1)
    + ' ' + FormatDateTime('yyyy-mm-dd', fcds.FieldByName('rcvdate').AsDateTime));

  fcds.Append;
  fcds.FieldByName('icode').AsString := '1000004';
  fcds['name'] := 'Ibuprofen 400 mg';
  fcds.FieldByName('qty').AsInteger := 10;
  fcds.Post;
  WriteLn('after append ' + IntToStr(fcds.RecordCount) + ' ' + fcds.FieldByName('name').AsString);

  fcds.First;
  fcds.Next;
  fcds.Delete;
  WriteLn('after delete ' + IntToStr(fcds.RecordCount) + ' changes ' + IntToStr(fcds.ChangeCount));

  f := fcds.FindField('nothing');
  WriteLn('missing field assigned: ' + BoolToStr(Assigned(f), True));
  for i := 0 to fcds.Fields.Count - 1 do
    names := fcds.Fields[i].FieldName;
  WriteLn('last field ' + names);
  fcds.FieldByName('nothing').AsString := 'x';
end.
