// The fake controls' meta-objects are generated from layout_fixture.h.
#include "layout/tests/layout_fixture.h"
