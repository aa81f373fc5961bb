#include "invoicing/invoice_draft.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QStringList>

namespace tarvo::invoicing {

RegistroNf &RegistroNf::set(const QString &column, const QVariant &value)
{
    valores_.insert(column.toUpper(), value);
    return *this;
}

QVariant RegistroNf::value(const QString &column) const
{
    const QString name = column.toUpper();
    const auto it = valores_.constFind(name);
    if (it != valores_.constEnd())
        return *it;
    confere(name);
    return {};
}

bool RegistroNf::has(const QString &column) const
{
    const auto it = valores_.constFind(column.toUpper());
    if (it == valores_.constEnd())
        confere(column.toUpper());
    return it != valores_.constEnd() && !it->isNull();
}

void RegistroNf::confere(const QString &column) const
{
    if (tabela_.isEmpty())
        return;
    // A process that registered no schema (a unit test of a computation) has nothing to check
    // against; the program always has one.
    const db::TableDef *t = db::findTable(tabela_);
    if (t && !t->column(column))
        throw Error(QStringLiteral("Campo '%1' não encontrado na tabela %2.").arg(column, tabela_));
}

namespace {

struct Linha {
    QString table;
    QVariantMap values; // keys first, then the record's columns
};

const db::TableDef &declared(const QString &table)
{
    const db::TableDef *t = db::findTable(table);
    if (!t)
        throw Error(QStringLiteral("Tabela %1 não declarada no esquema.").arg(table));
    return *t;
}

// The record's non-null values over the keys the draft gives.
Linha linha(const QString &table, const QVariantMap &keys, const RegistroNf &record)
{
    const db::TableDef &t = declared(table);
    Linha out{t.name, {}};
    for (auto it = record.valores().constBegin(); it != record.valores().constEnd(); ++it) {
        const db::ColumnDef *c = t.column(it.key());
        if (!c)
            throw Error(QStringLiteral("Coluna %1 não existe em %2.").arg(it.key(), t.name));
        if (it->isNull() || keys.contains(c->name))
            continue;
        if (c->kind == db::ColumnKind::Numeric && c->scale >= 0)
            out.values.insert(c->name, ArredondaValor(it->toDouble(), c->scale));
        else
            out.values.insert(c->name, *it);
    }
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
        out.values.insert(it.key(), *it);
    return out;
}

void insere(db::Database &db, const Linha &l)
{
    QStringList marks;
    QVariantList params;
    for (auto it = l.values.constBegin(); it != l.values.constEnd(); ++it) {
        marks << QStringLiteral("?");
        params << *it;
    }
    // Table and column names come from the declared schema, never from outside input.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(l.table, QStringList(l.values.keys()).join(QStringLiteral(", ")),
                     marks.join(QStringLiteral(", "))),
            params);
}

} // namespace

void InsereRegistroNf(db::Database &db, const QString &tabela, const QVariantMap &chaves,
                      const RegistroNf &registro)
{
    const Linha l = linha(tabela, chaves, registro);
    try {
        insere(db, l);
    } catch (const db::DbError &e) {
        throw FalhaGravacaoNf(l.table, e.originalMessage(), QStringLiteral("DbError"));
    }
}

int GravaRascunhoNf(db::Database &db, RascunhoNf &r, int codLancMantido)
{
    // Every row is checked against its table before the first statement runs.
    const auto invoiceKeys = [&r](int codLanc) {
        return QVariantMap{{QStringLiteral("COD_EMP"), r.codEmp},
                           {QStringLiteral("COD_DIV"), r.codDiv},
                           {QStringLiteral("COD_LANC"), codLanc}};
    };
    const auto itemKeys = [&](int codLanc, int item) {
        QVariantMap k = invoiceKeys(codLanc);
        k.insert(QStringLiteral("ITEM"), item);
        return k;
    };
    const auto rows = [&](int codLanc) {
        std::vector<Linha> out;
        out.push_back(linha(QStringLiteral("NF_LANC"), invoiceKeys(codLanc), r.cabecalho));
        for (const ItemRascunhoNf &item : r.itens) {
            out.push_back(
                linha(QStringLiteral("NF_LANC_ITEM"), itemKeys(codLanc, item.item), item.campos));
            int seq = 0;
            for (const RegistroNf &lote : item.lotes) {
                ++seq;
                QVariantMap k = itemKeys(codLanc, item.item);
                k.insert(QStringLiteral("SEQ"), lote.has(QStringLiteral("SEQ"))
                                                    ? lote.value(QStringLiteral("SEQ")).toInt()
                                                    : seq);
                out.push_back(linha(QStringLiteral("NF_LANC_ITEM_LOTE_MED"), k, lote));
            }
            if (item.lei)
                out.push_back(linha(QStringLiteral("NF_LANC_ITEM_LEIS"),
                                    itemKeys(codLanc, item.item), *item.lei));
            if (item.partilhaUfDest)
                out.push_back(linha(QStringLiteral("NF_LANC_ITEM_ICMS_UF_DEST"),
                                    itemKeys(codLanc, item.item), *item.partilhaUfDest));
        }
        for (const RegistroNf &p : r.pedidos)
            out.push_back(linha(QStringLiteral("NF_PEDIDO"), invoiceKeys(codLanc), p));
        for (const RegistroNf &s : r.segregacoes)
            out.push_back(linha(QStringLiteral("NF_SEGREGACAO"),
                                {{QStringLiteral("COD_EMP"), r.codEmp},
                                 {QStringLiteral("COD_DIV_NF"), r.codDiv},
                                 {QStringLiteral("COD_LANC"), codLanc}},
                                s));
        for (const RegistroNf &p : r.parcelas)
            out.push_back(linha(QStringLiteral("NF_FATURA"), invoiceKeys(codLanc), p));
        return out;
    };
    rows(0); // refuses an unknown column before anything is reserved or written

    db::Transaction tx(db);
    const int codLanc =
        codLancMantido > 0
            ? codLancMantido
            : app::ProximoCodigo(db, QStringLiteral("COD_LANC"), QStringLiteral("NF_LANC"));
    for (const Linha &l : rows(codLanc)) {
        try {
            insere(db, l);
        } catch (const db::DbError &e) {
            throw FalhaGravacaoNf(l.table, e.originalMessage(), QStringLiteral("DbError"));
        }
    }
    tx.commit();
    r.codLanc = codLanc;
    return codLanc;
}

namespace {

// A row writer's record: its keys go as given (null included), its other columns only when
// not null; a column the table does not declare is refused as the routine's parameter was.
void insereLinhaDaTabela(db::Database &db, const QString &rotina, const QString &tabela,
                         const RegistroNf &colunas, int *codLanc = nullptr)
{
    const db::TableDef &def = declared(tabela);
    RegistroNf record(def.name);
    QVariantMap keyValues;
    for (const QString &k : def.primaryKey)
        keyValues.insert(k, QVariant());
    for (auto it = colunas.valores().constBegin(); it != colunas.valores().constEnd(); ++it) {
        if (!def.column(it.key()))
            throw Error(QStringLiteral("Parâmetro %1 não existe no procedimento %2.")
                            .arg(QStringLiteral("@P") + it.key(), rotina));
        if (keyValues.contains(it.key()))
            keyValues.insert(it.key(), *it);
        else if (!it->isNull())
            record.set(it.key(), *it);
    }
    if (codLanc) {
        int codigo = keyValues.value(QStringLiteral("COD_LANC")).toInt();
        if (codigo <= 0)
            codigo = app::ProximoCodigo(db, QStringLiteral("COD_LANC"), def.name);
        keyValues.insert(QStringLiteral("COD_LANC"), codigo);
        *codLanc = codigo;
    }
    InsereRegistroNf(db, def.name, keyValues, record);
}

} // namespace

RegistroNf::RegistroNf(QString tabela, const QVariantMap &valores) : tabela_(std::move(tabela))
{
    for (auto it = valores.constBegin(); it != valores.constEnd(); ++it)
        set(it.key(), *it);
}

SP_ERP_INSERE_NF_LANC_Result SP_ERP_INSERE_NF_LANC(db::Database &db, const RegistroNf &colunas)
{
    db::Transaction tx(db);
    SP_ERP_INSERE_NF_LANC_Result r;
    insereLinhaDaTabela(db, QStringLiteral("SP_ERP_INSERE_NF_LANC"), QStringLiteral("NF_LANC"),
                        colunas, &r.PCOD_LANC);
    tx.commit();
    return r;
}

void SP_ERP_INSERE_NF_LANC_ITEM(db::Database &db, const RegistroNf &colunas)
{
    insereLinhaDaTabela(db, QStringLiteral("SP_ERP_INSERE_NF_LANC_ITEM"),
                        QStringLiteral("NF_LANC_ITEM"), colunas);
}

void PRC_ERP_INSERE_NF_LANC_ITEM_LEIS(db::Database &db, const RegistroNf &colunas)
{
    insereLinhaDaTabela(db, QStringLiteral("PRC_ERP_INSERE_NF_LANC_ITEM_LEIS"),
                        QStringLiteral("NF_LANC_ITEM_LEIS"), colunas);
}

void PRC_ERP_INSERE_NF_LANC_ITEM_ICMS_UF_DEST(db::Database &db, const RegistroNf &colunas)
{
    insereLinhaDaTabela(db, QStringLiteral("PRC_ERP_INSERE_NF_LANC_ITEM_ICMS_UF_DEST"),
                        QStringLiteral("NF_LANC_ITEM_ICMS_UF_DEST"), colunas);
}

void SP_ERP_INSERE_NF_PEDIDO(db::Database &db, const RegistroNf &colunas)
{
    insereLinhaDaTabela(db, QStringLiteral("SP_ERP_INSERE_NF_PEDIDO"), QStringLiteral("NF_PEDIDO"),
                        colunas);
}

void PRC_ERP_INSERE_NF_DEV_TOTAL_PEDNF(db::Database &db, const RegistroNf &colunas)
{
    insereLinhaDaTabela(db, QStringLiteral("PRC_ERP_INSERE_NF_DEV_TOTAL_PEDNF"),
                        QStringLiteral("NF_DEV_TOTAL_PEDNF"), colunas);
}

void PRC_ERP_INSERE_NF_SEGREGACAO(db::Database &db, const RegistroNf &colunas)
{
    insereLinhaDaTabela(db, QStringLiteral("PRC_ERP_INSERE_NF_SEGREGACAO"),
                        QStringLiteral("NF_SEGREGACAO"), colunas);
}

void PRC_ERP_INSERE_NF_LANC_CUPOM_REF(db::Database &db, const RegistroNf &colunas)
{
    insereLinhaDaTabela(db, QStringLiteral("PRC_ERP_INSERE_NF_LANC_CUPOM_REF"),
                        QStringLiteral("NF_LANC_CUPOM_REF"), colunas);
}

void PRC_ERP_INSERE_NF_LANC_ITEM_DI(db::Database &db, const RegistroNf &colunas)
{
    insereLinhaDaTabela(db, QStringLiteral("PRC_ERP_INSERE_NF_LANC_ITEM_DI"),
                        QStringLiteral("NF_LANC_ITEM_DI"), colunas);
}

void PRC_ERP_INSERE_NF_LANC_ITEM_DI_ADI(db::Database &db, const RegistroNf &colunas)
{
    insereLinhaDaTabela(db, QStringLiteral("PRC_ERP_INSERE_NF_LANC_ITEM_DI_ADI"),
                        QStringLiteral("NF_LANC_ITEM_DI_ADI"), colunas);
}

void PRC_ERP_INSERE_NF_LANC_EXPORTACAO(db::Database &db, const RegistroNf &colunas)
{
    insereLinhaDaTabela(db, QStringLiteral("PRC_ERP_INSERE_NF_LANC_EXPORTACAO"),
                        QStringLiteral("NF_LANC_EXPORTACAO"), colunas);
}

void PRC_ERP_INSERE_NF_LANC_ITEM_EXPORTACAO(db::Database &db, const RegistroNf &colunas)
{
    insereLinhaDaTabela(db, QStringLiteral("PRC_ERP_INSERE_NF_LANC_ITEM_EXPORTACAO"),
                        QStringLiteral("NF_LANC_ITEM_EXPORTACAO"), colunas);
}

void PRC_ERP_INSERE_NF_LANC_DEVOL_REF(db::Database &db, const RegistroNf &colunas)
{
    insereLinhaDaTabela(db, QStringLiteral("PRC_ERP_INSERE_NF_LANC_DEVOL_REF"),
                        QStringLiteral("NF_LANC_DEVOL_REF"), colunas);
}

void SP_ERP_INSERE_NF_LANC_ITEM_LOTE_MED(db::Database &db, const RegistroNf &colunas)
{
    insereLinhaDaTabela(db, QStringLiteral("SP_ERP_INSERE_NF_LANC_ITEM_LOTE_MED"),
                        QStringLiteral("NF_LANC_ITEM_LOTE_MED"), colunas);
}

} // namespace tarvo::invoicing
