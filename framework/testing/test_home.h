#pragma once

namespace tarvo::testing {

// Points the program's home folder at a fresh temporary folder for this test process.
void useTemporaryHome();

} // namespace tarvo::testing
