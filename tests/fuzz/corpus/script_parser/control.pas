program control;
var
  i, j, n: Integer;
  s: string;

function Grade(score: Integer): string;
begin
  case score of
    90..100: Result := 'A';
    80..89: Result := 'B';
    70, 71, 72..79: Result := 'C';
  else
    Result := 'F';
  end;
end;

function Kind(name: string): string;
begin
  case LowerCase(name) of
    'apple', 'banana': Result := 'fruit';
    'carrot': Result := 'vegetable';
  else
    begin
      Result := 'unknown';
    end;
  end;
end;

begin
  WriteLn(Grade(95) + Grade(85) + Grade(71) + Grade(10));
  WriteLn(Kind('Apple') + ' ' + Kind('carrot') + ' ' + Kind('stone'));

  s := '';
  for i := 1 to 10 do
  begin
    if i mod 2 = 0 then
      Continue;
    if i > 7 then
      Break;
    s := s + IntToStr(i);
  end;
  WriteLn('for: ' + s);

  s := '';
  for i := 3 downto 1 do
    s := s + IntToStr(i);
  WriteLn('downto: ' + s);

  s := '';
  for i := 5 to 1 do
    s := s + 'never';
  WriteLn('empty for: "' + s + '"');

  n := 0;
  while True do
  begin
    Inc(n);
    if n = 3 then
      Continue;
    if n >= 5 then
      Break;
  end;
  WriteLn('while: ' + IntToStr(n));

  n := 10;
  repeat
    Dec(n, 3);
  until n < 0;
  WriteLn('repeat: ' + IntToStr(n));

  s := '';
  for i := 1 to 3 do
    for j := 1 to 3 do
    begin
      if j = 2 then
        Break;
      s := s + IntToStr(i) + IntToStr(j) + ' ';
    end;
  WriteLn('nested: ' + Trim(s));

  if (n < 0) and not (n = 0) then
    WriteLn('if: negative')
  else
    WriteLn('if: other');
end.
