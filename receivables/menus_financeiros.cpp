#include "receivables/menus_financeiros.h"

#include "framework/app/menu_catalogue.h"
#include "payables/baixa_cancela_pagar.h"

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

using Linha = app::LinhaMenuModulo;

Linha linha(const QString &caption, const QString &classe, Linha::Instancia instancia, int top,
            int left)
{
    Linha l;
    l.caption = caption;
    l.classe = classe;
    l.instancia = instancia;
    l.top = top;
    l.left = left;
    return l;
}

// Shown modally, centred on the screen.
Linha modalCentrada(const QString &caption, const QString &classe)
{
    Linha l = linha(caption, classe, Linha::Instancia::Unica, -1, -1);
    l.modal = true;
    l.centralizada = true;
    return l;
}

} // namespace

QString SistemaContasPagar()
{
    return u"Contas a Pagar"_s;
}

QString SistemaCaixaeBancos()
{
    return u"Caixa e Bancos"_s;
}

QString SistemaCobranca()
{
    return u"Cobrança"_s;
}

const QList<app::LinhaMenuModulo> &TabelaMenuPagar()
{
    using I = Linha::Instancia;
    static const QList<Linha> tabela = [] {
        Linha baixa = linha(u"Baixa - C.P"_s, u"TfrmBxTituloPg"_s, I::Unica, 60, 200);
        baixa.modal = true;
        return QList<Linha>{
            linha(u"Contas de despesas"_s, u"TfrmContasDespesas"_s, I::Unica, 100, 100),
            linha(u"Centro Custos"_s, u"Tf_centcustos"_s, I::Unica, 100, 100),
            linha(u"Titulos"_s, u"Tf_titulos"_s, I::Unica, 0, 0),
            baixa,
            linha(u"Grupos de Despesas"_s, u"TfrmGruposDespesas"_s, I::Unica, 0, 0),
            linha(u"Titulos em Aberto"_s, u"TfrmTitAbertoCP"_s, I::Nova, 0, 240),
            linha(u"Titulos em Atraso"_s, u"TfrmTitAtrasoCP"_s, I::Nova, 0, 240),
            linha(u"Relatório por vencimento"_s, u"TR_titpg_venc"_s, I::Nova, 0, 240),
            linha(u"Por emissão"_s, u"TR_titpg_emissao"_s, I::Nova, 0, 240),
            linha(u"Por pagto"_s, u"TR_titpg_pagto"_s, I::Nova, 0, 240),
            linha(u"Titulos Cancelados"_s, u"TfrmTitulosExcCP"_s, I::Nova, 100, 100),
            linha(u"Gerencial por Centro de Custo"_s, u"TrptrelGerCentroCusto"_s, I::Nova, 0,
                  240),
            linha(u"Análise Semanal de Contas"_s, u"TrptrelAcompSemCP"_s, I::Nova, 0, 240),
            modalCentrada(u"Transferência entre Filiais - C.P"_s, u"TfrmTransfTitulosFiliais"_s),
            modalCentrada(u"Assistente de Pagamentos - CP"_s, u"TfrmAssistPagtosCP"_s),
            // The menu gives the register its side first.
            linha(u"Formas de Pagamento"_s, u"Tfrm_Fpgto"_s, I::Unica, 0, 0)};
    }();
    return tabela;
}

const QList<app::LinhaMenuModulo> &TabelaMenuCaixaeBancos()
{
    using I = Linha::Instancia;
    static const QList<Linha> tabela = [] {
        // Every row reused when open, at the top left corner.
        const auto r = [](const char16_t *caption, const char16_t *classe) {
            return linha(QString::fromUtf16(caption), QString::fromUtf16(classe), I::Unica, 0, 0);
        };
        Linha lancamentos = r(u"Lançamentos", u"TfrmCXLancamentos");
        lancamentos.modal = true;
        lancamentos.top = -1;
        lancamentos.left = -1;
        return QList<Linha>{r(u"Eventos", u"TfrmCXPlanodeContas"),
                            r(u"Grupos", u"TfrmCXGrupo"),
                            r(u"Portador (Caixas e Bancos)", u"TfrmCXPortador"),
                            lancamentos,
                            r(u"Parâmetros", u"TfrmCXParametros"),
                            r(u"Parâmetros Lançamento", u"TfrmCXParamLancamento"),
                            r(u"Lançamentos Rapidos I", u"TfrmCXLancamentos2"),
                            r(u"Fechamento do Exercício", u"TfrmCXFechamento"),
                            r(u"Reabertura Mensal", u"TfrmCXReabertura"),
                            r(u"Inicialização do Portador", u"TfrmCXInicializacao"),
                            r(u"Relatório de Extrato", u"TfrmCXRelExtrato"),
                            r(u"Fluxo de Caixa", u"TfrmTS_FluxoCaixa1"),
                            r(u"Relatórios Conciliação Bancária", u"TfrmCXRelConciliacao")};
    }();
    return tabela;
}

const QList<app::LinhaMenuModulo> &TabelaMenuCobranca()
{
    using I = Linha::Instancia;
    static const QList<Linha> tabela{
        linha(u"Ocorrência"_s, u"TfrmOcoRomaCob"_s, I::Unica, 0, 0),
        linha(u"Composição Romaneio de Cobrança"_s, u"TfrmRomaCobCompo"_s, I::Unica, 0, 0),
        linha(u"Recebimento"_s, u"TfrmRomaCobRec"_s, I::Unica, 0, 0),
        linha(u"Recebimentos - Integração"_s, u"TfrmCBIntRecebimento"_s, I::Unica, 0, 0)};
    return tabela;
}

void seedMenusFinanceiros(db::Database &db)
{
    const QString pagar = SistemaContasPagar();
    const QString caixa = SistemaCaixaeBancos();
    const QString cobranca = SistemaCobranca();
    // "Formas de Pagamento" keeps item 11 of the first group: the register's rights row.
    const QList<app::LinhaCatalogoMenu> linhas{
        {pagar, 1, 0, u"Títulos"_s},
         {pagar, 1, 1, u"Titulos"_s},
         {pagar, 1, 2, u"Baixa - C.P"_s},
         {pagar, 1, 3, u"Contas de despesas"_s},
         {pagar, 1, 4, u"Centro Custos"_s},
         {pagar, 1, 5, u"Grupos de Despesas"_s},
         {pagar, 1, 6, u"Transferência entre Filiais - C.P"_s},
         {pagar, 1, 7, u"Assistente de Pagamentos - CP"_s},
         {pagar, 1, 11, u"Formas de Pagamento"_s},
         {pagar, 2, 0, u"Relatórios"_s},
         {pagar, 2, 1, u"Titulos em Aberto"_s},
         {pagar, 2, 2, u"Titulos em Atraso"_s},
         {pagar, 2, 3, u"Relatório por vencimento"_s},
         {pagar, 2, 4, u"Por emissão"_s},
         {pagar, 2, 5, u"Por pagto"_s},
         {pagar, 2, 6, u"Gerencial por Centro de Custo"_s},
         {pagar, 2, 7, u"Análise Semanal de Contas"_s},
         {pagar, 3, 0, u"Históricos"_s},
         {pagar, 3, 1, u"Titulos Cancelados"_s},
         {caixa, 1, 0, u"Cadastros"_s},
         {caixa, 1, 1, u"Eventos"_s},
         {caixa, 1, 2, u"Grupos"_s},
         {caixa, 1, 3, u"Portador (Caixas e Bancos)"_s},
         // The cash windows check their rights under these keys.
         {caixa, 1, 4, u"Lançamentos"_s},
         {caixa, 1, 6, u"Parâmetros"_s},
         {caixa, 1, 7, u"Parâmetros Lançamento"_s},
         {caixa, 1, 8, u"Lançamentos Rapidos I"_s},
         {caixa, 2, 0, u"Movimentação"_s},
         {caixa, 2, 3, u"Fechamento do Exercício"_s},
         {caixa, 2, 4, u"Reabertura Mensal"_s},
         {caixa, 2, 5, u"Inicialização do Portador"_s},
         {caixa, 3, 0, u"Relatórios"_s},
         {caixa, 3, 1, u"Relatório de Extrato"_s},
         {caixa, 3, 2, u"Fluxo de Caixa"_s},
         {caixa, 3, 3, u"Relatórios Conciliação Bancária"_s},
         {cobranca, kMenuRomaneioCobranca, 0, u"Romaneio de Cobrança"_s},
         {cobranca, kMenuRomaneioCobranca, kItemOcorrenciaCobranca, u"Ocorrência"_s},
         {cobranca, kMenuRomaneioCobranca, 2, u"Composição Romaneio de Cobrança"_s},
         {cobranca, kMenuRomaneioCobranca, 3, u"Recebimento"_s},
         {cobranca, kMenuRomaneioCobranca, 4, u"Recebimentos - Integração"_s},
         // The right to key supplier titles (the titles window reads it), out of the menu tree.
         {pagar, 1, 8, u"Títulos de Fornecedores"_s, QString(), QString(), false}};
    // An older database kept some cash routines elsewhere: they move with their rights.
    QList<app::LinhaCatalogoMenu> doCaixa;
    for (const app::LinhaCatalogoMenu &l : linhas)
        if (l.sistema == caixa)
            doCaixa << l;
    app::moveLinhasPorDescricao(db, caixa, doCaixa);
    app::gravaLinhasCatalogo(db, linhas, app::ColunasClasse::Deixa);
    // The payables settlement's reversal right: a hidden row of its own.
    app::gravaLinhasCatalogo(db,
                             {{pagar, payables::kMenuEstornoBaixaCP, payables::kItemEstornoBaixaCP,
                               payables::DescricaoEstornoBaixaCP(), QString(), QString(), false}},
                             app::ColunasClasse::Deixa);
}

} // namespace tarvo::receivables
