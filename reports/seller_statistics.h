#pragma once

// Sales statistics per seller ("Estatistica de vendas"): for each seller the quantities,
// values and positivation (distinct customers served) of the period's sales, by product class
// and inside each class by customer activity or by product, with the seller's share of his
// own order total and of the company's sales. Every read keeps to the current company, and a
// seller's positivation counts his own customers.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

enum class OrdenacaoEstatistica { PorAtividade, PorProduto };

struct ParametrosEstatisticaVendas {
    int COD_EMP = 0;
    std::optional<int> COD_VEND;   // "Selec. Vendedor"
    std::optional<int> COD_CLASSE; // "Selec. classe"
    int TIPO_MOVTO = 0;            // 0: every movement type
    QDate dtIni;
    QDate dtFim;
    OrdenacaoEstatistica ordem = OrdenacaoEstatistica::PorAtividade;
};

struct VendedorEstatistica {
    int clientesAtivos = 0;    // the seller's active customers
    double totalPedidos = 0;   // his orders' value in the period
    int positivacao = 0;       // distinct customers of his rows under the filters
};

struct DadosEstatisticaVendas {
    double totalEmpresa = 0;
    // COD_VEND, NOME, CLASSE, DESCR, QTC, QTD, VR: by seller, class, value descending.
    db::RowSet linhas;
    QHash<int, VendedorEstatistica> vendedores;
};

// Nothing when the company sold nothing in the period ("Não há dados a serem impressos!").
std::optional<DadosEstatisticaVendas> ConsultaEstatisticaVendas(db::Database &db,
                                                               const ParametrosEstatisticaVendas &p);

struct CabecalhoEstatistica {
    QString empresa; // the company's trade name
    QDate dtIni;
    QDate dtFim;
    bool vendedorSelecionado = false;
};

report::Document DesenhaEstatisticaVendas(OrdenacaoEstatistica ordem,
                                          const DadosEstatisticaVendas &dados,
                                          const CabecalhoEstatistica &cab);

} // namespace tarvo::reports
