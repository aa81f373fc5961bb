// The order list's picking lists ("Romaneio de Separação", V, VI and VII) and lot prints
// ("Romaneio de Separação II", "III" and "IV"): the choice, the orders of the list's filters in the chosen
// situation, the preview, and the move of exactly the printed 'S' orders into processing. The
// list's refresh is paused while they run and the list is read again at their end.

#include "sales/ui/f_orcamentos.h"

#include "framework/app/address_lookups.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "sales/romaneio_lote.h"
#include "sales/romaneio_separacao.h"
#include "sales/romaneio_separacao_impressao.h"
#include "sales/tdm_venda.h"

#include <QCheckBox>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// The installation whose lot prints are compact.
bool instalacaoCompacta(db::Database &db, int company)
{
    QString id;
    app::RetornaIdAutenticacaoCliente(db, company, id);
    return id.trimmed() == u"46217358"_s;
}

void semPedidos(const QString &situacao)
{
    MensagemSistema(situacao == u"S"_s ? u"Não existem pedidos P/ Separação para impressão"_s
                                       : u"Não existem pedidos Em Processo para impressão"_s,
                    u"I"_s);
}

} // namespace

SelecaoRomaneio TF_orcamentos::SelecaoRomaneioLista(const QString &situacao)
{
    SelecaoRomaneio s;
    s.situacao = situacao;
    s.filtro = Filtro();
    s.filtro.situacaoUnica.clear();
    s.ordem = selecaoSeparacao_.OrdemPedidosSeparacao;
    if (s.filtro.lote > 0) {
        s.porSequencia = true;
        s.sequenciaDecrescente = selecaoSeparacao_.OrdemSeqEntrega == u"1"_s;
    }
    return s;
}

void TF_orcamentos::ImprimeRomaneioPausado(
    const std::function<void(db::Database &db, int company, const ParametrosRomaneio &par)>
        &imprime)
{
    {
        QObject impressao;
        PausaAtualizacao(&impressao);
        db::Database &db = dm_->Connection();
        const int company = db::currentCompany();
        imprime(db, company, ParametrosRomaneio::le(db, company));
    }
    RadioButton2Click();
}

QString TF_orcamentos::LinhaLoteLista(bool impressaoTexto)
{
    if (!lote_.LoteAtual())
        return QString();
    const auto &l = lote_.ConsultaLoteDigitacao(dm_->Connection(), db::currentCompany());
    if (!l)
        return QString();
    return impressaoTexto ? LinhaLoteImpressao(*l) : LinhaLoteRomaneio(*l);
}

void TF_orcamentos::ImprimeRomaneioSeparacao(int lista)
{
    EscolheTipoImpSeparacao();
    const SelecaoSeparacao sel = selecaoSeparacao_;
    if (sel.Cancelada() || sel.TipoImpSeparacao >= 3)
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ImprimeRomaneioPausado([&](db::Database &db, int company, const ParametrosRomaneio &par) {
        const QList<PedidoRomaneio> pedidos =
            PedidosRomaneio(db, company, SelecaoRomaneioLista(sel.SituacaoSeparacao),
                            par.TIPO_ORD_ITENS_SEPARACAO);
        if (pedidos.isEmpty()) {
            semPedidos(sel.SituacaoSeparacao);
            return;
        }
        const QList<int> numeros = NumerosPedidos(pedidos);
        const bool cxaPal = ckbCXAPAL->isChecked();
        CabecalhoRomaneio cab;
        cab.emissao = db::DataHoraServidor(db);
        cab.usuario = user.name;
        cab.situacao = sel.SituacaoSeparacao;
        cab.lote = LinhaLoteLista(false);
        const PesosRomaneio pesos = PesosPedidosRomaneio(pedidos, cxaPal);
        if (sel.TipoImpSeparacao == 0 || sel.TipoImpSeparacao == 2)
            report::ShowPreview(MontaRomaneioPedidos(pedidos, cab,
                                                     par.HAB_MARCACAO_PESO_CAIXAS == u"S"_s,
                                                     pesos, cxaPal, lista == 5),
                                u"Pedidos Para Separação"_s, this);
        // V and VII print their one product layout whatever the grouping.
        const QString agrupamento = lista == 1 ? sel.AgrupamentoSeparacao.trimmed() : u"0"_s;
        if ((sel.TipoImpSeparacao == 1 || sel.TipoImpSeparacao == 2) &&
            (agrupamento == u"0"_s || agrupamento == u"1"_s)) {
            const AgrupamentoProdutos g = agrupamento == u"1"_s ? AgrupamentoProdutos::ClasseSetor
                                                                : AgrupamentoProdutos::SetorClasse;
            report::ShowPreview(MontaRomaneioProdutos(ProdutosRomaneio(pedidos, cxaPal, g), cab, g,
                                                      sel.QuebraPaginaSeparacao == u"S"_s, pesos,
                                                      lista == 7 ? numeros : QList<int>()),
                                u"Produtos Para Separação"_s, this);
        }
        // List V words its failure without the blank after the full stop.
        MovePedidosImpressos(
            db, company, numeros, sel.SituacaoSeparacao, user.userCode, user.name,
            lista == 5 ? u"Não foi possível atualizar o retorno do pedido.Mensagem Original : "_s
                       : QString());
    });
}

void TF_orcamentos::Romaneiodeseparao1Click()
{
    ImprimeRomaneioSeparacao(1);
}

void TF_orcamentos::RomaneiodeSeparaoVClick()
{
    ImprimeRomaneioSeparacao(5);
}

void TF_orcamentos::RomaneiodeSeparacaoVIClick()
{
    if (!ConfirmacaoSistema(u"Deseja imprimir os pedidos P/ Separação?"_s))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ImprimeRomaneioPausado([&](db::Database &db, int company, const ParametrosRomaneio &par) {
        SelecaoRomaneio s = SelecaoRomaneioLista(u"S"_s);
        s.ordem = 0;
        s.porSequencia = false;
        s.itinerarioLote = true;
        const QList<PedidoRomaneio> pedidos =
            PedidosRomaneio(db, company, s, par.TIPO_ORD_ITENS_SEPARACAO);
        if (pedidos.isEmpty()) {
            semPedidos(u"S"_s);
            return;
        }
        report::ShowPreview(MontaFichaSeparacao(pedidos, db::DataHoraServidor(db),
                                                ckbCXAPAL->isChecked()),
                            u"FICHA DE SEPARAÇÃO"_s, this);
        MovePedidosImpressos(
            db, company, NumerosPedidos(pedidos), u"S"_s, user.userCode, user.name,
            u"Não foi possível atualizar o retorno do pedido.  Mensagem Original : "_s);
    });
}

void TF_orcamentos::RomaneiodeSeparacaoVIIClick()
{
    ImprimeRomaneioSeparacao(7);
}

void TF_orcamentos::ImprimeRomaneioLote(int modo)
{
    const QString situacao =
        TRyMessage::Confirm(u"Deseja reimpressão ?"_s, false, u"ATENÇÃO"_s) ? u"P"_s : u"S"_s;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ImprimeRomaneioPausado([&](db::Database &db, int company, const ParametrosRomaneio &par) {
        // II and III take the company's orders of the situation, whatever the list shows; IV
        // the list's own, in its order.
        SelecaoRomaneio s;
        if (modo == 4) {
            s = SelecaoRomaneioLista(situacao);
            s.bonificacoes = true;
            s.colunaOrdem = colunaOrdem_;
        }
        s.situacao = situacao;
        const QList<PedidoRomaneio> pedidos =
            PedidosRomaneio(db, company, s, par.TIPO_ORD_ITENS_SEPARACAO);
        if (pedidos.isEmpty()) {
            semPedidos(situacao);
            return;
        }
        OpcoesRomaneioLote o;
        o.modo = modo;
        o.compacta = instalacaoCompacta(db, company);
        o.dataHora = db::DataHoraServidor(db);
        o.usuario = user.name;
        o.cxaPal = ckbCXAPAL->isChecked();
        o.TIPOFORMPED = par.TIPOFORMPED;
        o.parametros = SalesParameters::read(db);
        o.lote = LinhaLoteLista(true);
        QList<ProdutoRomaneio> produtos;
        PesosRomaneio pesos;
        if (!o.compacta) {
            produtos = modo == 3 ? ItensResumoRomaneio(pedidos)
                                 : ProdutosRomaneio(pedidos, o.cxaPal,
                                                    AgrupamentoProdutos::SetorClasse);
            pesos = PesosPedidosRomaneio(pedidos, o.cxaPal);
        }
        report::ShowPreview(MontaRomaneioLote(pedidos, produtos, pesos, o),
                            u"Romaneio de Separação"_s, this);
        MovePedidosImpressos(db, company, NumerosPedidos(pedidos), situacao, user.userCode,
                             user.name);
    });
}

void TF_orcamentos::RomaneiodeSeparaoII1Click()
{
    ImprimeRomaneioLote(2);
}

void TF_orcamentos::RomaneiodeSeparaoIII1Click()
{
    ImprimeRomaneioLote(3);
}

void TF_orcamentos::RomaneiodeSeparacaoIV1Click()
{
    ImprimeRomaneioLote(4);
}

} // namespace tarvo::sales
