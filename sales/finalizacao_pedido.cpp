#include "sales/finalizacao_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "invoicing/numeracao_pedido_venda.h"
#include "payables/despesa_pedido.h"
#include "receivables/tdm_crp.h"
#include "receivables/titulo_pedido.h"
#include "sales/auditoria_pedido_lote.h"
#include "sales/escritores_pedido.h"
#include "sales/etapa_finalizacao.h"
#include "sales/order_entry_services.h"
#include "sales/parametros_venda.h"
#include "sales/pedido_auditoria.h"
#include "sales/regras_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/volumes_pedido.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

using db::originalMessage;
using etapa::flag;
using etapa::step;

namespace {

int intOf(const db::Dataset &d, const QString &field)
{
    return d.FieldByName(field).AsInteger();
}

QString currentUserName()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

// The caller's row takes the values in memory; its own settings decide whether a post writes.
template <typename Body> void editRecord(db::Dataset &record, Body body)
{
    const bool editing =
        record.State() == db::DatasetState::Edit || record.State() == db::DatasetState::Insert;
    if (!editing)
        record.Edit();
    body();
    if (!editing)
        record.Post();
}

// Whether the order's customer (and the customer's city), seller and movement type are on
// record, each looked up by its key from the order's row: joined to the order, a database never
// analysed looked for the order among each customer's orders.
bool cadastrosDoPedido(db::Database &db, int company, db::Dataset &pedido)
{
    const QVariant cliente = pedido.FieldByName(u"COD_CLI"_s).Value();
    const QVariant vendedor = pedido.FieldByName(u"COD_VEND"_s).Value();
    const QVariant tipo = pedido.FieldByName(u"TIPO_MOVTO"_s).Value();
    if (cliente.isNull() || vendedor.isNull() || tipo.isNull())
        return false;
    QSqlQuery q = db.exec(
        u"SELECT (SELECT COUNT(*) FROM TCLIENTES CLI INNER JOIN TCIDADES CID ON (CID.COD_EMP ="
        " CLI.COD_EMP AND CID.COD_CID = CLI.CIDADE) WHERE "_s +
            db::customerByKey(db, u"CLI"_s) +
            u"), (SELECT COUNT(*) FROM VD_VENDEDOR WHERE COD_EMP = ? AND COD_VEND = ?),"
        " (SELECT COUNT(*) FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND COD_TIPO_OP = ?)"_s,
        {company, cliente, company, vendedor, company, tipo});
    return q.next() && q.value(0).toInt() > 0 && q.value(1).toInt() > 0 &&
           q.value(2).toInt() > 0;
}

bool AbrePedidoVenda(Tdm_venda &dm, int company, int order, QString &texto)
{
    db::Database &db = dm.Connection();
    if (!step(texto, u"ERRO ao abrir dataset de pedidos! Msg.Original: "_s, [&] {
            dm.tbPed_item.Close();
            dm.tbPedido.Close();
            // The order's row is locked first: two billing centres finalise it one after the
            // other, never both from the same reading. Both reads go by the order's number
            // (the company an expression on PostgreSQL): never analysed, an index led by the
            // company ties with the key and bounds the company alone.
            db::lockRows(db,
                         u"SELECT COD_PED FROM PV_PEDIDO WHERE "_s +
                             db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                             u" = ? AND COD_PED = ?"_s,
                         {company, order})
                .finish();
            dm.tbPedido.setSql(u"SELECT PED.* FROM PV_PEDIDO PED WHERE "_s +
                               db::columnLeadingNoIndex(db, u"PED.COD_EMP"_s) +
                               u" = :COD_EMP AND PED.COD_PED = :COD_PED"_s);
            dm.tbPedido.ParamByName(u"COD_EMP"_s).SetAsInteger(company);
            dm.tbPedido.ParamByName(u"COD_PED"_s).SetAsInteger(order);
            dm.tbPedido.Open();
            if (!dm.tbPedido.IsEmpty() && !cadastrosDoPedido(db, company, dm.tbPedido)) {
                dm.tbPedido.Close();
                return;
            }
            // The items follow the order by company and order number.
            dm.tbPed_item.Open();
        }))
        return false;
    if (dm.tbPedido.IsEmpty()) {
        texto = u"Não foi possível abrir dataset de pedidos!"_s;
        return false;
    }
    return true;
}

bool AbreClientePedido(db::Dataset &clientes, int company, int customer, QString &texto)
{
    return step(texto, u"ERRO ao pesquisar dados do cliente! Msg.Original: "_s, [&] {
        clientes.Close();
        clientes.setSql(u"SELECT * FROM TCLIENTES WHERE "_s +
                        db::customerByKey(*clientes.database()));
        clientes.setParams({company, customer});
        clientes.Open();
    });
}

bool AbreCondicaoPagtoPedido(db::Dataset &condicao, db::Dataset &condicaoItens, int company,
                             int condition, QString &texto)
{
    return step(texto, u"ERRO ao pesquisar dados da condição de pagamento! Msg.Original: "_s, [&] {
        condicaoItens.Close();
        condicao.Close();
        condicao.setSql(u"SELECT * FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?"_s);
        condicao.setParams({company, condition});
        condicao.Open();
        condicaoItens.setSql(u"SELECT * FROM TCPG_ITENS WHERE COD_EMP = ? AND COD_PAGTO = ? "
                             "ORDER BY PARCELA"_s);
        condicaoItens.setParams({company, condition});
        condicaoItens.Open();
    });
}

bool AtualizaDataFaturamentoPedido(db::Database &db, db::Dataset &pedido, bool alteraSempre,
                                   QString &texto)
{
    const int company = intOf(pedido, u"COD_EMP"_s);
    int number = intOf(pedido, u"COD_PED"_s);
    if (pedido.State() == db::DatasetState::Insert &&
        !ProximoCodigoPedidoVenda(db, company, number, texto))
        return false;
    return step(texto, u"ERRO ao atualizar data de faturamento do pedido! Msg.Original: "_s, [&] {
        const QDateTime today = db::DataServidor(db);
        // An order is re-dated at its first finalisation only, unless every one re-dates it.
        const bool redate =
            alteraSempre ||
            db.scalar(u"SELECT DISTINCT(COD_PED) FROM PV_PEDIDO_AUDITORIA WHERE COD_EMP = ? AND "
                      "COD_PED = ? AND ACAO = 'FINALIZADO'"_s,
                      {company, number})
                .isNull();
        if (redate)
            editRecord(pedido, [&] { pedido.FieldByName(u"DATA"_s).SetValue(today); });
    });
}

bool RecalculaVencimentoPedido(db::Database &db, db::Dataset &pedido, db::Dataset &condicao,
                               db::Dataset &condicaoItens, QString &texto)
{
    return step(texto, u"ERRO ao recalcular vencimento do pedido! Msg.Original: "_s, [&] {
        const bool rows = condicaoItens.Active() && !condicaoItens.IsEmpty();
        const auto col = [&](const QString &name) {
            return rows ? condicaoItens.FieldByName(name).AsInteger() : 0;
        };
        const QDate due = receivables::RetornaVencimento(
            db, pedido.FieldByName(u"DT_ENTREGA"_s).AsDate(),
            condicao.IsEmpty() ? 0 : intOf(condicao, u"TIPO_VENCIMENTO"_s), col(u"PARCELA"_s),
            col(u"INTERVALO"_s), col(u"DIA_SEMANA_VENC"_s), col(u"DIA_FIXO_VENC"_s));
        editRecord(pedido, [&] {
            pedido.FieldByName(u"DT_VECTO"_s).SetValue(QDateTime(due, QTime(0, 0)));
        });
    });
}

bool RetornaDescontoContratoPedido(db::Database &db, db::Dataset &pedido, db::Dataset &cliente,
                                   const TipoMovimentoPedido &movto, double &fator, int &casas,
                                   QString &texto)
{
    if (flag(movto.HAB_VENDA) != u"S"_s || cliente.IsEmpty() ||
        flag(cliente.FieldByName(u"PESSOA_FJ"_s).Value()) != u"J"_s)
        return true;
    return step(texto, u"ERRO ao pesquisar desconto via Contrato Comercial. Msg.Original: "_s, [&] {
        const QString cnpj = cliente.FieldByName(u"CNPJ"_s).AsString().trimmed();
        const QDate date = pedido.FieldByName(u"DATA"_s).AsDate();
        const QDateTime day(date, QTime(0, 0));
        // A contract on the CNPJ root ('B') covers every branch of the customer's company.
        QSqlQuery q = db.exec(
            u"SELECT PERC_DESCONTO, CASAS_DECIMAIS FROM VD_CONTRATOCOMERCIAL WHERE COD_EMP = ? "
            "AND ((TIPO_CNPJ = 'B' AND CNPJ_BASE = ?) OR (COALESCE(TIPO_CNPJ, '') <> 'B' AND "
            "CNPJ_COMPLETO = ?)) AND DT_INICIAL_VIGENCIA <= ? AND DT_FINAL_VIGENCIA >= ? AND "
            "TIPO_INSTRUCAO_DESCONTO = '2'"_s,
            {intOf(pedido, u"COD_EMP"_s), cnpj.left(8), cnpj, day, day});
        if (q.next()) {
            fator = ArredondaValor(q.value(0).toDouble() / 100.0, 4);
            casas = q.value(1).toInt();
        }
    });
}

bool AtualizaValoresPedidoVenda(db::Database &db, db::Dataset &pedido,
                                const TipoMovimentoPedido &movto,
                                const ProcedimentosFinalizacao &procs, TotaisPedido &totais,
                                QString &texto)
{
    const int company = intOf(pedido, u"COD_EMP"_s);
    const int order = intOf(pedido, u"COD_PED"_s);
    return step(texto, u"ERRO ao atualizar dados do pedido de venda. Msg.Original: "_s, [&] {
        if (PedidoVinculadoB2B(db, order))
            totais.valor =
                ArredondaValor(totais.valor + pedido.FieldByName(u"VLR_FRETE"_s).AsFloat(), 4);
        const QString user = currentUserName();
        PRC_ERP_ATUALIZA_PV_PEDIDO_Args args;
        args.PCOD_EMP = company;
        args.PCOD_PED = order;
        args.PVR_PEDIDO = ArredondaValor(totais.valor, 2);
        args.PVR_CUSTO = ArredondaValor(totais.custo, 2);
        args.PVR_DESC = ArredondaValor(totais.desconto, 2);
        args.PVR_COMISSAO = ArredondaValor(totais.comissao, 2);
        args.PUSUARIO = user;
        args.PUSUARIO_ALTERACAO = user;
        if (flag(pedido.FieldByName(u"STATUS_PED"_s).Value()) != u"C"_s)
            args.PSTATUS_PED = u"D"_s;
        if (flag(movto.HAB_VENDA) == u"N"_s)
            args.PAUTORIZACAO = u"SEMGERVDA"_s;
        args.PDATA = pedido.FieldByName(u"DATA"_s).Value();
        args.PDT_VENCTO = pedido.FieldByName(u"DT_VECTO"_s).Value();
        procs.atualizaPedido(db, args);
        editRecord(pedido, [&] {
            pedido.FieldByName(u"VR_PEDIDO"_s).SetValue(totais.valor);
            pedido.FieldByName(u"VR_CUSTO"_s).SetValue(totais.custo);
            pedido.FieldByName(u"VR_DESC"_s).SetValue(totais.desconto);
            pedido.FieldByName(u"VR_COMISSAO"_s).SetValue(totais.comissao);
        });
    });
}

bool ExecutaVerba(db::Database &db, void (*verba)(db::Database &, int, int, int),
                  db::Dataset &pedido, const QString &prefix, QString &texto)
{
    return step(texto, prefix, [&] {
        verba(db, intOf(pedido, u"COD_EMP"_s), intOf(pedido, u"COD_DIV"_s),
              intOf(pedido, u"COD_PED"_s));
    });
}

bool GeraDespesaDescontoPedido(db::Database &db, db::Dataset &pedido, double desconto,
                               QString &texto)
{
    DespesaDescontoPedido despesa;
    despesa.company = intOf(pedido, u"COD_EMP"_s);
    despesa.titulo = intOf(pedido, u"COD_PED"_s);
    despesa.divisao = intOf(pedido, u"COD_DIV"_s);
    despesa.data = pedido.FieldByName(u"DATA"_s).AsDateTime();
    despesa.total = ArredondaValor(desconto, 2);
    return step(texto,
                u"ERRO ao criar título de despesa (desconto) para o pedido! Msg.Original: "_s,
                [&] {
                    despesa.fornecedor =
                        db.scalar(u"SELECT DESPESAS_EXTRAS FROM TPARAMETROS WHERE COD_EMP = ?"_s,
                                  {despesa.company});
                    InsereTituloDespesaDesconto(db, despesa);
                }) &&
           step(texto,
                u"ERRO ao criar parcela de despesa (desconto) para o pedido! Msg.Original: "_s,
                [&] { InsereParcelaDespesaDesconto(db, despesa); });
}

} // namespace

bool ProximoCodigoPedidoVenda(db::Database &db, int company, int &codigo, QString &texto)
{
    return step(texto, u"ERRO ao obter último código de pedido de venda! Msg.Original: "_s, [&] {
        // The order counter's last value, or the highest order when the counter is behind.
        const qint64 counter = db.scalar(u"SELECT VALOR FROM TARVO_CONTADORES WHERE NOME = "
                                         "'SP_ERP_GETPROXNUMPEDVENDA' AND CHAVE = ?"_s,
                                         {QString::number(company)})
                                   .toLongLong();
        const qint64 largest = invoicing::MaiorPedidoVenda(db, company);
        codigo = int(std::max(counter, largest) + 1);
    });
}

bool CarregaTipoMovimentoPedido(db::Database &db, int company, int movementType,
                                TipoMovimentoPedido &movto, QString &texto)
{
    bool found = false;
    if (!step(texto, u"ERRO ao pesquisar dados do tipo de movimento do pedido! Msg.Original: "_s,
              [&] {
                  QSqlQuery q = db.exec(
                      u"SELECT HAB_VENDA, HAB_ESTOQUE, HAB_FINANCEIRO, TIPO, EXIGE_LIB_FAT, "
                      "DEVOLUCAO, DESCONTO, COD_TRAT_FISC_EST, COD_TRAT_FISC_FORA FROM "
                      "VD_TIPOMOVTO WHERE COD_EMP = ? AND COD_TIPO_OP = ?"_s,
                      {company, movementType});
                  if (!q.next())
                      return;
                  found = true;
                  movto = {q.value(0).toString(),
                           q.value(1).toString(),
                           q.value(2).toString(),
                           q.value(3).toString(),
                           q.value(4).toString(),
                           q.value(5).toString(),
                           q.value(6).toString(),
                           q.value(7),
                           q.value(8)};
              }))
        return false;
    if (!found)
        texto = u"Não foi possível obter os dados do tipo de movimento do pedido!"_s;
    return found;
}

bool RetornaDescontoTotalPedido(db::Database &db, db::Dataset &pedido, db::Dataset &cliente,
                                const TipoMovimentoPedido &movto, db::Dataset &condicao,
                                double &fator, int &casas, QString &texto)
{
    fator = 0;
    casas = 0;
    QString contrato;
    const bool ok = step(texto, u"ERRO ao obter desconto total do pedido. Msg.Original: "_s, [&] {
        const double perc = pedido.FieldByName(u"PERC_DESC_TOTAL"_s).AsFloat();
        if (perc > 0 && intOf(pedido, u"TIPO_PERC_DESC_TOTAL"_s) == 0) {
            fator = ArredondaValor(perc / 100.0, 4);
            casas = 4;
            return;
        }
        if (!RetornaDescontoContratoPedido(db, pedido, cliente, movto, fator, casas, contrato))
            return;
        const double indice =
            condicao.IsEmpty() ? 0.0
                               : condicao.FieldByName(u"INDICE_CORRECAO_IMP_PED_VENDA"_s).AsFloat();
        if (indice > 0 && fator == 0) {
            fator = ArredondaValor(indice / 100.0, 4);
            casas = 4;
        }
    });
    if (ok && !contrato.isEmpty()) {
        texto = contrato;
        return false;
    }
    return ok;
}

bool FinalizaPedidoVenda(Tdm_venda &dm, receivables::Tdm_crp &crp, DadosFinalizacaoPedido &dados,
                         const ProcedimentosFinalizacao &procs, int modo, QString &texto)
{
    texto.clear();
    db::Database &db = dm.Connection();
    db::Dataset &pedido = dados.pedido;
    const int company = intOf(pedido, u"COD_EMP"_s);
    const int order = intOf(pedido, u"COD_PED"_s);

    // 1-3. The order with its items, the customer and the payment condition.
    if (!AbrePedidoVenda(dm, company, order, texto) ||
        !AbreClientePedido(dados.clientes, company, intOf(pedido, u"COD_CLI"_s), texto) ||
        !AbreCondicaoPagtoPedido(dados.condicao, dados.condicaoItens, company,
                                 intOf(pedido, u"COD_PAGTO"_s), texto))
        return false;

    // 4. The billing date.
    QString habData, alteraData;
    if (!step(texto, u"ERRO ao ler parâmetros de vendas! Msg.Original: "_s, [&] {
            const ParametrosVenda v = ParametrosVenda::le(db);
            habData = flag(v.HAB_DATA_FATURAMENTO);
            alteraData = flag(v.ALTERA_DATA_FATURAMENTO);
        }))
        return false;
    if (habData == u"S"_s &&
        !AtualizaDataFaturamentoPedido(db, pedido, alteraData != u"N"_s, texto))
        return false;

    // 5. The order's own instalments, when due dates are defined per order.
    if (dm.tbpedido_parc.Active())
        dm.tbpedido_parc.Close();
    bool defVenc = false;
    if (!step(texto, u"ERRO ao pesquisar parcelas do pedido! Msg.Original: "_s, [&] {
            db::Dataset &param = crp.adodts_CRParametros;
            if (!param.Active())
                param.Open();
            defVenc = !param.IsEmpty() &&
                      flag(param.FieldByName(u"HAB_DEF_VENC_PED"_s).Value()) == u"S"_s;
            if (defVenc)
                ConsultaParcelasPedido(dm, company, order);
        }))
        return false;

    // 6. Without instalments of its own the due date follows the payment condition.
    if ((!dm.tbpedido_parc.Active() || dm.tbpedido_parc.IsEmpty()) &&
        !RecalculaVencimentoPedido(db, pedido, dados.condicao, dados.condicaoItens, texto))
        return false;

    // 7. The user who finalised it.
    if (!step(texto, u"ERRO ao atualizar dados do pedido de venda. Msg.Original: "_s, [&] {
            editRecord(pedido,
                       [&] { pedido.FieldByName(u"USUARIO"_s).SetValue(db::currentNickname()); });
        }))
        return false;
    if (modo != 1)
        return true;

    // 8-9. Movement type and order-wide discount.
    TipoMovimentoPedido movto;
    double fator = 0;
    int casas = 0;
    if (!CarregaTipoMovimentoPedido(db, company, intOf(pedido, u"TIPO_MOVTO"_s), movto, texto) ||
        !RetornaDescontoTotalPedido(db, pedido, dados.clientes, movto, dados.condicao, fator, casas,
                                    texto))
        return false;

    // 10-11. The items.
    QString statusItens;
    TotaisPedido totais;
    if (!FinalizaItensPedidoVenda(dm, pedido, dados.itens, dados.clientes, dados.lotes, fator,
                                  casas, movto, statusItens, procs.itens, totais, texto))
        return false;
    if (totais.valor == 0) {
        texto = u"Não foi possível obter o total do pedido de venda. Este pedido não será "
                "finalizado."_s;
        return false;
    }

    // 12. The order's totals and status.
    if (!AtualizaValoresPedidoVenda(db, pedido, movto, procs, totais, texto))
        return false;

    // 13. The receivable forecast.
    if (flag(movto.HAB_FINANCEIRO) == u"S"_s &&
        !step(texto, u"ERRO ao gerar contas a receber para o pedido! Msg.Original: "_s, [&] {
            db::Dataset *parcelas = dm.tbpedido_parc.Active() && !dm.tbpedido_parc.IsEmpty()
                                        ? &dm.tbpedido_parc
                                        : nullptr;
            receivables::GeraTituloReceberPedido(crp, pedido, dados.condicao, dados.condicaoItens,
                                                 u"N"_s, 0, parcelas);
        }))
        return false;

    // 14-15. The commercial allowance: the sale's posting, then the movement type's deduction.
    if (flag(movto.HAB_VENDA) == u"S"_s &&
        !ExecutaVerba(db, &payables::SP_ERP_INCVBEXTRATO_PEDVDA, pedido,
                      u"ERRO ao realizar inclusão de dados no extrato da Verba Comercial! "
                      "Msg.Original: "_s,
                      texto))
        return false;
    if (!ExecutaVerba(
            db, &payables::SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA, pedido,
            u"ERRO ao realizar dedução da Verba Comercial para o pedido! Msg.Original: "_s, texto))
        return false;

    // 16. The bar-code labels.
    QString etiquetas;
    bool etiquetasOk = false;
    if (!step(texto, QString(), [&] {
            etiquetasOk = BaixaSaldoEtiquetaCodebarPedido(db, company, order, etiquetas);
        }))
        etiquetas = texto;
    if (!etiquetasOk) {
        texto =
            u"ERRO: Não foi possível vincular volumes codebar faturamento pedido. Msg. Orig.: "_s +
            etiquetas;
        return false;
    }

    // 17. The sales-force status of a handheld order.
    if (!pedido.FieldByName(u"ID_PDA"_s).AsString().trimmed().isEmpty() &&
        !step(texto,
              u"ERRO ao atualizar status do Pedido [Projeto Retorno do Pedido]. Msg.Original: "_s,
              [&] { AtualizaStatusPedidoEnvio(db, company, order, u"F"_s, statusItens); }))
        return false;

    // 18. The discount as a payable.
    if (totais.desconto > 0 && flag(movto.HAB_VENDA) == u"S"_s &&
        !GeraDespesaDescontoPedido(db, pedido, totais.desconto, texto))
        return false;

    // 19. The audit row decides.
    EntradaAuditoriaPedido entrada;
    if (!step(texto, QString(), [&] {
            entrada =
                MontaEntradaAuditoriaPedido(db, company, order, ContagemItensAuditoria::Todos);
            entrada.QTD_ITENS = dados.itens.RecordCount();
        }))
        return false;
    return GravaAuditoriaFinalizacaoPedido(db, entrada, texto);
}

void PRC_ERP_ATUALIZA_PV_PEDIDO(db::Database &db, const PRC_ERP_ATUALIZA_PV_PEDIDO_Args &args)
{
    db::Transaction tx(db);
    const auto orNull = [](const std::optional<QString> &v) {
        return v ? QVariant(*v) : QVariant();
    };
    // A cancellation committed by another workstation after the caller read the order wins.
    QSqlQuery q = db.exec(
        u"UPDATE PV_PEDIDO SET VR_PEDIDO = ?, VR_CUSTO = ?, VR_COMISSAO = ?, VR_DESC = ?, "
        "USUARIO = ?, USUARIO_ALTERACAO = ?, STATUS_PED = CASE WHEN STATUS_PED = 'C' THEN "
        "STATUS_PED ELSE COALESCE(?, STATUS_PED) END, AUTORIZACAO = COALESCE(?, AUTORIZACAO), "
        "DATA = ?, DT_VECTO = ? WHERE "_s +
            db::columnLeadingNoIndex(db, u"COD_EMP"_s) + u" = ? AND COD_PED = ?"_s,
        {args.PVR_PEDIDO, args.PVR_CUSTO, args.PVR_COMISSAO, args.PVR_DESC, args.PUSUARIO,
         args.PUSUARIO_ALTERACAO, orNull(args.PSTATUS_PED), orNull(args.PAUTORIZACAO), args.PDATA,
         args.PDT_VENCTO, args.PCOD_EMP, args.PCOD_PED});
    if (q.numRowsAffected() != 1)
        throw Error(u"Pedido %1 não encontrado."_s.arg(QString::number(args.PCOD_PED)));
    tx.commit();
}

} // namespace tarvo::sales
