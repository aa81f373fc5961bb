#pragma once

namespace tarvo::collection {

// Registers the collection registers, the escritural collection centre and the boleto, capture
// and portfolio windows by class name, and gives the receivables windows their boleto actions.
void registerCollectionWindows();

// The boleto actions of the titles and settlement windows (second copy, issue, collection
// details, the boleto's cancellation); part of registerCollectionWindows.
void instalaBoletoNosTitulos();

} // namespace tarvo::collection
