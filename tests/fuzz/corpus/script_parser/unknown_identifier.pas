begin
  ShowMessage('start');
  ShowMessage(no_such_thing('x'));
end.
