program strbuild;
var
  s: string;
  i: Integer;
begin
  s := '';
  for i := 1 to 100000 do
    s := s + 'x';
  WriteLn(IntToStr(Length(s)));
end.
