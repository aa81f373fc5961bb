#pragma once

// Opens the average-cost closing window (":: Fechamento Custo Médio ::") modally, for a window
// that needs a recent closing before it goes on.

class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::inventory {

void AbreExecucoesCustoMedio(db::Database &db, QWidget *parent = nullptr);

} // namespace tarvo::inventory
