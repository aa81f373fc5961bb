#pragma once

// Registers the tax books area's windows by class name, so that the menu opens them.

namespace tarvo::taxbooks {

void registerTaxbooksWindows();

} // namespace tarvo::taxbooks
