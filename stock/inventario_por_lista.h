#pragma once

// The inventory by product list: the company's products with their stock per branch, the
// counted quantities typed over them, and the closing that posts inventory-closing ('F')
// movements and stamps each product with its last inventory, all in one transaction.

#include "framework/app/job_runner.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

struct FiltroInventario {
    QString setor;       // the sector's description; empty: every sector
    int classe = 0;      // 0: every class
    int fabricante = 0;  // 0: every maker
    QString situacao = QStringLiteral("A"); // 'A' active (INC_ICM 'S'), 'I' inactive, 'T' both
};

struct LinhaInventario {
    int produto = 0;
    QString descricao;
    QString unidade;
    double estoque = 0;
    QList<double> listado; // per branch of the list, as read
    QList<double> contado; // per branch, as counted (starts as listed)
    int codSet = 0;
    QString setor;
    bool setorAlterado = false;

    bool quantidadeAlterada(int filial) const { return contado[filial] != listado[filial]; }
    bool alterada() const;
    // "Estoque" after an edit: the branch quantities added, each partial sum rounded.
    void recalculaEstoque(int decimals = 3);
};

struct ListaInventario {
    QList<int> filiais; // the company's branches, ascending; column "Estoq.Fil <code>" each
    QList<LinhaInventario> linhas;
};

// The company's branches, ascending: the list's stock columns, known before any product is
// listed.
QList<int> FiliaisInventario(db::Database &db, int company);

// The company's products by description (filters as given) with one stock per branch, read
// by one product query and one branch-stock query pivoted here.
ListaInventario ListaProdutos(db::Database &db, int company, const FiltroInventario &filtro);

enum class TipoFechamento { SomenteDivergentes, ProdutosFiltrados, TodosDivergentesEIdenticos };

// The quantity the branch's movement takes, or none.
std::optional<double> QuantidadeFechamento(TipoFechamento tipo, bool zerarNaoAlterados,
                                           bool alterada, double listado, double contado);

struct ResultadoFechamento {
    int movimentos = 0;
    int produtos = 0;
};

// Closes the inventory in one transaction: the rows to visit (only the changed ones with
// "Somente divergentes"), a movement per branch as QuantidadeFechamento decides, then the
// product's sector (when not 0) and last-inventory stamp. Progress and cancel between rows
// through `control`; a failure or a cancel leaves nothing posted.
ResultadoFechamento FechaInventario(db::Database &db, int company, const ListaInventario &lista,
                                    TipoFechamento tipo, bool zerarNaoAlterados,
                                    const QString &userNickname, const QDateTime &agora,
                                    jobs::JobControl *control = nullptr);

// The closing as a job on its own connection ("Inventário"); `resultado` is filled when it
// ends well.
jobs::Job JobFechamentoInventario(db::Database &db, int company, const ListaInventario &lista,
                                  TipoFechamento tipo, bool zerarNaoAlterados,
                                  const QString &userNickname, const QDateTime &agora,
                                  ResultadoFechamento &resultado);

} // namespace tarvo::stock
