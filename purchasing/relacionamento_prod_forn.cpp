#include "purchasing/relacionamento_prod_forn.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/dataset.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_set.h"
#include "purchasing/leitura_por_chaves.h"

#include <QHash>
#include <QSqlQuery>

#include <map>
#include <utility>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

bool RelacionamentoExiste(db::Database &db, int empresa, int filial, int produto, int fornecedor)
{
    return db.scalar(u"SELECT COUNT(*) FROM CC_REL_PROD_FORN WHERE COD_EMP = ? AND COD_DIV = ? "
                     "AND COD_PROD = ? AND COD_FORN = ?"_s,
                     {empresa, filial, produto, fornecedor})
               .toInt() > 0;
}

void InsereRelacionamento(db::Database &db, const RelacionamentoProdForn &r)
{
    if (r.fornecedor <= 0)
        throw Error(u"Informe o fornecedor para o relacionamento!"_s);
    if (r.produto <= 0)
        throw Error(u"Informe o produto para o relacionamento!"_s);
    if (RelacionamentoExiste(db, r.empresa, r.filial, r.produto, r.fornecedor))
        throw Error(u"Relacionamento já existe!"_s);
    db.exec(u"INSERT INTO CC_REL_PROD_FORN (COD_EMP, COD_DIV, COD_PROD, COD_FORN, "
            "COD_PROD_FORN, UNID_FORN, UNID_PROD) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {r.empresa, r.filial, r.produto, r.fornecedor, r.codProdForn, r.unidForn, r.unidProd});
}

void AlteraRelacionamento(db::Database &db, const RelacionamentoProdForn &r)
{
    db.exec(u"UPDATE CC_REL_PROD_FORN SET COD_PROD_FORN = ?, UNID_FORN = ?, UNID_PROD = ? "
            "WHERE COD_EMP = ? AND COD_DIV = ? AND COD_PROD = ? AND COD_FORN = ?"_s,
            {r.codProdForn, r.unidForn, r.unidProd, r.empresa, r.filial, r.produto,
             r.fornecedor});
}

void GravaRelacionamento(db::Database &db, const RelacionamentoProdForn &r, bool novo)
{
    db::Transaction tx(db);
    if (novo)
        InsereRelacionamento(db, r);
    else
        AlteraRelacionamento(db, r);
    tx.commit();
}

void PesquisaRelacionamentos(db::Dataset &lista, int empresa, OpcaoPesquisaRel opcao,
                             const QString &texto, bool semelhanca, bool todos)
{
    QString sql =
        u"SELECT R.COD_EMP, R.COD_DIV, R.COD_PROD, R.COD_FORN, R.COD_PROD_FORN, R.UNID_FORN, "
        "R.UNID_PROD, CASE WHEN R.COD_PROD > 0 THEN FN_CODIGO_PRODUTO(R.COD_EMP, R.COD_PROD) "
        "END AS COD_PROD_EXIB, P.DESCRICAO AS DESC_PROD, F.RAZAO_SOCIAL, F.FANTASIA, F.CNPJ, "
        "C.DESCRICAO AS DESC_CID, C.UF, P.PROCODBAR, P.UNID, P.FATOR, P.FATORUN, P.PE_QTD, "
        "P.PE_UNID, P.PROCODBARPE FROM CC_REL_PROD_FORN R LEFT JOIN TFORNECEDOR F ON "_s +
        // The supplier by its code's index (FornecedorDaLinha).
        FornecedorDaLinha(*lista.database(), u"R"_s) +
        u" "
        "LEFT JOIN TCIDADES C ON C.COD_EMP = F.COD_EMP AND C.COD_CID = F.CIDADE "
        "LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = R.COD_EMP AND P.COD_PROD = R.COD_PROD "
        "WHERE R.COD_EMP = ?"_s;
    QVariantList params{empresa};
    const bool porProduto = opcao == OpcaoPesquisaRel::CodProd || opcao == OpcaoPesquisaRel::Descricao;
    if (!todos) {
        QString coluna;
        switch (opcao) {
        case OpcaoPesquisaRel::CodProd:
            coluna = u"FN_CODIGO_PRODUTO(R.COD_EMP, R.COD_PROD)"_s;
            break;
        case OpcaoPesquisaRel::Descricao:
            coluna = u"P.DESCRICAO"_s;
            break;
        case OpcaoPesquisaRel::CodForn:
            coluna = u"CAST(R.COD_FORN AS VARCHAR(20))"_s;
            break;
        case OpcaoPesquisaRel::RazaoSocial:
            coluna = u"F.RAZAO_SOCIAL"_s;
            break;
        case OpcaoPesquisaRel::Fantasia:
            coluna = u"F.FANTASIA"_s;
            break;
        }
        if (semelhanca) {
            sql += u" AND "_s + coluna + db::likeOperator();
            params << db::likeContains(texto);
        } else {
            sql += u" AND "_s + coluna + u" = ?"_s;
            params << texto;
        }
    }
    sql += porProduto ? u" ORDER BY R.COD_DIV, COD_PROD_EXIB, R.COD_FORN"_s
                      : u" ORDER BY R.COD_DIV, R.COD_FORN, COD_PROD_EXIB"_s;
    lista.Close();
    lista.setSql(sql);
    lista.setParams(params);
    lista.Open();
}

QMap<int, QString> NomesFiliais(db::Database &db, int empresa)
{
    QMap<int, QString> nomes;
    QSqlQuery q = db.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"_s,
                          {empresa});
    while (q.next())
        nomes.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    return nomes;
}

db::RowSet SP_ERP_CONS_RELACIONAMENTO_PRODXFORN(db::Database &db, int empresa, int filial,
                                                const QDate &inicio, const QDate &fim,
                                                int fornecedor, const QString &produto)
{
    // The branch's orders of the period by its date index, then their lines by the orders'
    // keys: joined, PostgreSQL on a database never analysed read the company's lines again for
    // each order.
    QString sql = u"SELECT COD_PED, COD_EMP, COD_DIV, COD_FORN FROM CC_PEDIDO WHERE COD_EMP = ? "
                  "AND COD_DIV = ? AND DATA >= ? AND DATA < ? AND COALESCE(SITUACAO, '') <> 'C' "
                  "AND COD_FORN IS NOT NULL"_s;
    QVariantList params{empresa, filial, QDateTime(inicio, QTime(0, 0)),
                        QDateTime(fim.addDays(1), QTime(0, 0))};
    if (fornecedor != 0) {
        sql += u" AND COD_FORN = ?"_s;
        params << fornecedor;
    }
    QHash<int, QVariantList> pedidos; // COD_EMP, COD_DIV, COD_FORN of each order
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        pedidos.insert(q.value(0).toInt(), {q.value(1), q.value(2), q.value(3)});
    QString condicao = u" AND I.COD_PROD IS NOT NULL"_s;
    QVariantList valores;
    const QString codigo = produto.trimmed();
    if (!codigo.isEmpty() && codigo != u"0"_s) {
        // The display code: COD_PROD_STRING when filled, else the internal code.
        condicao += u" AND I.COD_PROD IN (SELECT CAST(PR.COD_PROD AS VARCHAR(25)) FROM CE_PRODUTOS "
                    "PR WHERE PR.COD_EMP = ? AND COALESCE(NULLIF(TRIM(PR.COD_PROD_STRING), ''), "
                    "CAST(PR.COD_PROD AS TEXT)) = ?)"_s;
        valores << empresa << codigo;
    }
    // The distinct pairs by supplier, then by the product's code as text.
    std::map<std::pair<int, QString>, QVariantList> pares;
    LeItensDosPedidos(
        db, empresa, u"SELECT I.COD_PED, I.COD_PROD FROM CC_PED_ITEM I"_s, pedidos.keys(),
        [&](const QSqlQuery &i) {
            const QVariantList &p = pedidos[i.value(0).toInt()];
            pares.try_emplace({p.at(2).toInt(), i.value(1).toString()},
                              QVariantList{p.at(0), p.at(1), p.at(2), i.value(1)});
        },
        condicao, valores);
    db::RowSet rows;
    rows.columns = {u"COD_EMP"_s, u"COD_DIV"_s, u"COD_FORN"_s, u"COD_PROD"_s};
    for (auto &[chave, linha] : pares)
        rows.rows << std::move(linha);
    return rows;
}

int MesclaRelacionamentos(db::Database &db, const db::RowSet &pares)
{
    int inseridos = 0;
    for (qsizetype i = 0; i < pares.size(); ++i) {
        const int empresa = pares.value(i, u"COD_EMP"_s).toInt();
        const int filial = pares.value(i, u"COD_DIV"_s).toInt();
        const int fornecedor = pares.value(i, u"COD_FORN"_s).toInt();
        bool ok = false;
        const int produto = pares.value(i, u"COD_PROD"_s).toString().trimmed().toInt(&ok);
        if (!ok || RelacionamentoExiste(db, empresa, filial, produto, fornecedor))
            continue;
        db.exec(u"INSERT INTO CC_REL_PROD_FORN (COD_EMP, COD_DIV, COD_PROD, COD_FORN) "
                "VALUES (?, ?, ?, ?)"_s,
                {empresa, filial, produto, fornecedor});
        ++inseridos;
    }
    return inseridos;
}

int ProcessaTodosFornecedores(db::Database &db, int empresa, int filial, const QDate &inicio,
                              const QDate &fim)
{
    QList<int> fornecedores;
    QSqlQuery q = db.exec(u"SELECT COD_FORN FROM TFORNECEDOR WHERE COD_EMP = ? ORDER BY COD_FORN"_s,
                          {empresa});
    while (q.next())
        fornecedores << q.value(0).toInt();
    int inseridos = 0;
    for (int fornecedor : fornecedores)
        inseridos +=
            MesclaRelacionamentos(db, SP_ERP_CONS_RELACIONAMENTO_PRODXFORN(
                                          db, empresa, filial, inicio, fim, fornecedor, u"0"_s));
    return inseridos;
}

} // namespace tarvo::purchasing
