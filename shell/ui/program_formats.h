#pragma once

// The program's own regional formats: dates, numbers and money in Brazilian Portuguese, whatever
// locale the system starts it under.

namespace tarvo::shell {

// Makes pt_BR the formats of everything the program shows, then checks the short date as the
// start always did; false (after the message) when the program must end.
bool useBrazilianFormats();

} // namespace tarvo::shell
