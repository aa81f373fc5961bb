#pragma once

// The ideal product mixes the handhelds receive: one per company and activity, one per company
// and customer, and free promotional mixes with a validity period. A mix is a header and its
// products, saved and deleted together in one transaction with their audit records; codes are
// the company's next ones, taken inside the save; a second mix of an activity or customer is
// refused by its check and, against a workstation saving at the same moment, by the header's
// unique key, with the same refusal.

#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "salesforce/cadastro_comercial.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

enum class TipoMixIdeal { Atividade, Cliente, Livre };

// What tells the three kinds apart.
struct VarianteMixIdeal {
    QString cabecalho; // header table
    QString itens;     // item table
    QString codigo;    // mix code column
    QString chave;     // COD_ATIV, COD_CLI; empty for the free mix
    QString unidade;   // the routine the audit records name
    QString rotina;    // the menu caption whose rights the writes need
};
const VarianteMixIdeal &VarianteMix(TipoMixIdeal tipo);

struct MixIdeal {
    int codigo = 0;               // 0: a new mix
    int chave = 0;                // activity or customer; 0 none chosen
    std::optional<int> MIX_ATIVO; // 0 "Ativo", 1 "Inativo"; not in the free mix
    QString DESCRICAO_MIX_LIVRE;
    QDate DATA_INI_VIGENCIA;
    QDate DATA_FIM_VIGENCIA;
    QList<int> produtos;
};

// "Ativo" for 0, "Inativo" for 1, empty otherwise.
QString TextoSituacaoMix(const QVariant &mixAtivo);

// The checks of a save in the window's order, the duplicate one included.
std::optional<RecusaComercial> ValidaMixIdeal(db::Database &db, TipoMixIdeal tipo,
                                              const MixIdeal &mix);

struct ResultadoGravaMix {
    std::optional<RecusaComercial> recusa;
    int codigo = 0;
};
// Saves header and products (an alteration also writes its "SALVAR" audit record) in one
// transaction; the right of the kind's menu row is checked first.
ResultadoGravaMix GravaMixIdeal(db::Database &db, TipoMixIdeal tipo, const MixIdeal &mix);
// Deletes the mix and its products, writing one "EXCLUIR" record per product and one for the
// mix, in one transaction. False when the current company has no such mix.
bool ExcluiMixIdeal(db::Database &db, TipoMixIdeal tipo, int codigo);

// The stored mix of the current company (codigo 0 when there is none).
MixIdeal LeMixIdeal(db::Database &db, TipoMixIdeal tipo, int codigo);

// "Produto já adicionado ao mix!" when the product is listed already; else appends it.
std::optional<QString> AdicionaProdutoMix(QList<int> &produtos, int produto);
// The description of the current company's product; nullopt when it has none of that code.
std::optional<QString> DescricaoProdutoEmpresa(db::Database &db, int produto);

// The products sold in the period ("yyyy-mm-dd", both days included) to the customers of the
// activity or to the customer, once each (COD_PROD, the order item's text), by product. Cancelled
// orders are left out.
db::RowSet PRC_ERP_MIX_SUGHIST_ATIV(db::Database &db, int PCOD_EMP, int PCOD_ATIV,
                                    const QString &PDATA_INI, const QString &PDATA_FIM);
db::RowSet PRC_ERP_MIX_SUGHIST_CLI(db::Database &db, int PCOD_EMP, int PCOD_CLI,
                                   const QString &PDATA_INI, const QString &PDATA_FIM);
// The suggestion's products appended to the list, each once ("Não há movimentação no
// período." when the period sold nothing).
std::optional<QString> AplicaSugestaoHistorica(QList<int> &produtos, const db::RowSet &vendas);

// The list of the current company's mixes: option 1 the mix code, 2 the activity's
// description, the customer's fantasy name or the free mix's name; `todos` every mix.
void PesquisaMixIdeal(db::Dataset &lista, TipoMixIdeal tipo, const PesquisaComercial &p);
// Declares the list's fields (codes, descriptions, situation shown as text).
void DeclaraListaMixIdeal(db::Dataset &lista, TipoMixIdeal tipo);

} // namespace tarvo::salesforce
