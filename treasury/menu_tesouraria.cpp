/*
 * The treasury menu is given in two forms: an in-memory table that ties each caption to a window
 * class, and the catalogue rows written to the database. Both carry the same 18 window captions,
 * spelled alike, and the catalogue adds three headings. A caption that changes in one list should
 * change in the other.
 */
#include "treasury/menu_tesouraria.h"

#include "framework/app/menu_catalogue.h"

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

QString SistemaTesouraria()
{
    return u"Tesouraria"_s;
}

// Built on the first call and kept for the life of the program, so callers can hold the reference.
const QList<app::LinhaMenuModulo> &TabelaMenuTesouraria()
{
    using Linha = app::LinhaMenuModulo;
    using I = Linha::Instancia;
    static const QList<Linha> tabela = [] {
        // Fills one row, with `top` 0 for all of them. The rows with `left` 240 are exactly those
        // the catalogue puts under "Relatórios"; the others have 0.
        const auto l = [](const char16_t *caption, const char16_t *classe, I instancia,
                          int left) {
            Linha x;
            x.caption = QString::fromUtf16(caption);
            x.classe = QString::fromUtf16(classe);
            x.instancia = instancia;
            x.top = 0;
            x.left = left;
            return x;
        };
        return QList<Linha>{
            l(u"Manutenção de Cheques", u"TfrmTs_Manutencao_Cheque", I::Unica, 0),
            l(u"Conta Corrente", u"TfrmCadCC", I::Unica, 0),
            l(u"Saldo Diário CC", u"TfrmTs_SaldoDiario", I::Unica, 0),
            l(u"Baixa Emitidos", u"TfrmBaixaEmitidos", I::Unica, 0),
            l(u"Fluxo de Caixa", u"TfrmTS_FluxoCaixa1", I::Unica, 0),
            l(u"Consulta Cheques", u"TfrmTS_ConsDispoCheque", I::Unica, 0),
            l(u"Recebimentos", u"Tfrm_RelRecebimento", I::Unica, 240),
            l(u"Pagamentos", u"Tfrm_RelPagamento", I::Unica, 240),
            l(u"Demonstração de Resultados", u"TfrmRelDemoResult", I::Unica, 240),
            l(u"Fluxo Caixa I (Previsão)", u"TfrmRelFluxoCx1Prev", I::Unica, 240),
            l(u"Alíneas", u"TfrmAlineas", I::Unica, 0),
            l(u"Movimentação Cheques", u"TfrmMovimentacaoCheques", I::Unica, 0),
            l(u"Centro de Custos", u"TfrmCentroCusto", I::Unica, 0),
            l(u"Histórico Padrão", u"TfrmHistPadrao", I::Nova, 0),
            l(u"Contas de Resultado", u"TfrmPlanoContas", I::Nova, 0),
            l(u"Cheques", u"TfrmTS_ConsultaChqs", I::Nova, 0),
            l(u"DRE Classe de Produtos e Despesas", u"TrptrelDREClassesDespesas", I::Unica, 240),
            l(u"Balanço Patrimonial", u"TrptrelBalancoPatrimonial", I::Unica, 240)};
    }();
    return tabela;
}

// Each row is system, menu, item and caption, and item 0 is the menu's heading. Item numbers are
// part of the rights keys, so renumbering one would move its rights: "Alíneas" must stay menu 1
// item 3. The named constants mark the numbers shared through the header, and the literals 1, 4, 5
// and 9 fill the places between and after them.
void seedMenuTesouraria(db::Database &db)
{
    const QString t = SistemaTesouraria();
    const int c = kMenuCadastrosTesouraria;
    const QList<app::LinhaCatalogoMenu> linhas{
        {t, c, 0, u"Cadastros"_s},
        {t, c, 1, u"Manutenção de Cheques"_s},
        {t, c, kItemContaCorrente, u"Conta Corrente"_s},
        {t, c, kItemAlineas, u"Alíneas"_s},
        {t, c, 4, u"Saldo Diário CC"_s},
        {t, c, 5, u"Baixa Emitidos"_s},
        {t, c, kItemHistoricoPadrao, u"Histórico Padrão"_s},
        {t, c, kItemContasResultado, u"Contas de Resultado"_s},
        {t, c, kItemCentroCustos, u"Centro de Custos"_s},
        {t, c, 9, u"Movimentação Cheques"_s},
        {t, 2, 0, u"Consultas"_s},
        {t, 2, 1, u"Fluxo de Caixa"_s},
        {t, 2, 2, u"Consulta Cheques"_s},
        {t, 2, 3, u"Cheques"_s},
        {t, 3, 0, u"Relatórios"_s},
        {t, 3, 1, u"Recebimentos"_s},
        {t, 3, 2, u"Pagamentos"_s},
        {t, 3, 3, u"Demonstração de Resultados"_s},
        {t, 3, 4, u"Fluxo Caixa I (Previsão)"_s},
        {t, 3, 5, u"DRE Classe de Produtos e Despesas"_s},
        {t, 3, 6, u"Balanço Patrimonial"_s}};
    app::gravaLinhasCatalogo(db, linhas, app::ColunasClasse::Deixa);
}

} // namespace tarvo::treasury
