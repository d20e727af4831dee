#pragma once

namespace orvane {

class DataSource;
class Workspace;

// The data-centre source of the sign-in, for a window factory; nullptr, after
// telling the user that the unit is not connected, when the online session
// was never set up.
DataSource* dataCentreOrTell(Workspace& ws);

}  // namespace orvane
