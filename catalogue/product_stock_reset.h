#pragma once

// The two buttons of the product list page that act on the chosen product without opening it:
// "&Reiniciar Estoque" brings the product's stock to zero in every branch of the company with
// compensating movements and stamps the inventory, as an inventory does; "&Tabela (S/N)"
// switches the product and all its branch rows between active and inactive. Each runs as one
// transaction: a failure in any branch leaves every branch and the stamp as they were.

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::catalogue {

QString perguntaReinicioEstoque();  // "Deseja \"zerar\" o estoque deste produto em …"
QString historicoSaidaReinicio();   // "Lançamento de saída por Reinício de Estoque."
QString historicoEntradaReinicio(); // "Lançamento de entrada por Reinício de Estoque."

struct ResultadoReinicioEstoque {
    int saidas = 0;   // branches whose positive stock left
    int entradas = 0; // branches whose negative stock was made up
};

// For each branch stock row (CE_ESTOQUEFILIAL) of the company's product that is not 0, one
// physical movement through MovimentaEstoque in the product's unit: an exit ('S') of a positive
// stock, an entry ('E') of a negative one; then USUARIO_ULT_INV = the nickname and DATA_ULT_INV
// = `agora` to the minute. All in one transaction (joining the caller's when one is open).
ResultadoReinicioEstoque ReiniciaEstoqueProduto(db::Database &db, int empresa, int produto,
                                                const QString &apelido, const QDateTime &agora);

// The situation switch of "&Tabela (S/N)": GravaSituacaoProduto with the product's current
// INC_ICM and the branch rows included.
void AlternaSituacaoProduto(db::Database &db, int empresa, int produto,
                            const QString &situacaoAtual, const QString &apelido);

} // namespace tarvo::catalogue
