program variants;
var
  v, w: Variant;
  i: Integer;
  s: string;
  f: Double;
  b: Boolean;
  arr: array of Integer;
  fixed: array[1..3] of string;
begin
  v := 42;
  w := '8';
  WriteLn(VarToStr(v + w) + ' ' + VarToStr(w + w));
  v := Null;
  WriteLn(BoolToStr(VarIsNull(v), True) + ' [' + VarToStr(v) + '] ' + BoolToStr(VarIsNull(v + 1), True));
  WriteLn(BoolToStr(VarIsEmpty(Unassigned), True) + ' ' + BoolToStr(Assigned(nil), True));
  v := 2.5;
  i := v;
  s := v;
  WriteLn(IntToStr(i) + ' ' + s);
  s := '12';
  i := s;
  f := i;
  WriteLn(FloatToStr(f / 5));
  b := 'True';
  WriteLn(BoolToStr(b, True));
  SetLength(arr, 3);
  arr[0] := 5;
  arr[2] := arr[0] * 2;
  WriteLn(IntToStr(Length(arr)) + ' ' + IntToStr(arr[0] + arr[1] + arr[2]) + ' ' + IntToStr(High(arr)));
  fixed[1] := 'a';
  fixed[3] := 'c';
  WriteLn(fixed[1] + fixed[2] + fixed[3] + ' ' + IntToStr(Low(fixed)) + '..' + IntToStr(High(fixed)));
  i := 'abc';
end.
