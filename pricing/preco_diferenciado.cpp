/*
 * Looks up, replaces and raises the rows of VD_CLIENTEPRECO that hold a customer's own price. The
 * two lookups return an empty optional when there is nothing to report, and their results feed the
 * two message builders. The save deletes the earlier price and posts the new one in a single
 * transaction, so that one is never kept without the other. The bulk readjustment reads the
 * customers first, then recomputes sale value and margin row by row through the same two
 * calculation functions. No state is kept between calls: it lives in the database and in the
 * dataset passed in.
 */
#include "pricing/preco_diferenciado.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "pricing/price_formation.h"

#include <QSqlQuery>

namespace tarvo::pricing {

namespace {

// NULL needs its own test, since NULL = 0 is not true in SQL. The column carries no alias, so this
// suits the statements that name VD_CLIENTEPRECO alone; PrecoDiferenciadoExiste joins other tables
// and spells the test with CP.
const QString semRede = QStringLiteral("(COD_REDE IS NULL OR COD_REDE = 0)");

bool editando(const db::Dataset &d)
{
    return d.State() == db::DatasetState::Insert || d.State() == db::DatasetState::Edit;
}

} // namespace

// The arguments change places: purchase value first here, sale value first in margemSobreCusto.
// Both are doubles, so the compiler would not notice a swap. A sale of 12.00 over a purchase of
// 10.00 gives 20.
std::optional<double> CalculaLucro(double valorCompra, double valorVenda)
{
    return margemSobreCusto(valorVenda, valorCompra);
}

// Percent mode is fixed here, so TIPO_CALC_VR_VENDA has no effect on this raise. In that mode
// vendaLista rounds to the cent whatever its last argument is.
double ValorReajustado(double valorVenda, double percentual)
{
    return vendaLista(ModoLista::Percentual, valorVenda, percentual, true);
}

// The left joins keep the price row even when the customer or product record is missing; its texts
// then come out empty instead of the price going unnoticed.
std::optional<PrecoAnterior> PrecoDiferenciadoExiste(db::Database &db, int empresa, int cliente,
                                                     int produto)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT C.RAZAO_SOCIAL, C.NOME_FANTASIA, P.DESCRICAO, CP.COMISSAO,"
                       " CP.VALOR_VENDA, CP.LUCRO FROM VD_CLIENTEPRECO CP LEFT JOIN TCLIENTES C"
                       " ON C.COD_EMP = CP.COD_EMP AND C.COD_CLI = CP.COD_CLI LEFT JOIN"
                       " CE_PRODUTOS P ON P.COD_EMP = CP.COD_EMP AND P.COD_PROD = CP.COD_PROD"
                       " WHERE CP.COD_EMP = ? AND CP.COD_CLI = ? AND CP.COD_PROD = ? AND"
                       " (CP.COD_REDE IS NULL OR CP.COD_REDE = 0)"),
        {empresa, cliente, produto});
    if (!q.next())
        return std::nullopt;
    return PrecoAnterior{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                         q.value(2).toString().trimmed(), q.value(3).toDouble(),
                         q.value(4).toDouble(),           q.value(5).toDouble()};
}

QString PerguntaPrecoAnterior(const PrecoAnterior &p)
{
    const QString fmt = QStringLiteral("#,##0.00");
    return QString::fromUtf8("Preço diferenciado já cadastrado para o cliente e produto"
                             " selecionados. Deseja excluir o preço anterior?") +
           u'\n' + QStringLiteral("Cliente    : ") + p.razaoSocial + QStringLiteral(" - ") +
           p.nomeFantasia + u'\n' + QStringLiteral("Produto    : ") + p.descricao + u'\n' +
           QString::fromUtf8("Comissão   : ") + formatFloat(fmt, p.comissao) + u'\n' +
           QStringLiteral("Valor Venda: ") + formatFloat(fmt, p.valorVenda) + u'\n' +
           QStringLiteral("Lucro      : ") + formatFloat(fmt, p.lucro);
}

// The inner joins make a price count only while the network still lists both the customer and the
// product. A row with a NULL COD_REDE cannot match them. The left joins just add the names.
std::optional<PrecoRede> VerificaPrecoRede(db::Database &db, int empresa, int cliente, int produto)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT CP.COD_CLI, C.NOME_FANTASIA, CP.COD_PROD, P.DESCRICAO"
                       " FROM VD_CLIENTEPRECO CP JOIN VD_NEGOCPRECO_REDE_CLIENTE RC ON"
                       " RC.COD_EMP = CP.COD_EMP AND RC.COD_REDE = CP.COD_REDE AND"
                       " RC.COD_CLI = CP.COD_CLI JOIN VD_NEGOCPRECO_REDE_PRODUTO RP ON"
                       " RP.COD_EMP = CP.COD_EMP AND RP.COD_REDE = CP.COD_REDE AND"
                       " RP.COD_PROD = CP.COD_PROD LEFT JOIN TCLIENTES C ON"
                       " C.COD_EMP = CP.COD_EMP AND C.COD_CLI = CP.COD_CLI LEFT JOIN CE_PRODUTOS"
                       " P ON P.COD_EMP = CP.COD_EMP AND P.COD_PROD = CP.COD_PROD"
                       " WHERE CP.COD_EMP = ? AND CP.COD_CLI = ? AND CP.COD_PROD = ?"),
        {empresa, cliente, produto});
    if (!q.next())
        return std::nullopt;
    return PrecoRede{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toInt(),
                     q.value(3).toString().trimmed()};
}

QString MensagemPrecoRede(const PrecoRede &p, const QString &acao)
{
    return QString::fromUtf8("Negociação de Preços por Rede já criada com: ") + u'\n' +
           QStringLiteral("* Cliente: ") + QString::number(p.cliente) + QStringLiteral(" - ") +
           p.nomeFantasia + u'\n' + QStringLiteral("* Produto: ") + QString::number(p.produto) +
           QStringLiteral(" - ") + p.descricao + u'\n' + QStringLiteral("Por favor, para ") + acao +
           QString::fromUtf8(" esse cadastro, vá até a Rotina de Negociação de Preços por Rede.");
}

// Opens no transaction of its own: GravaPrecoDiferenciado calls it inside its transaction, so a
// save that fails later also undoes this deletion. Finding no row is not an error.
void ExcluiPrecoAnterior(db::Database &db, int empresa, int cliente, int produto)
{
    db.exec(QStringLiteral("DELETE FROM VD_CLIENTEPRECO WHERE COD_EMP = ? AND COD_CLI = ? AND"
                           " COD_PROD = ? AND ") +
                semRede,
            {empresa, cliente, produto});
}

bool GravaPrecoDiferenciado(db::Database &db, db::Dataset &precos, int empresa, bool excluiAnterior,
                            const std::function<void()> &posta)
{
    if (!editando(precos))
        return false;
    // Set before the post, because `posta` may post the record itself and leaves no later moment
    // to fill in the company.
    precos.FieldByName(QStringLiteral("COD_EMP")).SetValue(empresa);
    db::Transaction tx(db);
    // The old row goes before the new one is posted, so that the pair does not hold two own prices
    // at once. The customer and product are read from the record still being edited.
    if (excluiAnterior) {
        try {
            ExcluiPrecoAnterior(db, empresa,
                                precos.FieldByName(QStringLiteral("COD_CLI")).AsInteger(),
                                precos.FieldByName(QStringLiteral("COD_PROD")).AsInteger());
        } catch (const std::exception &e) {
            throw Error(
                QString::fromUtf8("Não foi possível fazer a deleção do registro. Msg Org: ") +
                errorMessage(e));
        }
    }
    if (posta)
        posta();
    else
        precos.Post();
    // A posted dataset has left the Insert and Edit states, so still being in one means the post
    // did not happen. Returning before the commit drops the deletion along with it.
    if (editando(precos))
        return false; // refused by the template's own checks: the earlier price stays
    tx.commit();
    return true;
}

int ReajustaPrecosProduto(db::Database &db, int empresa, int produto, double percentual)
{
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    if (!(percentual > 0))
        throw Error(QStringLiteral("Percentual de reajuste deve ser maior que zero!"));
    db::Transaction tx(db);
    // Read once, as it is the same for every customer. A missing product or a NULL value reads as
    // 0, which leaves the margin absent below.
    const double compra = db.scalar(QStringLiteral("SELECT VR_COMPRA FROM CE_PRODUTOS WHERE"
                                                   " COD_EMP = ? AND COD_PROD = ?"),
                                    {empresa, produto})
                              .toDouble();
    // The codes are collected first and the query ends with this block, so no result set is being
    // read while the same table is updated.
    QList<int> clientes;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_CLI FROM VD_CLIENTEPRECO WHERE"
                                             " COD_EMP = ? AND COD_PROD = ? AND ") +
                                  semRede + QStringLiteral(" ORDER BY COD_CLI"),
                              {empresa, produto});
        while (q.next())
            clientes << q.value(0).toInt();
    }
    for (int cliente : std::as_const(clientes)) {
        // Written only over the value it was computed from; a row another workstation changed
        // meanwhile is read again and raised from its new value.
        for (;;) {
            const QVariant atual = db.scalar(
                QStringLiteral("SELECT VALOR_VENDA FROM VD_CLIENTEPRECO WHERE COD_EMP = ? AND"
                               " COD_CLI = ? AND COD_PROD = ?"),
                {empresa, cliente, produto});
            // The row was deleted meanwhile or has no sale value. Without this exit the loop would
            // retry forever, as no update could match it.
            if (atual.isNull())
                break;
            const double antes = ArredondaValor(atual.toDouble(), 2);
            const double novo = ValorReajustado(antes, percentual);
            const std::optional<double> lucro = CalculaLucro(compra, novo);
            // Two statements, because LUCRO must stay out of the SET list when there is no margin.
            // With a purchase value of 10.00, 12.35 raised by 10 % becomes 13.59 and LUCRO 35.90.
            // The 0.005 tolerance avoids comparing a bound double for exact equality.
            QSqlQuery u =
                lucro ? db.exec(QStringLiteral("UPDATE VD_CLIENTEPRECO SET VALOR_VENDA = ?,"
                                               " LUCRO = ? WHERE COD_EMP = ? AND COD_CLI = ? AND"
                                               " COD_PROD = ? AND ABS(VALOR_VENDA - ?) < 0.005"),
                                {novo, *lucro, empresa, cliente, produto, antes})
                      : db.exec(QStringLiteral("UPDATE VD_CLIENTEPRECO SET VALOR_VENDA = ?"
                                               " WHERE COD_EMP = ? AND COD_CLI = ? AND"
                                               " COD_PROD = ? AND ABS(VALOR_VENDA - ?) < 0.005"),
                                {novo, empresa, cliente, produto, antes});
            // If 20.00 was read and another workstation stored 22.00 before this update, no row
            // matches; the next turn reads 22.00 and, at 10 %, writes 24.20.
            if (u.numRowsAffected() > 0)
                break;
        }
    }
    tx.commit();
    return int(clientes.size());
}

} // namespace tarvo::pricing
