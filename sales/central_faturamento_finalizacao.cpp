#include "sales/central_faturamento_finalizacao.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/db/db_error.h"
#include "framework/report/pdf_output.h"
#include "receivables/tdm_crp.h"
#include "sales/central_faturamento_financeiro.h"
#include "sales/central_faturamento_pesquisa.h"
#include "sales/finalizacao_pedido.h"
#include "sales/impressao_grafica_pedido.h"
#include "sales/impressao_pedido.h"
#include "sales/impressao_pedido_relatorio.h"
#include "sales/parametros_venda.h"
#include "sales/tdm_venda.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

QString CentralFinalizaErro(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// A failure of the transaction itself ends the run: the box and its wait-line variant.
void CentralFinalizaAborta(CentralFaturamento &central, const QString &inicio, const QString &erro)
{
    MensagemSistema(inicio + u"\rMsg.Original: "_s + erro, u"E"_s);
    central.ExibeAguarde(true, inicio + u" Msg.Original: "_s + erro);
}

QString CentralFinalizaApelido(db::Database &db, const db::TRyApplicationContextUserData &u)
{
    if (!u.nickname.trimmed().isEmpty())
        return u.nickname.trimmed();
    QSqlQuery q = db.exec(u"SELECT APELIDO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                          {u.companyCode, u.userCode});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

QString ImpressoraPedidoCentral(db::Database &db, int empresa, int usuario)
{
    return db
        .scalar(u"SELECT CFG_PATHPRINTER_PEDIDO FROM TUSUARIOS WHERE COD_EMPRESA = ? "
                u"AND COD_USER = ?"_s,
                {empresa, usuario})
        .toString()
        .trimmed();
}

void CentralFinalizaImprime(int empresa, int pedido)
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    ImprimePedidoFinalizadoCentral(db::TRyApplicationContext::ADOConnection(), empresa, pedido,
                                   u.userCode);
}

// What became of one order of the run.
struct DesfechoPedidoCentral {
    enum Tipo { Finalizado, NaoLivre, Recusado, Abortado } tipo = Recusado;
    QString texto;          // the order's return text (NaoLivre, Recusado, Abortado at rollback)
    bool houveErro = false; // a failure, not an order that was not free
    QString inicio, erro;   // Abortado: the box's first line and the error
};

// One order in a transaction of its own: the row locked and its situation checked, then the
// finalisation and its 'F'. A race lost to another desk runs it all again from the start; the
// order's rows in memory are left as a failed run leaves them, and set anew by the next.
DesfechoPedidoCentral FinalizaPedidoCentral(CentralFaturamento &central, Tdm_venda &dm,
                                            receivables::Tdm_crp &crp, db::Dataset &clientes,
                                            db::Dataset &condicao, db::Dataset &condicaoItens,
                                            int empresa, int pedido)
{
    db::Database &db = central.db();
    db::Dataset &pedidos = central.cdsPedidos;
    DesfechoPedidoCentral d;
    const auto aborta = [&d](const char *inicio, const std::exception &e) {
        d.tipo = DesfechoPedidoCentral::Abortado;
        d.inicio = QString::fromUtf8(inicio);
        d.erro = CentralFinalizaErro(e);
    };
    const auto umaVez = [&] {
        d = {};
        if (pedidos.State() != db::DatasetState::Browse)
            pedidos.Cancel();
        if (central.cdsItens.State() != db::DatasetState::Browse)
            central.cdsItens.Cancel();
        // A read the finalisation tells and goes on from (the order's B2B link) waits until the
        // order's transaction has ended.
        MensagensAdiadas adiadas;
        std::optional<db::Transaction> tx;
        try {
            tx.emplace(db);
        } catch (const std::exception &e) {
            if (db::isTransientConflict(e))
                throw;
            aborta("ERRO ao INICIAR transação no banco de dados! Operação abortada!", e);
            return;
        }

        // The row stays locked until the commit: a station finalising the same order at the
        // same time waits, and then this one reads 'F'. The lock and the situation's write go
        // by the order's number (the company an expression on PostgreSQL: never analysed, an
        // index led by the company ties with the key and bounds the company alone).
        const QString porNumero =
            u" WHERE "_s + db::columnLeadingNoIndex(db, u"COD_EMP"_s) + u" = ? AND COD_PED = ?"_s;
        QString situacao;
        bool livre = false;
        try {
            db::lockRows(db, u"SELECT COD_PED FROM PV_PEDIDO"_s + porNumero, {empresa, pedido})
                .finish();
            livre = VerificaSituacaoPedido(db, empresa, pedido, situacao);
            // A centre whose hold expired and was taken over leaves the order to the other.
            if (livre && !PedidoReservadoCentral(db, empresa, pedido, central.dono())) {
                livre = false;
                situacao = u"Pedido reservado por outra Central de Faturamento. Não foi "
                           "finalizado."_s;
            }
        } catch (const std::exception &e) {
            if (db::isTransientConflict(e))
                throw;
            situacao = u"ERRO ao verificar situação atual do pedido "_s + QString::number(pedido) +
                       u". Msg.Original: "_s + CentralFinalizaErro(e);
        }
        if (!livre) {
            try {
                tx->rollback();
            } catch (const std::exception &) {
                // Nothing was written: the scope's end rolls back again.
            }
            d.tipo = DesfechoPedidoCentral::NaoLivre;
            d.texto = situacao;
            return;
        }

        QString texto;
        bool ok = false;
        try {
            DadosFinalizacaoPedido dados{pedidos,  central.cdsItens, &central.cdsLoteValidade,
                                         clientes, condicao,         condicaoItens};
            ok = FinalizaPedidoVenda(dm, crp, dados, {}, 1, texto);
            // The order's own situation goes with its totals, in the same transaction.
            if (ok)
                db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F'"_s + porNumero +
                            u" AND COALESCE(SITUACAO, '') <> 'C'"_s,
                        {empresa, pedido});
        } catch (const std::exception &e) {
            if (db::isTransientConflict(e))
                throw;
            texto = CentralFinalizaErro(e);
        }
        if (ok) {
            try {
                tx->commit();
            } catch (const std::exception &e) {
                if (db::isTransientConflict(e))
                    throw;
                aborta("ERRO ao FINALIZAR transação no banco de dados! Operação abortada!", e);
                return;
            }
            d.tipo = DesfechoPedidoCentral::Finalizado;
            return;
        }
        if (pedidos.State() != db::DatasetState::Browse)
            pedidos.Cancel();
        d.houveErro = true;
        d.texto = texto.isEmpty() ? u"Erro não informado na finalização do pedido."_s : texto;
        try {
            tx->rollback();
        } catch (const std::exception &e) {
            aborta("ERRO ao RETORNAR transação no banco de dados! Operação abortada!", e);
            d.houveErro = true;
            d.texto = texto.isEmpty() ? CentralFinalizaErro(e) : texto;
        }
    };
    try {
        db::runWithRetries(db, umaVez);
    } catch (const std::exception &e) {
        // Every attempt lost its race: the order waits for the next run.
        d = {};
        d.houveErro = true;
        d.texto = CentralFinalizaErro(e);
    }
    return d;
}

} // namespace

void ImprimePedidoFinalizadoCentral(db::Database &db, int empresa, int pedido, int usuario)
{
    const std::optional<ContextoImpressaoPedido> ctx =
        ContextoImpressaoDoPedido(db, empresa, pedido, usuario);
    if (!ctx)
        throw Error(u"Pedido %1 não encontrado."_s.arg(pedido));
    // The layout is kept and sent here: a batch run prints without a dialog or a preview, to
    // the user's order printer, or to a PDF in the home folder when the user has none.
    CapturaRelatorioPedido captura;
    if (RotinaLayoutPedido rotina = RotinaDoLayoutPedido(u"21"_s))
        rotina(*ctx);
    if (!captura.documento)
        return;
    SaidaRelatorioPedido saida;
    saida.impressora = ImpressoraPedidoCentral(db, empresa, usuario);
    saida.copias = std::max(1, LeParametrosImpressaoGrafica(db).qtdVias.toInt());
    saida.documento = u"Pedido: "_s + QString::number(pedido);
    saida.pedido = pedido;
    if (saida.impressora.isEmpty()) {
        const QString pdf = homePath(
            u"Pedido PDF/Ped%1_Cli%2.PDF"_s.arg(pedido).arg(ctx->pedido.COD_CLI));
        QDir().mkpath(QFileInfo(pdf).absolutePath());
        report::writePdf(*captura.documento, pdf, saida.documento);
        return;
    }
    SaiRelatorioPedido(*captura.documento, saida);
}

bool ImprimeAposFinalizarCentral(db::Database &db)
{
    const ParametrosVenda pv = ParametrosVenda::le(db);
    return pv.TIPO_IMP_PED_VDA.trimmed() == u"21"_s && pv.IMPPEDVENFIN == u"S"_s;
}

ResultadoFinalizacaoCentral FinalizaPedidosCentral(CentralFaturamento &central, Tdm_venda &dm,
                                                   receivables::Tdm_crp &crp,
                                                   const ImpressaoFinalizacaoCentral &imprime)
{
    ResultadoFinalizacaoCentral r;
    db::Database &db = central.db();
    db::Dataset &pedidos = central.cdsPedidos;
    if (!pedidos.Active() || pedidos.IsEmpty())
        return r;

    // The items are read again, as they are now, for the orders of the view, in one read.
    QList<int> numeros;
    QList<db::Bookmark> linhas;
    pedidos.DisableControls();
    for (pedidos.First(); !pedidos.Eof(); pedidos.Next()) {
        numeros << pedidos.FieldByName(u"COD_PED"_s).AsInteger();
        linhas << pedidos.GetBookmark();
    }
    pedidos.First();
    pedidos.EnableControls();
    {
        QString erro;
        if (central.cdsItens.Active())
            central.cdsItens.EmptyDataSet();
        else
            CriaListaItensCentral(central.cdsItens);
        if (!CarregaItensPedidosCentral(central, central.empresa(), numeros, erro)) {
            MensagemSistema(erro, u"E"_s);
            central.ExibeAguarde(true, erro);
            return r;
        }
    }

    if (!ConfirmacaoSistema(CentralFinalizaApelido(db, central.usuario()) +
                                u", deseja realmente finalizar TODOS os pedidos da tela?"_s,
                            u"S"_s))
        return r;
    r.executada = true;
    central.ExibeAguarde(true, u"Aguarde, finalizando pedidos..."_s);
    const int total = int(linhas.size());
    central.Progresso(PaginaCentralFaturamento::Finalizar, 0, total);

    const bool imprimir = ImprimeAposFinalizarCentral(db);
    const ImpressaoFinalizacaoCentral impressao =
        imprime ? imprime : ImpressaoFinalizacaoCentral(CentralFinalizaImprime);
    db::Dataset clientes{&db, db::Dataset::Kind::Client};
    db::Dataset condicao{&db, db::Dataset::Kind::Client};
    db::Dataset condicaoItens{&db, db::Dataset::Kind::Client};

    for (int posicao = 0; posicao < total; ++posicao) {
        if (!pedidos.BookmarkValid(linhas[posicao]))
            continue;
        pedidos.GotoBookmark(linhas[posicao]);
        const int empresa = pedidos.FieldByName(u"COD_EMP"_s).AsInteger();
        const int pedido = pedidos.FieldByName(u"COD_PED"_s).AsInteger();
        const auto retorno = [&pedidos](const QString &texto) {
            pedidos.Edit();
            pedidos.FieldByName(u"RETORNO_FINALIZACAO"_s).SetAsString(texto.left(300));
            pedidos.Post();
        };

        const DesfechoPedidoCentral desfecho =
            FinalizaPedidoCentral(central, dm, crp, clientes, condicao, condicaoItens, empresa,
                                  pedido);
        if (desfecho.tipo == DesfechoPedidoCentral::Abortado) {
            if (!desfecho.texto.isEmpty())
                retorno(desfecho.texto);
            CentralFinalizaAborta(central, desfecho.inicio, desfecho.erro);
            r.abortada = true;
            r.houveErro = r.houveErro || desfecho.houveErro;
            return r;
        }
        if (desfecho.tipo == DesfechoPedidoCentral::NaoLivre) {
            retorno(desfecho.texto);
            continue;
        }
        if (desfecho.tipo == DesfechoPedidoCentral::Finalizado) {
            ++r.finalizados;
            // The print reads what was committed; its failure leaves the order finalised.
            if (imprimir) {
                try {
                    impressao(empresa, pedido);
                } catch (const std::exception &e) {
                    MensagemSistema(u"Erro na impressão pedido. Msg Original : "_s +
                                        CentralFinalizaErro(e),
                                    u"E"_s);
                }
            }
            pedidos.Edit();
            pedidos.FieldByName(u"RETORNO_FINALIZACAO"_s).SetAsString(u"OK"_s);
            pedidos.FieldByName(u"SITUACAO"_s).SetAsString(u"F"_s);
            pedidos.FieldByName(u"SITUACAO_DESC"_s).SetAsString(u"FINALIZADO"_s);
            pedidos.Post();
        } else {
            retorno(desfecho.texto);
            r.houveErro = r.houveErro || desfecho.houveErro;
        }
        if (!central.LiberaPedidos(false)) {
            r.abortada = true;
            return r;
        }
        if (!central.Progresso(PaginaCentralFaturamento::Finalizar, posicao + 1, total)) {
            r.interrompida = true;
            break;
        }
    }

    pedidos.First();
    // A stopped run is never reported as concluded: the orders after the stop were left as
    // they were.
    if (r.interrompida)
        MensagemSistema(
            u"Finalização de pedidos interrompida pelo usuário: %1 pedido(s) "
            "finalizado(s); os demais pedidos da tela não foram processados."_s.arg(r.finalizados) +
                (r.houveErro ? u" Verifique o log em tela."_s : QString()),
            r.houveErro ? u"E"_s : u"I"_s);
    else if (r.houveErro)
        MensagemSistema(u"Finalização de pedidos concluída, porém, gerou erro em um ou mais "
                        "pedidos. Verifique o log em tela."_s,
                        u"E"_s);
    else
        MensagemSistema(u"Finalização de pedidos concluída com sucesso!"_s, u"I"_s);
    central.ExibeAguarde(false);
    return r;
}

} // namespace tarvo::sales
