#pragma once

namespace tarvo::testing {

// Points the program's home folder at a fresh temporary folder for this test process, and at
// another fresh one for each test.
void useTemporaryHome();

} // namespace tarvo::testing
