#pragma once

// An invoice as the builders put it together before it is written: the header, the items with
// their medicine batches, law row and destination-share row, the order links, the segregation
// rows and the instalments. Each record holds its columns by name; a column left unset (or set
// to null) is absent from the insert and stays null. GravaRascunhoNf writes the whole invoice
// in one transaction and gives it its COD_LANC.

#include "framework/core/errors.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// One row's columns (upper-case names) and values. A record of a declared table reads only
// the table's columns: asking for one it does not declare throws, as a dataset's FieldByName
// does, so that a renamed column never reads as 0. A declared column left unset reads as null.
class RegistroNf {
public:
    RegistroNf() = default;
    explicit RegistroNf(QString tabela) : tabela_(std::move(tabela)) {}
    RegistroNf(QString tabela, const QVariantMap &valores);
    RegistroNf &set(const QString &column, const QVariant &value);
    QVariant value(const QString &column) const;
    bool has(const QString &column) const;
    const QVariantMap &valores() const { return valores_; }
    const QString &tabela() const { return tabela_; }

private:
    void confere(const QString &column) const;

    QString tabela_;
    QVariantMap valores_;
};

struct ItemRascunhoNf {
    int item = 0;                                       // ITEM
    RegistroNf campos{QStringLiteral("NF_LANC_ITEM")}; // NF_LANC_ITEM
    std::vector<RegistroNf> lotes;            // NF_LANC_ITEM_LOTE_MED; SEQ 1 upwards if unset
    std::optional<RegistroNf> lei;            // NF_LANC_ITEM_LEIS
    std::optional<RegistroNf> partilhaUfDest; // NF_LANC_ITEM_ICMS_UF_DEST
};

struct RascunhoNf {
    int codEmp = 0;
    int codDiv = 0;
    int codLanc = 0;      // 0 until written
    RegistroNf cabecalho{QStringLiteral("NF_LANC")};
    std::vector<ItemRascunhoNf> itens;
    std::vector<RegistroNf> pedidos;     // NF_PEDIDO: COD_PED, PED_DESC
    std::vector<RegistroNf> segregacoes; // NF_SEGREGACAO: COD_DIV_PED, COD_PED, …
    std::vector<RegistroNf> parcelas;    // NF_FATURA: PARCELA, VALOR, DT_VENCTO, …
};

// A row of the draft that the database refused: its table, the driver's text and the class of
// the failure, for the writer's own message.
class FalhaGravacaoNf : public Error {
public:
    FalhaGravacaoNf(QString tabela, QString mensagem, QString classe)
        : Error(mensagem), tabela_(std::move(tabela)), classe_(std::move(classe))
    {
    }
    const QString &tabela() const { return tabela_; }
    const QString &classe() const { return classe_; }

private:
    QString tabela_;
    QString classe_;
};

// Writes the draft (joining the caller's transaction, or in one of its own) and returns its
// COD_LANC: the largest of the whole NF_LANC table plus one, reserved, so that two workstations
// and two companies never share one. The keys of every row come from the draft (company,
// branch, COD_LANC, item), whatever the records say; amounts are rounded to their columns'
// scales. A column that its table does not declare is refused before anything is written.
// Nothing stays written when a row fails; a refused row raises FalhaGravacaoNf.
// `codLancMantido` above 0 writes the draft under that code instead (an altered invoice whose
// old rows the caller has removed in the same transaction).
int GravaRascunhoNf(db::Database &db, RascunhoNf &rascunho, int codLancMantido = 0);

// The row writer of every invoice table: inserts the record's non-null columns over the keys
// given (keys win over the record), amounts rounded to their columns' scales. An undeclared
// table or column is refused before the statement; a refused row raises FalhaGravacaoNf.
void InsereRegistroNf(db::Database &db, const QString &tabela, const QVariantMap &chaves,
                      const RegistroNf &registro);

// The row writers of the invoice tables, one per table. Each takes a record of its table's
// columns (upper-case names, as RegistroNf keeps them) and inserts it through InsereRegistroNf:
// the key columns go as given (a key left out is null), the others only when not null. A
// column its table does not declare is refused before the statement.

struct SP_ERP_INSERE_NF_LANC_Result {
    int PCOD_LANC = 0;
};
// COD_LANC 0 or null reserves a new code, as GravaRascunhoNf does; the code written comes back.
SP_ERP_INSERE_NF_LANC_Result SP_ERP_INSERE_NF_LANC(db::Database &db, const RegistroNf &colunas);
void SP_ERP_INSERE_NF_LANC_ITEM(db::Database &db, const RegistroNf &colunas);
void PRC_ERP_INSERE_NF_LANC_ITEM_LEIS(db::Database &db, const RegistroNf &colunas);
void PRC_ERP_INSERE_NF_LANC_ITEM_ICMS_UF_DEST(db::Database &db, const RegistroNf &colunas);
void SP_ERP_INSERE_NF_PEDIDO(db::Database &db, const RegistroNf &colunas);
void PRC_ERP_INSERE_NF_DEV_TOTAL_PEDNF(db::Database &db, const RegistroNf &colunas);
void PRC_ERP_INSERE_NF_SEGREGACAO(db::Database &db, const RegistroNf &colunas);
void PRC_ERP_INSERE_NF_LANC_CUPOM_REF(db::Database &db, const RegistroNf &colunas);
void PRC_ERP_INSERE_NF_LANC_ITEM_DI(db::Database &db, const RegistroNf &colunas);
void PRC_ERP_INSERE_NF_LANC_ITEM_DI_ADI(db::Database &db, const RegistroNf &colunas);
void PRC_ERP_INSERE_NF_LANC_EXPORTACAO(db::Database &db, const RegistroNf &colunas);
void PRC_ERP_INSERE_NF_LANC_ITEM_EXPORTACAO(db::Database &db, const RegistroNf &colunas);
void PRC_ERP_INSERE_NF_LANC_DEVOL_REF(db::Database &db, const RegistroNf &colunas);
void SP_ERP_INSERE_NF_LANC_ITEM_LOTE_MED(db::Database &db, const RegistroNf &colunas);

} // namespace tarvo::invoicing
