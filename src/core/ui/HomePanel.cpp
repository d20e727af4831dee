#include "core/ui/HomePanel.h"
