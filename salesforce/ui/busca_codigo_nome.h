#pragma once

// A lookup of "code - name" items found by typing its code or any part of its name: one box
// stands for the pair of linked code and name boxes, both of which chose the same value.

class QComboBox;

namespace tarvo::salesforce {

// Makes `c` searchable; a typed text matching no item leaves the choice empty (item 0).
void BuscaPorCodigoOuNome(QComboBox *c);

} // namespace tarvo::salesforce
