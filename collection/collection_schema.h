#pragma once

namespace tarvo::collection {

// Registers the area's tables: collection banks and wallets.
void registerCollectionSchema();

} // namespace tarvo::collection
