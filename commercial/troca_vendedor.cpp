#include "commercial/troca_vendedor.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/server_clock.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"
#include "stock/routine_params.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace tarvo::commercial {

namespace {

constexpr qsizetype loteCodigos = 500;

QString colunaVendedor(int tipo)
{
    switch (tipo) {
    case 1:
        return QStringLiteral("VENDEDOR");
    case 2:
        return QStringLiteral("VENDEDOR2");
    case 3:
        return QStringLiteral("VENDEDOR3");
    }
    throw Error(QStringLiteral("Tipo de vendedor inválido: %1.").arg(tipo));
}

QString listaCodigos(const QList<int> &codigos)
{
    QStringList partes;
    for (int c : codigos)
        partes << QString::number(c);
    return partes.join(QLatin1Char(','));
}

int alteraVendedores(db::Database &db, int empresa, const QVariant &atual, int novo,
                     const QList<int> &tipos, const QList<int> &clientes)
{
    int alterados = 0;
    for (int tipo : tipos) {
        const QString coluna = colunaVendedor(tipo);
        for (qsizetype i = 0; i < clientes.size(); i += loteCodigos) {
            QString sql =
                QStringLiteral("UPDATE TCLIENTES SET %1 = ? WHERE COD_EMP = ?").arg(coluna);
            QVariantList params{novo, empresa};
            if (!atual.isNull()) {
                sql += QStringLiteral(" AND %1 = ?").arg(coluna);
                params << atual.toInt();
            }
            sql += stock::FiltroCodigos(QStringLiteral("COD_CLI"), clientes.mid(i, loteCodigos),
                                        params);
            alterados += db.exec(sql, params).numRowsAffected();
        }
    }
    return alterados;
}

} // namespace

QList<int> LeTiposVendedor(const QString &text)
{
    QList<int> tipos = db::parseListParameter(text, db::ListKind::Integers).codes();
    if (tipos.isEmpty())
        throw Error(QStringLiteral("Informe pelo menos um tipo de vendedor."));
    for (int tipo : tipos)
        colunaVendedor(tipo);
    std::sort(tipos.begin(), tipos.end());
    tipos.erase(std::unique(tipos.begin(), tipos.end()), tipos.end());
    return tipos;
}

QString MontaTiposVendedor(const QList<int> &tipos)
{
    return QLatin1Char('(') + listaCodigos(tipos) + QLatin1Char(')');
}

QList<ClienteTroca> ClientesTrocaVendedor(db::Database &db, const FiltroTrocaVendedor &filtro)
{
    QString sql = QStringLiteral(
        "SELECT C.COD_CLI, C.NOME_FANTASIA, CI.DESCRICAO, V1.NOME, V2.NOME, V3.NOME"
        " FROM TCLIENTES C"
        " JOIN VD_VENDEDOR V1 ON V1.COD_EMP = C.COD_EMP AND V1.COD_VEND = C.VENDEDOR"
        " JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
        " LEFT JOIN VD_VENDEDOR V2 ON V2.COD_EMP = C.COD_EMP AND V2.COD_VEND = C.VENDEDOR2"
        " LEFT JOIN VD_VENDEDOR V3 ON V3.COD_EMP = C.COD_EMP AND V3.COD_VEND = C.VENDEDOR3"
        " WHERE C.COD_EMP = ?");
    QVariantList params{filtro.empresa};
    if (filtro.cidades) {
        if (filtro.cidades->isEmpty())
            return {};
        sql += stock::FiltroCodigos(QStringLiteral("C.CIDADE"), *filtro.cidades, params);
    }
    if (filtro.vendedorAtual) {
        if (filtro.tipos.isEmpty())
            return {};
        QStringList slots;
        for (int tipo : filtro.tipos) {
            slots << QStringLiteral("C.%1 = ?").arg(colunaVendedor(tipo));
            params << *filtro.vendedorAtual;
        }
        sql += QStringLiteral(" AND (") + slots.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        if (filtro.situacao == SituacaoClientes::Ativos)
            sql += QStringLiteral(" AND COALESCE(C.ATIVO, 'S') = 'S'");
        else if (filtro.situacao == SituacaoClientes::Inativos)
            sql += QStringLiteral(" AND C.ATIVO = 'N'");
    }
    sql += QStringLiteral(" ORDER BY C.NOME_FANTASIA") + db::textCollationClause(db.engine()) +
           QStringLiteral(", C.COD_CLI");
    QList<ClienteTroca> clientes;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        clientes.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString().trimmed(),
                         q.value(3).toString(), q.value(4).toString(), q.value(5).toString()});
    return clientes;
}

void TrocaVendedorClientes(db::Database &db, int empresa, std::optional<int> vendedorAtual,
                           int vendedorNovo, const QString &tiposVend, const QList<int> &clientes,
                           const QString &apelido)
{
    const auto falha = [](const char16_t *passo, const std::exception &e) {
        return Error(QString::fromUtf16(passo) + QString::fromUtf8(e.what()));
    };
    std::optional<db::Transaction> transacao;
    std::optional<db::Savepoint> savepoint;
    try {
        if (db.inTransaction())
            savepoint.emplace(db);
        else
            transacao.emplace(db);
    } catch (const std::exception &e) {
        throw falha(u"Erro ao abrir transação! Msg Orig: ", e);
    }
    try {
        PRC_ERP_ALTERA_VENDEDOR_CADCLIENTE(db, {.PCOD_EMP = empresa,
                                                .PVENDATUAL = vendedorAtual,
                                                .PVENDNOVO = vendedorNovo,
                                                .PTIPOVEND = tiposVend,
                                                .PCLIENTES = listaCodigos(clientes)});
    } catch (const std::exception &e) {
        throw falha(u"Erro ao executar procedure responsável pela troca dos vendedores! Msg Orig: ",
                    e);
    }
    try {
        const QDateTime agora = db::DataHoraServidor(db);
        for (qsizetype i = 0; i < clientes.size(); i += loteCodigos) {
            QVariantList params{apelido, agora, empresa};
            const QString sql = QStringLiteral("UPDATE TCLIENTES SET USUARIO_TROCA_VEND_MASSA = ?,"
                                               " DATA_TROCA_VEND_MASSA = ? WHERE COD_EMP = ?") +
                                stock::FiltroCodigos(QStringLiteral("COD_CLI"),
                                                     clientes.mid(i, loteCodigos), params);
            db.exec(sql, params);
        }
    } catch (const std::exception &e) {
        throw falha(u"Erro ao executar o update na tabela de clientes! Msg Orig: ", e);
    }
    try {
        if (savepoint)
            savepoint->release();
        else
            transacao->commit();
    } catch (const std::exception &e) {
        throw falha(u"Erro ao fechar transação! Msg Orig: ", e);
    }
}

PRC_ERP_ALTERA_VENDEDOR_CADCLIENTE_Result
PRC_ERP_ALTERA_VENDEDOR_CADCLIENTE(db::Database &db,
                                   const PRC_ERP_ALTERA_VENDEDOR_CADCLIENTE_Args &args)
{
    db::Transaction tx(db);
    if (!args.PVENDNOVO)
        throw Error(QStringLiteral("Informe o novo vendedor."));
    const QList<int> tipos = LeTiposVendedor(args.PTIPOVEND);
    const QList<int> clientes =
        db::parseListParameter(args.PCLIENTES, db::ListKind::Integers).codes();
    PRC_ERP_ALTERA_VENDEDOR_CADCLIENTE_Result result;
    result.returnValue = alteraVendedores(
        db, args.PCOD_EMP, args.PVENDATUAL ? QVariant(*args.PVENDATUAL) : QVariant(),
        *args.PVENDNOVO, tipos, clientes);
    tx.commit();
    return result;
}

} // namespace tarvo::commercial
