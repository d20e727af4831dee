program dates;
var
  d, t: TDateTime;
  y, m, dd: Integer;
  h, n, s, ms: Integer;
begin
  d := EncodeDate(2024, 2, 29);
  WriteLn(FloatToStr(d));
  WriteLn(DateToStr(d) + ' ' + FormatDateTime('yyyy-mm-dd', d) + ' ' + FormatDateTime('d mmm yy, dddd', d));
  DecodeDate(d, y, m, dd);
  WriteLn(IntToStr(y) + '/' + IntToStr(m) + '/' + IntToStr(dd));
  WriteLn(IntToStr(YearOf(d)) + ' ' + IntToStr(MonthOf(d)) + ' ' + IntToStr(DayOf(d)) + ' ' + IntToStr(DayOfWeek(d)));
  WriteLn(DateToStr(IncMonth(d, 1)) + ' ' + DateToStr(IncMonth(d, 12)) + ' ' + DateToStr(IncMonth(EncodeDate(2024, 1, 31))));
  WriteLn(DateToStr(d + 1) + ' ' + IntToStr(DaysBetween(EncodeDate(2024, 12, 31), EncodeDate(2024, 1, 1))));
  t := EncodeDate(2024, 3, 1) + EncodeTime(14, 5, 9, 0);
  WriteLn(DateTimeToStr(t) + ' | ' + FormatDateTime('hh:nn:ss', t) + ' | ' + FormatDateTime('h:mm am/pm', t));
  DecodeTime(t, h, n, s, ms);
  WriteLn(IntToStr(h) + ':' + IntToStr(n) + ':' + IntToStr(s));
  WriteLn(DateToStr(StrToDate('5/1/2025')) + ' ' + DateToStr(StrToDate('2025-01-31')) + ' ' + DateTimeToStr(StrToDateTime('31/12/2024 23:59:58')));
  WriteLn(FormatDateTime('dd/mm/yyyy', EncodeDate(1899, 12, 30)) + ' ' + FloatToStr(EncodeDate(1900, 1, 1)));
  if EncodeDate(2024, 1, 1) < EncodeDate(2024, 1, 2) then
    WriteLn('dates compare');
  WriteLn(BoolToStr(Now > EncodeDate(2020, 1, 1), True) + ' ' + BoolToStr(Date <= Now, True));
  StrToDate('31/02/2024');
end.
