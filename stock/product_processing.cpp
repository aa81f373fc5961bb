#include "stock/product_processing.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dialect.h"
#include "framework/db/transaction.h"
#include "framework/db/like_pattern.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::stock {

namespace {

double round3(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The processing's status as stored, or empty when the company has no such processing.
QString situacaoGravada(db::Database &db, int company, int codLanc)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COALESCE(SITUACAO, '0') FROM CE_PROCESSAMENTO "
                                         "WHERE COD_EMP = ? AND COD_LANC = ?"),
                          {company, codLanc});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

} // namespace

double SomaEntradas(const QList<ItemProcessamento> &itens)
{
    double soma = 0;
    for (const ItemProcessamento &item : itens)
        soma += item.qtdEnt;
    return round3(soma);
}

double CalculaQuebra(double qtdSai, const QList<ItemProcessamento> &itens)
{
    return round3(qtdSai - SomaEntradas(itens));
}

std::optional<double> PorcentagemQuebra(double qtdSai, double qtdQuebra)
{
    if (qtdQuebra == 0 || qtdSai <= 0)
        return std::nullopt;
    return qtdQuebra / qtdSai * 100.0;
}

QString DescricaoSituacao(const QString &situacao)
{
    return situacao.trimmed() == QLatin1String("1") ? QStringLiteral("PROCESSADO")
                                                    : QStringLiteral("NÃO PROCESSADO");
}

CampoItemProcessamento ValidaItem(const QString &codigo, const QString &unidade,
                                  const QString &quantidade, const QString &valorUnitario,
                                  QString *mensagem)
{
    const auto refuse = [mensagem](CampoItemProcessamento campo, const QString &text) {
        if (mensagem)
            *mensagem = text;
        return campo;
    };
    if (blank(codigo))
        return refuse(CampoItemProcessamento::Produto,
                      QStringLiteral("Informe o código do produto"));
    if (blank(unidade))
        return refuse(CampoItemProcessamento::Unidade,
                      QStringLiteral("Informe a unidade do produto"));
    if (blank(quantidade))
        return refuse(CampoItemProcessamento::Quantidade,
                      QStringLiteral("Informe a quantidade do produto"));
    if (blank(valorUnitario))
        return refuse(CampoItemProcessamento::ValorUnitario,
                      QStringLiteral("Informe o valor unitário do produto"));
    if (mensagem)
        mensagem->clear();
    return CampoItemProcessamento::Nenhum;
}

std::optional<ProdutoProcessamento> ConsultaProduto(db::Database &db, int company, int product)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, DESCRICAO, UNID, VR_COMPRA FROM "
                                         "CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                          {company, product});
    if (!q.next())
        return std::nullopt;
    ProdutoProcessamento p;
    p.codigo = q.value(0).toInt();
    p.descricao = q.value(1).toString();
    p.unid = q.value(2).toString().trimmed();
    p.vrCompra = q.value(3).toDouble();
    return p;
}

std::optional<Processamento> CarregaProcessamento(db::Database &db, int company, int codLanc)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT COD_EMP, COD_FIL, COD_LANC, DATA, COD_PROD_SAI, QTD_SAI, "
                               "VR_CUSTO_SAIDA, QTD_QUEBRA, USUARIO, DATAHORAMANIP, SITUACAO FROM "
                               "CE_PROCESSAMENTO WHERE COD_EMP = ? AND COD_LANC = ?"),
                {company, codLanc});
    if (!q.next())
        return std::nullopt;
    Processamento p;
    p.codEmp = q.value(0).toInt();
    p.codFil = q.value(1).toInt();
    p.codLanc = q.value(2).toInt();
    p.data = db::toDate(q.value(3));
    p.codProdSai = q.value(4).toInt();
    p.qtdSai = q.value(5).toDouble();
    p.vrCustoSaida = q.value(6).toDouble();
    p.qtdQuebra = q.value(7).toDouble();
    p.usuario = q.value(8).toString();
    p.dataHoraManip = db::toDateTime(q.value(9));
    p.situacao = q.value(10).toString().trimmed();
    if (p.situacao.isEmpty())
        p.situacao = QStringLiteral("0");
    QSqlQuery items = db.exec(
        QStringLiteral("SELECT COD_PROD_ENT, QTD_ENT, VR_CUSTO_ENT, USUARIO, DATAHORAMANIP FROM "
                       "CE_PROCESSAMENTO_ITENS WHERE COD_EMP = ? AND COD_LANC = ? "
                       "ORDER BY COD_PROD_ENT"),
        {company, codLanc});
    while (items.next()) {
        ItemProcessamento item;
        item.codProdEnt = items.value(0).toInt();
        item.qtdEnt = items.value(1).toDouble();
        item.vrCustoEnt = items.value(2).toDouble();
        item.usuario = items.value(3).toString();
        item.dataHoraManip = db::toDate(items.value(4));
        p.itens << item;
    }
    return p;
}

int GravaProcessamento(db::Database &db, Processamento &p)
{
    if (p.itens.isEmpty())
        throw Error(msg_processamento::semItens());
    // The loss percentage divides by it.
    if (!(p.qtdSai > 0))
        throw Error(msg_processamento::quantidadeSaida());

    db::Transaction tx(db);
    const bool novo = p.codLanc == 0;
    // A new processing that fails to save stays new (the number goes back with the rollback).
    struct RestauraNovo {
        Processamento &p;
        bool ativo;
        ~RestauraNovo()
        {
            if (ativo)
                p.codLanc = 0;
        }
    } restaura{p, novo};
    if (novo) {
        p.codLanc =
            app::ProximoCodigo(db, QStringLiteral("COD_LANC"), QStringLiteral("CE_PROCESSAMENTO"));
    } else {
        const QString situacao = situacaoGravada(db, p.codEmp, p.codLanc);
        if (situacao.isEmpty())
            throw Error(msg_processamento::naoEncontrado());
        if (situacao == QLatin1String("1"))
            throw Error(msg_processamento::alteracaoProcessado());
    }
    p.qtdQuebra = CalculaQuebra(p.qtdSai, p.itens);
    if (p.situacao.isEmpty())
        p.situacao = QStringLiteral("0");

    const QVariantList values{
        p.codFil,       p.data.isValid() ? QVariant(p.data) : QVariant(),
        p.codProdSai,   p.qtdSai,
        p.vrCustoSaida, p.qtdQuebra,
        p.usuario,      p.dataHoraManip.isValid() ? QVariant(p.dataHoraManip) : QVariant(),
        p.situacao,     p.codEmp,
        p.codLanc};
    if (novo) {
        db.exec(QStringLiteral("INSERT INTO CE_PROCESSAMENTO (COD_FIL, DATA, COD_PROD_SAI, "
                               "QTD_SAI, VR_CUSTO_SAIDA, QTD_QUEBRA, USUARIO, DATAHORAMANIP, "
                               "SITUACAO, COD_EMP, COD_LANC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?)"),
                values);
    } else {
        // Only a processing still not processed is rewritten.
        QSqlQuery q = db.exec(
            QStringLiteral("UPDATE CE_PROCESSAMENTO SET COD_FIL = ?, DATA = ?, COD_PROD_SAI = ?, "
                           "QTD_SAI = ?, VR_CUSTO_SAIDA = ?, QTD_QUEBRA = ?, USUARIO = ?, "
                           "DATAHORAMANIP = ?, SITUACAO = ? WHERE COD_EMP = ? AND COD_LANC = ? "
                           "AND COALESCE(SITUACAO, '0') <> '1'"),
            values);
        if (q.numRowsAffected() == 0)
            throw Error(msg_processamento::alteracaoProcessado());
        db.exec(QStringLiteral("DELETE FROM CE_PROCESSAMENTO_ITENS WHERE COD_EMP = ? AND "
                               "COD_LANC = ?"),
                {p.codEmp, p.codLanc});
    }
    for (const ItemProcessamento &item : p.itens) {
        db.exec(QStringLiteral("INSERT INTO CE_PROCESSAMENTO_ITENS (COD_EMP, COD_FIL, COD_LANC, "
                               "COD_PROD_ENT, QTD_ENT, VR_CUSTO_ENT, USUARIO, DATAHORAMANIP) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {p.codEmp, p.codFil, p.codLanc, item.codProdEnt, item.qtdEnt, item.vrCustoEnt,
                 item.usuario,
                 item.dataHoraManip.isValid() ? QVariant(item.dataHoraManip) : QVariant()});
    }
    tx.commit();
    restaura.ativo = false;
    return p.codLanc;
}

void ExcluiProcessamento(db::Database &db, int company, int codLanc)
{
    db::Transaction tx(db);
    QSqlQuery q = db.exec(QStringLiteral("DELETE FROM CE_PROCESSAMENTO WHERE COD_EMP = ? AND "
                                         "COD_LANC = ? AND COALESCE(SITUACAO, '0') <> '1'"),
                          {company, codLanc});
    if (q.numRowsAffected() == 0) {
        if (situacaoGravada(db, company, codLanc).isEmpty())
            throw Error(msg_processamento::naoEncontrado());
        throw Error(msg_processamento::alteracaoProcessado());
    }
    // The items go with their processing.
    db.exec(QStringLiteral("DELETE FROM CE_PROCESSAMENTO_ITENS WHERE COD_EMP = ? AND "
                           "COD_LANC = ?"),
            {company, codLanc});
    tx.commit();
}

void ProcessaMovimento(db::Database &db, int company, int codLanc, const QString &user)
{
    db::Transaction tx(db);
    // Marked first: a second processing, here or on another connection, finds it done.
    QSqlQuery mark = db.exec(QStringLiteral("UPDATE CE_PROCESSAMENTO SET SITUACAO = '1' WHERE "
                                            "COD_EMP = ? AND COD_LANC = ? AND "
                                            "COALESCE(SITUACAO, '0') <> '1'"),
                             {company, codLanc});
    if (mark.numRowsAffected() == 0) {
        if (situacaoGravada(db, company, codLanc).isEmpty())
            throw Error(msg_processamento::naoEncontrado());
        throw Error(msg_processamento::jaProcessado());
    }
    try {
        QSqlQuery head = db.exec(QStringLiteral("SELECT COD_FIL, COD_PROD_SAI, QTD_SAI FROM "
                                                "CE_PROCESSAMENTO WHERE COD_EMP = ? AND "
                                                "COD_LANC = ?"),
                                 {company, codLanc});
        head.next();
        const int branch = head.value(0).toInt();
        const int exitProduct = head.value(1).toInt();
        const double exitQuantity = head.value(2).toDouble();
        const QString unit = QStringLiteral("KG");
        {
            QList<int> products{exitProduct};
            QSqlQuery entering = db.exec(QStringLiteral("SELECT COD_PROD_ENT FROM "
                                                        "CE_PROCESSAMENTO_ITENS WHERE COD_EMP = ? "
                                                        "AND COD_LANC = ?"),
                                         {company, codLanc});
            while (entering.next())
                products << entering.value(0).toInt();
            lockStockRows(db, company, products);
        }
        MovimentaEstoque(db, company, branch, exitProduct, unit, QStringLiteral("S"), exitQuantity,
                         QStringLiteral("Saída de produto pelo processamento %1 filial %2")
                             .arg(codLanc)
                             .arg(branch),
                         user, QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("S"));

        struct Entrada {
            int branch;
            int product;
            double quantity;
        };
        QList<Entrada> entradas;
        QSqlQuery items = db.exec(QStringLiteral("SELECT COD_FIL, COD_PROD_ENT, QTD_ENT FROM "
                                                 "CE_PROCESSAMENTO_ITENS WHERE COD_EMP = ? AND "
                                                 "COD_LANC = ? ORDER BY COD_PROD_ENT"),
                                  {company, codLanc});
        while (items.next())
            entradas << Entrada{items.value(0).toInt(), items.value(1).toInt(),
                                items.value(2).toDouble()};
        for (const Entrada &e : entradas)
            MovimentaEstoque(db, company, e.branch, e.product, unit, QStringLiteral("E"),
                             e.quantity,
                             QStringLiteral("Entrada de produto pelo processamento %1 filial %2")
                                 .arg(codLanc)
                                 .arg(branch),
                             user, QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("S"));
        tx.commit();
    } catch (const Error &e) {
        throw Error(msg_processamento::erroProcessamento() + e.message());
    }
}

void AbreProcessamentos(db::Dataset &lista, int company, const QString &texto, bool semelhanca,
                        bool todos)
{
    db::Database &db = *lista.database();
    QString sql = QStringLiteral(
        "SELECT P.COD_EMP, P.COD_FIL, P.COD_LANC, P.DATA, P.COD_PROD_SAI, P.QTD_SAI, "
        "P.VR_CUSTO_SAIDA, P.QTD_QUEBRA, P.USUARIO, P.DATAHORAMANIP, P.SITUACAO, "
        "PR.DESCRICAO, PR.UNID, CASE WHEN COALESCE(P.SITUACAO, '0') = '1' THEN 'PROCESSADO' "
        "ELSE 'NÃO PROCESSADO' END AS DESCR_SITUACAO FROM CE_PROCESSAMENTO P LEFT JOIN CE_PRODUTOS "
        "PR ON "
        "PR.COD_EMP = P.COD_EMP AND PR.COD_PROD = P.COD_PROD_SAI WHERE P.COD_EMP = ?");
    QVariantList params{company};
    if (!todos || !texto.isEmpty()) {
        const db::Dialect &d = db.dialect();
        if (semelhanca) {
            sql += QStringLiteral(" AND ") + d.foldExpression(QStringLiteral("PR.DESCRICAO")) +
                   db::likeOperator(d.foldExpression(QStringLiteral("?")));
            params << db::likeContains(texto);
        } else {
            sql += QStringLiteral(" AND ") + d.foldExpression(QStringLiteral("PR.DESCRICAO")) +
                   QStringLiteral(" = ") + d.foldExpression(QStringLiteral("?"));
            params << texto;
        }
    }
    sql += QStringLiteral(" ORDER BY P.COD_LANC");
    lista.Close();
    lista.setSql(sql);
    lista.setParams(params);
    lista.setUpdateTable(QStringLiteral("CE_PROCESSAMENTO"));
    lista.Open();
}

} // namespace tarvo::stock
