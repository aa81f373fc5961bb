#pragma once

namespace tarvo::collection {

// Registers the collection registers and the escritural collection centre by class name.
void registerCollectionWindows();

} // namespace tarvo::collection
