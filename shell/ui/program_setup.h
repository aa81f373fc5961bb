#pragma once

// What the program sets on the application before its first window: its name, Qt's own texts
// in Brazilian Portuguese, and no display name, so that each window's title is its own
// caption with nothing appended.

namespace tarvo::shell {

void configuraAplicacao();

} // namespace tarvo::shell
