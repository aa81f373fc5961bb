/*
 * Creates the sales order that goes with a transfer of goods between branches, and cancels such an
 * order later. Both routines write inside one EscopoEscrita and call conclui() as their last
 * database step, so a failure on the way leaves the scope without it. Failures travel as a Falha
 * with finished text or as an ordinary exception, and the outer catch blocks turn either into
 * `mensagem` and a false result. Creation checks customer, payment term and movement type first,
 * then writes header, address, items with their stock movements, and totals. Cancellation changes
 * the header and then records an audit row.
 */
#include "sales/transferencia_filiais.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "sales/escopo_escrita.h"
#include "sales/pedido_auditoria.h"
#include "sales/regras_pedido.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <optional>

namespace tarvo::sales {

namespace {

// A failed step: its text, already complete.
struct Falha {
    // The type has no std::exception base, so handlers for ordinary errors do not catch it and its
    // text is not wrapped a second time.
    QString texto;
};

QString comOriginal(const QString &texto, const std::exception &e)
{
    return texto + QStringLiteral("\nMsg.Original: ") + errorMessage(e);
}

// Runs `step`; a raised error becomes a Falha with `texto` and the original message.
template <class Step> auto passo(const QString &texto, Step &&step)
{
    try {
        // Hands back whatever the step returns; the steps below return nothing and pass their
        // values out through captured references.
        return step();
    } catch (const Falha &) {
        throw;
    } catch (const std::exception &e) {
        throw Falha{comOriginal(texto, e)};
    }
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

} // namespace

bool GeraPedidoTransferenciaFiliais(db::Database &db, int company, int branch, int customer,
                                    int movementType, const QDate &date, QString &mensagem,
                                    int &pedido, const QList<ItemTransferencia> &itens)
{
    // Both outputs are reset first, so after a failure `pedido` is 0 even when a number had
    // already been drawn.
    mensagem.clear();
    pedido = 0;
    const QString obs = QStringLiteral("GERADO PELA TRANSFERÊNCIA ENTRE FILIAIS");
    const db::TRyApplicationContextUserData user = usuario();
    try {
        EscopoEscrita escopo(db);

        // Runs outside passo, so an exception raised here reaches `mensagem` with its own text
        // only; a number below 1 counts as a failure as well.
        const int order = GeraNumeroPedidoVenda(db, company);
        if (order < 1)
            throw Falha{QStringLiteral("NÃO foi possível obter próximo número de pedido de venda! "
                                       "Entre em contato com o suporte técnico.")};

        int seller = 0;
        int term = 0;
        passo(QStringLiteral("ERRO ao obter dados do cliente para geração do pedido de venda!"),
              [&] {
                  QSqlQuery q = db.exec(QStringLiteral("SELECT VENDEDOR, CPG FROM TCLIENTES "
                                                       "WHERE COD_EMP = ? AND COD_CLI = ?"),
                                        {company, customer});
                  if (!q.next())
                      throw Falha{QStringLiteral(
                          "NÃO foi possível obter dados de cliente para geração do pedido de "
                          "venda! Entre em contato com o suporte técnico.")};
                  // toInt gives 0 for a null or non-numeric column, which the check after this
                  // step reports as an incomplete customer record.
                  seller = q.value(0).toInt();
                  term = q.value(1).toInt();
              });
        if (seller < 1 || term < 1)
            throw Falha{QStringLiteral("Dados incompletos de vendedor e/ou condição de pagamento "
                                       "no cadastro do cliente %1 para geração do pedido de venda!")
                            .arg(customer)};

        int interval = 0;
        passo(QStringLiteral("ERRO ao obter intervalo da condição de pagamento!"), [&] {
            QSqlQuery q = db.exec(
                QStringLiteral("SELECT INTERVALO FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?"),
                {company, term});
            if (!q.next())
                throw Falha{QStringLiteral("Não foi possível obter detalhes da condição de "
                                           "pagamento do pedido de venda!")};
            // A null interval becomes 0, which puts the due date on the order date itself.
            interval = q.value(0).toInt();
        });

        passo(QStringLiteral("ERRO ao obter detalhes do tipo de movimento utilizado no pedido de "
                             "venda!"),
              [&] {
                  QSqlQuery q =
                      db.exec(QStringLiteral("SELECT HAB_FINANCEIRO FROM VD_TIPOMOVTO WHERE "
                                             "COD_EMP = ? AND COD_TIPO_OP = ?"),
                              {company, movementType});
                  if (!q.next())
                      throw Falha{QStringLiteral(
                          "Não foi possível encontrar detalhes do tipo de movimento! Entre em "
                          "contato com o suporte técnico.")};
                  // Only the presence of a value is checked; what it says is neither kept nor used
                  // further down.
                  if (q.value(0).toString().trimmed().isEmpty())
                      throw Falha{QStringLiteral(
                          "Informação de financeiro no tipo de movimento está incompleta! Entre "
                          "em contato com o suporte técnico.")};
              });

        // Midnight of the transfer date serves as both DATA and DT_ENTREGA. DT_VECTO is that date
        // plus the term's interval: 30 days from 10 March is 9 April.
        const QDateTime day(date, QTime(0, 0));
        passo(QStringLiteral("ERRO ao inserir pedido de venda!"), [&] {
            // The header goes in before the address, which is selected through it. Four of the 17
            // columns (SITUACAO, FLAG, GERAUTNF and AUTORIZACAO) are literals in the SQL, so the
            // 13 parameters skip them; a new column must keep both sequences in step.
            db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, "
                                   "DATA, SITUACAO, FLAG, DT_ENTREGA, DT_VECTO, USUARIO_CADASTRO, "
                                   "DATA_HORA_CADASTRO, COD_PAGTO, GERAUTNF, TIPO_MOVTO, "
                                   "COD_VEND, OBS, AUTORIZACAO) VALUES (?, ?, ?, ?, ?, 'F', 'N', "
                                   "?, ?, ?, ?, ?, '0', ?, ?, ?, 'SEMGERVDA')"),
                    {company, order, branch, customer, day, day,
                     QDateTime(date.addDays(interval), QTime(0, 0)), user.name.left(60),
                     db.serverDateTime(), term, movementType, seller, obs});
        });

        passo(QStringLiteral("ERRO ao inserir endereço do pedido de venda!"), [&] {
            // Copies the customer's address with TIPO 'E' and PADRAO 'S' by joining on the header
            // just inserted. A customer without such an address gets no row here, and the step
            // still succeeds.
            db.exec(QStringLiteral(
                        "INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ENDERECO, NUMERO, "
                        "COMPLEMENTO, BAIRRO, CIDADE, CEP, UF) SELECT PED.COD_EMP, PED.COD_PED, "
                        "CLI.ENDERECO, CLI.NUMERO, CLI.COMPLEMENTO, CLI.BAIRRO, CLI.COD_CID, "
                        "CLI.CEP, CLI.UF FROM PV_PEDIDO PED INNER JOIN TCLIENTES_ENDERECOS CLI "
                        "ON (PED.COD_EMP = CLI.COD_EMP AND PED.COD_CLI = CLI.COD_CLI) WHERE "
                        "PED.COD_EMP = ? AND PED.COD_PED = ? AND CLI.TIPO = 'E' AND "
                        "CLI.PADRAO = 'S'"),
                    {company, order});
        });

        // The order value adds the unrounded products; each item's total is rounded.
        double total = 0;
        const QString history =
            QStringLiteral("Faturamento pelo pedido de venda %1 filial %2").arg(order).arg(branch);
        int position = 0;
        // An empty list skips this loop and leaves an order with a value of 0. ITEM is numbered
        // from 1 in the sequence of the list.
        for (const ItemTransferencia &item : itens) {
            ++position;
            // Multiplies the values as received, before the rounding for the row, so VR_TOTAL can
            // differ from the stored QTD × VR_UNIT: 100 units at 1.234 are stored with a price of
            // 1.23 and a total of 123.40.
            const double product = item.QTD * item.VR_UNIT;
            passo(QStringLiteral("ERRO ao inserir itens do pedido de venda!"), [&] {
                const double qtd = ArredondaValor(item.QTD, 3);
                const double unit = ArredondaValor(item.VR_UNIT, 2);
                // The rounded unit price is written as both VR_UNIT and VR_CUSTO, and the rounded
                // quantity as both QTD and QTD_SOLIC; discount and commission are fixed at 0.
                db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, "
                                       "UNID, QTD, QTD_SOLIC, VR_UNIT, VR_TOTAL, VR_CUSTO, "
                                       "DESCONTO, COMISSAO, CANCELADO, COD_FIL_EST_FISICO, "
                                       "PE_QTD, PE_UND, FATOR_QTD, FATOR_UND) VALUES (?, ?, ?, ?, "
                                       "?, ?, ?, ?, ?, ?, 0, 0, 'N', ?, ?, ?, ?, ?)"),
                        {company, order, position, QString::number(item.COD_PROD), item.UNID, qtd,
                         qtd, unit, ArredondaValor(product, 2), unit, branch,
                         ArredondaValor(item.PE_QTD, 2), item.PE_UNID,
                         ArredondaValor(item.FATOR, 2), item.FATORUN});
            });
            // Three items of 0.334 add up to 1.002 and give an order value of 1.00, while their
            // rows hold 0.33 each.
            total += product;
            passo(QStringLiteral("ERRO ao movimentar estoque dos produtos pelo pedido de venda!"),
                  [&] {
                      // The stock moves by the quantity as received, not by the three-decimal one
                      // in the row. It goes through the same connection inside the write scope,
                      // item by item, so a failure here stops the whole order.
                      stock::MovimentaEstoque(db, company, branch, item.COD_PROD, item.UNID,
                                              QStringLiteral("S"), item.QTD, history, user.nickname,
                                              QStringLiteral("0"), QStringLiteral("N"),
                                              QStringLiteral("S"));
                  });
        }

        passo(QStringLiteral("ERRO ao atualizar valores totais do pedido de venda!"), [&] {
            // Value and cost of the order are the same figure, in line with the items, whose cost
            // equals their price.
            const double value = ArredondaValor(total, 2);
            db.exec(QStringLiteral("UPDATE PV_PEDIDO SET VR_PEDIDO = ?, VR_CUSTO = ? WHERE "
                                   "COD_EMP = ? AND COD_PED = ?"),
                    {value, value, company, order});
        });

        // The order number is handed out only after this call; if it raises, the caller gets false
        // and 0.
        escopo.conclui();
        pedido = order;
        return true;
    } catch (const Falha &f) {
        // This text is already complete, so nothing is added to it.
        mensagem = f.texto;
    } catch (const std::exception &e) {
        // Beginning or ending the routine's own transaction.
        mensagem = errorMessage(e);
    }
    return false;
}

bool CancelaPedidoTransferencia(db::Database &db, int company, int transferencia, int branch,
                                int order, QString &mensagem)
{
    mensagem.clear();
    const db::TRyApplicationContextUserData user = usuario();
    // The texts are narrow literals with accented letters, hence fromUtf8; reading them as Latin-1
    // would garble them.
    const auto falha = [](const char *texto, const std::exception &e) {
        return Falha{QString::fromUtf8(texto) + errorMessage(e)};
    };
    try {
        EscopoEscrita escopo(db);

        try {
            // A single server time feeds both the date in OBS and DATA_HORA_CANCEL, so the two
            // cannot fall on different days.
            const QDateTime now = db.serverDateTime();
            // The branch is part of the key, so an order number belonging to another branch
            // matches nothing. OBS is replaced, so the note written at creation is lost.
            const QSqlQuery q = db.exec(
                QStringLiteral("UPDATE PV_PEDIDO SET SITUACAO = 'C', USUARIO = ?, OBS = ?, "
                               "USUARIO_CANCEL = ?, DATA_HORA_CANCEL = ?, MOTIVO_CANCEL = ? "
                               "WHERE COD_EMP = ? AND COD_DIV = ? AND COD_PED = ?"),
                {user.nickname,
                 QStringLiteral("CANCELADO EM ") +
                     now.date().toString(QStringLiteral("dd/MM/yyyy")),
                 user.nickname, now,
                 QStringLiteral("NF ref. à Transf. %1 foi inutilizada.").arg(transferencia),
                 company, branch, order});
            // An UPDATE that matches no row is not an SQL error, so the count has to be tested. Qt
            // reports -1 when it cannot tell the count, and that is treated as not found too.
            // Raised inside this try, the error gets the same prefix as a failed UPDATE.
            if (q.numRowsAffected() <= 0)
                throw Error(QStringLiteral("Pedido %1 não encontrado na filial %2.")
                                .arg(order)
                                .arg(branch));
        } catch (const std::exception &e) {
            throw falha("Erro ao atualizar situação do pedido de venda! Msg. Original: ", e);
        }

        EntradaAuditoriaPedido entrada;
        try {
            // Built after the UPDATE and within the same scope, so the order is looked up once its
            // cancellation has been written.
            entrada =
                MontaEntradaAuditoriaPedido(db, company, order, ContagemItensAuditoria::Todos);
        } catch (const std::exception &e) {
            throw falha("Erro ao pesquisar dados do pedido de venda! Msg. Original: ", e);
        }

        // The movement flags come from the order's latest audit row; an order never audited
        // (a transfer order is born without one) keeps its movement type's current flags.
        try {
            // Adjusts the entry assembled above, so it must follow it. It must also come before
            // the new audit row is saved, or that row would itself be the order's latest.
            AplicaFlagsUltimaAuditoria(db, company, order, entrada);
        } catch (const std::exception &e) {
            throw falha("Erro ao pesquisar dados de auditoria do pedido de venda! Msg. Original: ",
                        e);
        }

        try {
            GravaAuditoriaPedido(db, entrada, QStringLiteral("CANCELADO"), user.name);
        } catch (const std::exception &e) {
            throw falha("Erro ao inserir dados de auditoria do pedido de venda! Msg. Original: ",
                        e);
        }

        // Reached only once the audit row is in, so a cancellation is not concluded without its
        // audit record.
        escopo.conclui();
        return true;
    } catch (const Falha &f) {
        mensagem = f.texto;
    } catch (const std::exception &e) {
        // Takes errors raised outside the wrapped steps, such as those from opening or concluding
        // the scope, with their own message only.
        mensagem = errorMessage(e);
    }
    return false;
}

} // namespace tarvo::sales
