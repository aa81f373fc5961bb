#pragma once

// Grid columns as wide as their fields' display widths.

class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::pricing {

// Each time `model` is reset, its columns take their fields' display widths (in characters),
// never narrower than the title.
void SegueLargurasCampos(QTableView *grid, db::DatasetModel *model);

} // namespace tarvo::pricing
