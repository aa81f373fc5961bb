#pragma once

namespace tarvo::barcode {

// Registers the bar-code windows by class name.
void registerBarcodeWindows();

} // namespace tarvo::barcode
