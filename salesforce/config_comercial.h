#pragma once

// The sales force's commercial settings: what goes together for a distribution channel
// (VD_CANAL_TIPOMOVTO_FORMAPAGTO_FRETE, shared by every company), the payment conditions a
// customer or a distribution centre's product may take within a validity
// (VD_PRODUTO_CONDPAGTO), the branches that suggest payment terms by product class
// (AFVC_CONFIG_FILIAL) and which price deviations of each price list move the seller's
// allowance (AFVC_CONFIG_VERBA_LISTA). The last three are the current company's rows.
//
// A save checks the user's right first, then checks and writes in one transaction; a refusal
// comes back with the column to focus, to be shown after the transaction.

#include "framework/db/dataset.h"
#include "salesforce/cadastro_comercial.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// ---- Channels

struct ConfigCanal {
    QString COD_CANAL;
    QString COD_FORMA_PAGTO_INTEGRACAO;
    QString TIPO_FRETE; // "CIF" or "RET"
    QString COD_TIPOMOVTO_INTEGRACAO;
    QString TIPO_VEND; // "B" counter, "R" field representative
    bool operator==(const ConfigCanal &) const = default;
};

std::optional<RecusaComercial> ValidaConfigCanal(const ConfigCanal &c);
// A new row when `original` is empty, else the row `original` names takes the new values.
std::optional<RecusaComercial> GravaConfigCanal(db::Database &db, const ConfigCanal &c,
                                                const std::optional<ConfigCanal> &original);
void ExcluiConfigCanal(db::Database &db, const ConfigCanal &c);
// Options 1 channel, 2 payment form, 3 movement type, 4 freight, 5 seller type.
void PesquisaConfigCanal(db::Dataset &lista, const PesquisaComercial &p);

// ---- Customers and distribution centres

inline constexpr int kVinculoCliente = 0;
inline constexpr int kVinculoCentroProduto = 1;

struct ConfigCliente {
    int TIPO_VINCULO = kVinculoCliente;
    std::optional<int> COD_CLI;  // link type 0
    QString COD_FIL;             // link type 1: the branch's integration code
    std::optional<int> COD_PROD; // link type 1
    QString COD_PAGTO;           // the payment condition's integration code
    QDate DT_VALIDADE_INI;
    QDate DT_VALIDADE_FIM;
};

// A new row's values: link type 0, valid from the server's date to 01/01/9999.
ConfigCliente NovaConfigCliente(db::Database &db);
// The link type's change: type 0 empties centre and product, type 1 the customer.
void MudaVinculoConfigCliente(ConfigCliente &c, int tipo);
std::optional<RecusaComercial> ValidaConfigCliente(const ConfigCliente &c);
// An insert refuses a row repeating the company's link type, condition and customer (or centre
// and product); an edit changes only the validity of the row those values name.
std::optional<RecusaComercial> GravaConfigCliente(db::Database &db, const ConfigCliente &c,
                                                  bool inclusao);
void ExcluiConfigCliente(db::Database &db, const ConfigCliente &c);
// Options 1 customer, 2 centre, 3 product, 4 payment condition.
void PesquisaConfigCliente(db::Dataset &lista, const PesquisaComercial &p);

// ---- Branches

struct ConfigFilial {
    int COD_DIV = 0;
    QString HAB_SUG_CLASSE_POR_PRODUTO = QStringLiteral("N");
};

std::optional<RecusaComercial> GravaConfigFilial(db::Database &db, const ConfigFilial &c,
                                                 bool inclusao);
void ExcluiConfigFilial(db::Database &db, int codDiv);
// Options 1 branch code, 2 corporate name.
void PesquisaConfigFilial(db::Dataset &lista, const PesquisaComercial &p);
// Whether the branch lookup shows the integration code (the handheld configuration names a
// SAP application server) rather than COD_DIV.
bool FilialPeloCodigoIntegracao(db::Database &db);

// ---- Allowance per price list

struct ConfigVerba {
    int COD_CONFIG = 0; // 0: a new row, numbered the table's largest plus one
    QString COD_LSTPRC;
    int REGRA_APLICACAO = 0; // 1 above, 2 below, 3 both, 4 none
};

// "1 - Acima" … "4 - Não gera", and the list's texts "ACIMA" … "NÃO GERA".
QStringList RegrasAplicacaoVerba();
struct ResultadoConfigVerba {
    std::optional<RecusaComercial> recusa;
    int COD_CONFIG = 0;
};
ResultadoConfigVerba GravaConfigVerba(db::Database &db, const ConfigVerba &c);
void ExcluiConfigVerba(db::Database &db, int codConfig);
// Options 1 price list, 2 rule, 3 id; ordered by COD_CONFIG.
void PesquisaConfigVerba(db::Dataset &lista, const PesquisaComercial &p);
// The company's price lists (code, description) by code: every one while browsing; while a row
// is inserted or edited those without a configuration and the row's own list.
QList<QPair<QString, QString>> ListasPrecoVerba(db::Database &db, bool editando,
                                                const QString &listaAtual);

} // namespace tarvo::salesforce
