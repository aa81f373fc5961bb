#pragma once

namespace tarvo::sales {

// Registers the area's tables: the sales parameters, the sales orders with their items and
// companions (taxes, boxes, lots, instalments, delivery address, bonus links) and the cash desks.
void registerSalesSchema();

} // namespace tarvo::sales
