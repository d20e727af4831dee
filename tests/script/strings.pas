program strings;
var
  s: string;
  c: Char;
  y, m, d: Integer;
begin
  s := '  Hello World  ';
  WriteLn('[' + Trim(s) + '][' + TrimLeft(s) + '][' + TrimRight(s) + ']');
  s := Trim(s);
  WriteLn(IntToStr(Length(s)) + ' ' + IntToStr(Pos('World', s)) + ' ' + IntToStr(Pos('xyz', s)));
  WriteLn(Copy(s, 7, 5) + '|' + Copy(s, 7, 100) + '|' + Copy(s, 0, 2) + '|' + Copy(s, 50, 2) + '|');
  WriteLn(UpperCase(s) + ' ' + LowerCase(s));
  WriteLn(StringReplace('a-b-c', '-', '+', []));
  WriteLn(StringReplace('a-b-c', '-', '+', [rfReplaceAll]));
  WriteLn(StringReplace('Cat cat CAT', 'cat', 'dog', [rfReplaceAll, rfIgnoreCase]));
  WriteLn(QuotedStr('it''s'));
  WriteLn(Chr(65) + Chr(3585) + ' ' + IntToStr(Ord('A')) + ' ' + IntToStr(Ord('ก')));
  c := s[1];
  s[1] := 'J';
  WriteLn(c + ' ' + s);
  s := 'abcdef';
  Delete(s, 2, 3);
  Insert('XY', s, 2);
  WriteLn(s);
  s := s + s;
  WriteLn(s);
  WriteLn(IntToStr(StrToInt(' 42 ') + StrToIntDef('x', -1)) + ' ' + FloatToStr(StrToFloat('2.5')));
  WriteLn(Format('%s has %d items at %.2f each (%5d|%-5s|)', ['cart', 3, 9.995, 42, 'ab']));
  WriteLn(FormatFloat(',0.00', 1234567.891) + ' ' + FormatFloat('#,##0.00', 0.5) + ' ' + FormatFloat('0.00', -2.675));
  WriteLn(FormatFloat('0', 2.5) + ' ' + FormatFloat('#.##', 0) + ' ' + FormatFloat('000', 7) + ' ' + FormatFloat('0.0#', 1.5));
  WriteLn(FormatFloat(',0.00;(,0.00);zero', -1500) + ' ' + FormatFloat(',0.00;(,0.00);zero', 0) + ' ' + FormatFloat('"฿"#,##0', 1000));
  WriteLn(IntToStr(Round(2.5)) + IntToStr(Round(3.5)) + IntToStr(Round(-2.5)) + ' ' + IntToStr(Trunc(-2.7)) + ' ' + FloatToStr(Int(2.7)) + ' ' + FloatToStr(Frac(2.75)));
  WriteLn(FloatToStr(Sqrt(16)) + ' ' + FloatToStr(Power(2, 10)) + ' ' + IntToStr(Max(3, 7)) + ' ' + FloatToStr(Min(1.5, 2)) + ' ' + IntToStr(Abs(-5)));
  WriteLn('ภาษาไทย ' + IntToStr(Length('ภาษาไทย')));
  WriteLn('line1'#13#10'line2');
end.
