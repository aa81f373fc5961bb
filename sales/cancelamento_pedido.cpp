#include "sales/cancelamento_pedido.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "payables/despesa_pedido.h"
#include "sales/consulta_pedido_venda.h"
#include "sales/estorno_pedido.h"
#include "sales/trava_pedido.h"
#include "sales/pedido_auditoria.h"
#include "sales/pedidos_ecommerce.h"
#include "sales/regras_pedido.h"
#include "sales/tdm_integradores.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

using namespace Qt::StringLiterals;

QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

// Runs a step that may fail without stopping the cancellation; its failure becomes a warning.
template <typename F>
void passoOpcional(db::Database &db, QStringList &avisos, const QString &prefixo, F &&f)
{
    db::Savepoint sp(db);
    try {
        f();
        sp.release();
    } catch (const std::exception &e) {
        sp.rollback();
        avisos << prefixo + errorMessage(e);
    }
}

// An invoice of the order, whether only written, numbered or released, forbids it.
std::optional<RecusaCancelamento> verificaLancamentoFiscal(db::Database &db, int company,
                                                           int order)
{
    const std::optional<int> lanc = LancamentoFiscalPedido(db, company, order);
    if (!lanc)
        return std::nullopt;
    return RecusaCancelamento{u"Pedido de venda gerou o lançamento fiscal de nº %1, cancelamento "
                              "não permitido.\nCancelar N.F. e depois pedido de venda"_s.arg(*lanc)};
}

std::optional<RecusaCancelamento> verificaProntaEntrega(db::Database &db, int company, int order)
{
    try {
        const int vinculos =
            db.scalar(u"SELECT COUNT(*) FROM (SELECT COD_PED FROM PE_CARREGTO_DOCTOS WHERE"
                      " COD_EMP = ? AND COD_PED = ? UNION ALL SELECT COD_PED FROM"
                      " PE_CARREGTO_DOCTOS WHERE COD_EMP = ? AND COD_PED_NF = ? UNION ALL"
                      " SELECT COD_PED FROM PE_CARREGTO_RECARGA_DOCTOS WHERE COD_EMP = ? AND"
                      " COD_PED = ?) V"_s,
                      {company, order, company, order, company, order})
                .toInt();
        if (vinculos > 0)
            return RecusaCancelamento{
                u"Pedido de venda foi gerado pela rotina de Pronta Entrega, impossível cancelar!"_s};
    } catch (const std::exception &e) {
        return RecusaCancelamento{
            u"ERRO ao pesquisar vínculo do pedido com a rotina de Pronta Entrega!\nMsg.Original: "_s +
                errorMessage(e),
            u"E"_s};
    }
    return std::nullopt;
}

} // namespace

std::optional<PedidoCancelamento> LePedidoCancelamento(db::Database &db, int company, int order)
{
    QSqlQuery q = db.exec(u"SELECT P.COD_DIV, P.SITUACAO, P.STATUS_PED, P.NF, P.NUMVENPDV,"
                          " T.APELIDO, P.TIPO_MOVTO, P.PEDIDO_INTEGRADOR, P.VR_PEDIDO, P.ID_PDA,"
                          " P.COD_CLI, P.COD_USER_STATUS_PED, P.ESTACAO_STATUS_PED"
                          " FROM PV_PEDIDO P LEFT JOIN VD_TIPOMOVTO T ON"
                          " T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.TIPO_MOVTO"
                          " WHERE P.COD_EMP = ? AND P.COD_PED = ?"_s,
                          {company, order});
    if (!q.next())
        return std::nullopt;
    PedidoCancelamento p;
    p.company = company;
    p.order = order;
    p.branch = q.value(0).toInt();
    p.situacao = texto(q.value(1));
    p.statusPed = texto(q.value(2));
    p.nf = q.value(3);
    p.numVenPdv = texto(q.value(4));
    p.apelidoTipoMovto = texto(q.value(5));
    p.tipoMovto = q.value(6);
    p.pedidoIntegrador = texto(q.value(7));
    p.vrPedido = q.value(8).toDouble();
    p.idPda = texto(q.value(9));
    p.codCli = q.value(10).toInt();
    p.codUserStatusPed = q.value(11).toInt();
    p.estacaoStatusPed = texto(q.value(12));
    return p;
}

std::optional<RecusaCancelamento> VerificaCancelamentoPedido(db::Database &db, int company,
                                                             int user, int order)
{
    // The button's visibility is not the guard: the right is asked again here.
    if (!UsuarioTemItemMenu(db, company, user, u"Vendas"_s, 2, 10))
        return RecusaCancelamento{u"Usuário sem permissão para cancelar pedido de venda."_s};
    const std::optional<PedidoCancelamento> p = LePedidoCancelamento(db, company, order);
    if (!p)
        return RecusaCancelamento{u"Pedido de Venda não encontrado"_s};
    if (!p->numVenPdv.isEmpty())
        return RecusaCancelamento{u"Não é possivel cancelar pedido de venda originário do PDV!"_s};
    if (p->apelidoTipoMovto == u"PED RASCUNHO AFV"_s)
        return RecusaCancelamento{u"Não é possivel cancelar Pedido Rascunho AFV!"_s};
    if (p->situacao == u"C"_s)
        return RecusaCancelamento{u"Pedido de venda já cancelado !"_s};
    if (!p->nf.isNull() && p->nf.toInt() != 0)
        return RecusaCancelamento{u"Pedido de venda gerou NF, cancelamento não permitido.\n"
                                  "Cancelar N.F. e depois pedido de venda"_s};
    if (auto recusa = verificaLancamentoFiscal(db, company, order))
        return recusa;
    if (p->pedidoIntegrador == u"S"_s && !PedidoWebPermiteCancelamento(db, company, order))
        return RecusaCancelamento{
            u"Pedido deve ser cancelado no ecommerce antes de ser cancelado no sistema!"_s};
    if (p->vrPedido < 0 || p->tipoMovto.toInt() == 2)
        return RecusaCancelamento{u"Não é permitido cancelamento de pedido com valor menor do que\n"
                                  "zero ou gerado a partir de uma devolução. Operação cancelada!"_s};
    if (auto recusa = verificaProntaEntrega(db, company, order))
        return recusa;
    // An order open in an entry form (but the user's own) or at the billing centre is not
    // cancelled under it.
    const DonoTrava dono = DonoTrava::atual();
    if (p->statusPed == u"B"_s &&
        !(p->codUserStatusPed == dono.codUsuario && p->estacaoStatusPed == dono.estacao.left(30)))
        return RecusaCancelamento{u"Pedido de Venda já está sendo utilizado por outro usuário."_s,
                                  u"E"_s};
    if (p->statusPed == u"H"_s)
        return RecusaCancelamento{u"Pedido de venda já está sendo utilizado por outro usuário na "
                                  "Central de Faturamento."_s,
                                  u"E"_s};
    return std::nullopt;
}

ResultadoCancelamento CancelaPedido(db::Database &db, int company, int user, int order,
                                    const QString &motivo, const QString &apelido,
                                    const QString &nome, EstornoCancelamentoPedido &estorno)
{
    // The reason is kept as typed, in capitals: one that does not fit is refused, not cut.
    const QString motivoGravado = motivo.trimmed().toUpper();
    db::requireFitsColumn(u"PV_PEDIDO"_s, u"MOTIVO_CANCEL"_s, motivoGravado, u"Motivo"_s);
    ResultadoCancelamento resultado;
    if ((resultado.recusa = VerificaCancelamentoPedido(db, company, user, order)))
        return resultado;
    // Read once more: another desk may have cancelled it since the refusals were asked.
    const PedidoCancelamento p = *LePedidoCancelamento(db, company, order);
    if (p.situacao == u"C"_s) {
        resultado.recusa = RecusaCancelamento{u"Pedido de venda já cancelado !"_s};
        return resultado;
    }
    const bool finalizado = p.situacao == u"F"_s;
    if (finalizado) {
        const int presos =
            db.scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = ? AND COD_EMP = ? AND"
                      " TIPO = 'PD' AND COD_DIV = ? AND (DT_PAGTO IS NOT NULL OR"
                      " BOLID IS NOT NULL)"_s,
                      {order, company, p.branch})
                .toInt();
        if (presos > 0) {
            resultado.recusa = RecusaCancelamento{
                u"Titulo liquidado ou boleto de cobrança relacionado.\nCancelamento não permitido !"_s};
            return resultado;
        }
    }

    // The audit flags: the newest audit row; without one, the movement type's own flags (and,
    // for the reversal of a finalised order, sales and stock enabled).
    EntradaAuditoriaPedido entrada =
        MontaEntradaAuditoriaPedido(db, company, order, ContagemItensAuditoria::Todos);
    const bool auditado = AplicaFlagsUltimaAuditoria(db, company, order, entrada);
    const auto habilita = [&](const QVariant &v) {
        return !auditado || texto(v).isEmpty() || texto(v) == u"S"_s;
    };

    db::Transaction tx(db);
    // The order is held against entry forms of other desks until the end.
    if (!SeguraPedidoNaTransacao(db, company, order, DonoTrava::atual())) {
        resultado.recusa = RecusaCancelamento{
            u"Pedido de Venda já está sendo utilizado por outro usuário."_s, u"E"_s};
        return resultado;
    }
    // Read again under the hold: another desk may have cancelled it meanwhile.
    const std::optional<PedidoCancelamento> atual = LePedidoCancelamento(db, company, order);
    if (!atual || atual->situacao != p.situacao || atual->situacao == u"C"_s) {
        resultado.recusa = RecusaCancelamento{u"Pedido de venda já cancelado !"_s};
        return resultado;
    }
    // Asked again under the hold: an emission that took the order first has committed its
    // invoice by now, and one that comes after waits for this transaction and finds 'C'.
    if ((resultado.recusa = verificaLancamentoFiscal(db, company, order)))
        return resultado;
    const QDateTime agora = db.serverDateTime();
    // The header first, on the situation and lock read: a cancellation from another desk, or an
    // entry form opening the order meanwhile, leaves nothing to update.
    const QSqlQuery cabecalho = db.exec(
        u"UPDATE PV_PEDIDO SET SITUACAO = 'C', USUARIO = ?, OBS = ?, USUARIO_CANCEL = ?,"
        " DATA_HORA_CANCEL = ?, MOTIVO_CANCEL = ?, COD_LOTE = NULL"
        " WHERE COD_EMP = ? AND COD_PED = ? AND SITUACAO = ? AND SITUACAO <> 'C'"_s,
        {apelido, u"CANCELADO EM "_s + agora.date().toString(u"dd/MM/yyyy"_s),
         apelido, agora, motivoGravado, company, order,
         p.situacao});
    if (cabecalho.numRowsAffected() != 1) {
        resultado.recusa = RecusaCancelamento{
            u"Pedido de Venda já está sendo utilizado por outro usuário."_s, u"E"_s};
        return resultado;
    }
    if (finalizado)
        estorno.estornaPedidoFinalizado(db, p, habilita(entrada.MOVTO_HAB_VENDA),
                                        habilita(entrada.MOVTO_HAB_ESTOQUE), apelido);

    passoOpcional(db, resultado.avisos,
                  u"Ocorreu um erro ao realizar o armazenamento de Tracking do Pedido!\n"
                  "Msg.Original: "_s,
                  [&] {
                      if (IntegracaoUnileverAtiva(db, company))
                          GravaPedidoTracking(db, company, order, 3);
                  });
    if (p.pedidoIntegrador == u"S"_s)
        passoOpcional(db, resultado.avisos,
                      u"Erro ao inserir o tracking do integrador! \nMsg.Original: "_s, [&] {
                          Tdm_integradores integradores(db);
                          int integrador = 0;
                          if (integradores.VerificaSolicitacaoTracking(company, order, integrador))
                              integradores.GravaTrackingIntegrador(company, order, integrador, 3);
                      });
    if (p.vrPedido >= 0)
        passoOpcional(db, resultado.avisos,
                      u"Impossível excluir vinculo de devolução - Msg Orig: "_s, [&] {
                          db.exec(u"DELETE FROM PV_PED_DESCTO WHERE COD_EMP = ? AND COD_FIL = ?"
                                  " AND COD_PED = ?"_s,
                                  {company, p.branch, order});
                      });

    // The audit row keeps the order as it stood, with the cancelling user's name.
    GravaAuditoriaPedido(db, entrada, u"CANCELADO"_s, nome);

    passoOpcional(db, resultado.avisos,
                  u"Erro ao liberar lançamentos vinculados ao pedido de suprimento. Msg Orig.: "_s,
                  [&] {
                      const int parametros =
                          db.scalar(u"SELECT COUNT(*) FROM CE_PARAM_CONS_EMP WHERE COD_EMP = ?"
                                    " AND COD_DIV = ?"_s,
                                    {company, p.branch})
                              .toInt();
                      if (parametros > 0)
                          db.exec(u"DELETE FROM PV_PEDIDO_SUPR WHERE COD_EMP = ? AND"
                                  " COD_PED = ?"_s,
                                  {company, order});
                  });
    if (!p.idPda.isEmpty())
        passoOpcional(db, resultado.avisos,
                      u"Não foi possível atualizar o retorno do pedido. (cod 13) Mensagem "
                      "Original : "_s,
                      [&] { AtualizaStatusPedidoEnvio(db, company, order, u"C"_s, u"C"_s); });
    tx.commit();
    return resultado;
}

void EstornoCancelamentoPadrao::estornaPedidoFinalizado(db::Database &db,
                                                        const PedidoCancelamento &p,
                                                        bool habVenda, bool habEstoque,
                                                        const QString &usuario)
{
    if (habVenda)
        payables::SP_ERP_EXCVBEXTRATO_DEVOLPEDVDA(db, p.company, p.branch, p.order);
    payables::SP_ERP_INCVBEXTRATO_DEDTPMOVPEDVDA(db, p.company, p.branch, p.order);
    ExcluiPrevisaoReceberPedido(db, p.company, p.order);

    // The payables the order produced, with their instalments.
    const auto excluiPagar = [&](int fornecedor, const char *coluna, const QString &tipo) {
        const QString cond = u"COD_EMP = ? AND COD_FORN = ? AND %1 = ? AND TIPO_TITULO = ? AND"
                             " COD_DIV = ? AND FLAG = 'D'"_s.arg(QLatin1String(coluna));
        const QVariantList params{p.company, fornecedor, p.order, tipo, p.branch};
        db.exec(u"DELETE FROM CP_PARCELAS WHERE EXISTS (SELECT 1 FROM CP_TITULOS WHERE "_s + cond +
                    u" AND CP_TITULOS.COD_EMP = CP_PARCELAS.COD_EMPR AND"
                    " CP_TITULOS.COD_FORN = CP_PARCELAS.COD_FORN AND"
                    " CP_TITULOS.TITULO = CP_PARCELAS.COD_TITULO AND"
                    " CP_TITULOS.TIPO_TITULO = CP_PARCELAS.TIPO)"_s,
                params);
        db.exec(u"DELETE FROM CP_TITULOS WHERE "_s + cond, params);
    };
    const int despesas =
        db.scalar(u"SELECT DESPESAS_EXTRAS FROM TPARAMETROS WHERE COD_EMP = ?"_s, {p.company})
            .toInt();
    if (despesas != 0)
        excluiPagar(despesas, "TITULO", u"PV"_s);
    QSqlQuery c = db.exec(u"SELECT CLIGERVDA, CLICTADESP FROM TCLIENTES WHERE COD_EMP = ? AND"
                          " COD_CLI = ?"_s,
                          {p.company, p.codCli});
    if (c.next() && texto(c.value(0)) == u"N"_s && c.value(1).toInt() != 0) {
        const int conta = c.value(1).toInt();
        c.finish();
        excluiPagar(conta, "DOC", u"DP"_s);
    }
    if (habEstoque)
        EstornaEstoquePedido(db, p.company, p.order, p.branch, usuario,
                             MotivoEstornoEstoque::Cancelamento);
}

} // namespace tarvo::sales
