#pragma once

namespace tarvo::collection {

// Registers the collection route windows the collection menu opens, by class name.
void registerRomaCobWindows();

} // namespace tarvo::collection
