/*
 * Holds the invoice module's menu as two constant tables and writes its catalogue to the database.
 * One table says how each routine's window opens (class, instance, position, modality), the other
 * gives the routine its menu and item numbers, and the caption is what links them. The public
 * functions build both lists once, on first use, and return references to them. A new routine
 * therefore needs a row in each table with exactly the same caption.
 */
#include "shell/invoice_menu.h"

#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QHash>
#include <QSqlQuery>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

namespace {

using L = purchasing::LinhaMenuModulo;
using I = purchasing::LinhaMenuModulo::Instancia;
using E = purchasing::EspecialMenu;

// At 0, 0 inside the main window.
L em00(const char16_t *caption, const char16_t *classe, I instancia)
{
    // The base row for the helpers below. Each of them takes or makes a row by value and returns
    // the changed copy, which is why the calls can be nested in the table.
    L l;
    l.caption = QString::fromUtf16(caption);
    l.classe = QString::fromUtf16(classe);
    l.instancia = instancia;
    l.left = 0;
    return l;
}

// At 0, 240: to the right of this menu, where the reports open.
L em240(const char16_t *caption, const char16_t *classe, I instancia)
{
    L l = em00(caption, classe, instancia);
    // Only the left edge differs from em00; everything else stays as that helper set it.
    l.left = 240;
    return l;
}

L modal(L l, bool centralizada)
{
    l.modal = true;
    l.centralizada = centralizada;
    // Both coordinates are replaced by -1, so the position em00 gave does not apply to a modal
    // window; `centralizada` is kept as a separate choice.
    l.top = -1;
    l.left = -1;
    return l;
}

L especial(L l, E e)
{
    // Adds only the mark and leaves position and modality alone, so it can wrap a plain row as
    // well as a modal one: IBPTAX is the first case, Gerar NFe the second.
    l.especial = e;
    return l;
}

QList<L> montaTabela()
{
    // The captions must match those in `rotinas` letter for letter, accents included: "Relacão
    // Fiscal Produtos I" and "Livro de Saidas" are spelled the same way in both places, and
    // correcting one side alone would break the pair. The three marked NF-e steps form a chain,
    // from Gerar NFe to Enviar Lote, to Consultar Retorno and on to DANFE, whose own row carries
    // no mark. The order of the rows here does not follow the menu numbers.
    return {
        em00(u"Transportadoras", u"TfrmTransportadora", I::Nova),
        em00(u"GNRE ST", u"TfrmGNRE_ST", I::Nova),
        em00(u"Geração Automática", u"TfrmGerAutNF", I::Nova),
        em00(u"Digitação de NF", u"TF_digita_nf", I::Unica),
        em00(u"Impressão de NF", u"TR_nf", I::Nova),
        modal(em00(u"Cancela NF", u"TfrmCancelamentoNFe", I::Unica), true),
        em240(u"Relação de notas fiscais", u"TfrmFaturamento", I::Nova),
        em240(u"Canceladas", u"TfrmCanceladas", I::Nova),
        em240(u"Aliq. ICMS", u"TfrmAliqICMS", I::Nova),
        em240(u"Produtos Emitidos", u"TfrmProdutosEmitidos", I::Nova),
        em00(u"Notas de produtos", u"TF_cfg_nfp", I::Nova),
        em00(u"Aliq. ICMS Estado", u"TfrmAliqPorEstado", I::Unica),
        em00(u"Tratamento Fiscal", u"TfrmTratFiscal", I::Unica),
        em240(u"Relacão Fiscal Produtos I", u"TfrmRelFiscProdData", I::Unica),
        em240(u"Composição Livro de Entradas", u"TfrmAtualizaFiscal", I::Unica),
        em240(u"Livro de Entradas", u"TfrmRelLivEnt", I::Unica),
        em240(u"Livro de Saidas", u"TfrmRelLivSai", I::Unica),
        em00(u"Desvincular NF-Ped.de Venda", u"TfrmDesvNFPed", I::Unica),
        em00(u"ECF/Redução Z", u"TfrmEcfReducaoZ", I::Unica),
        em240(u"Relação Fiscal Produtos II", u"TfrmMovtoEstoqFiscUltFechto", I::Unica),
        em00(u"Fechamento Estoque Fiscal", u"TfrmFechtoEstoqFiscal", I::Unica),
        em240(u"Inventário Fiscal", u"TfrmRptRelInventNF", I::Unica),
        em240(u"Livro de Entradas II", u"TfrmrptRelLivEntII", I::Unica),
        em240(u"Livro de Saidas II", u"TfrmrptRelLivSaiII", I::Unica),
        em240(u"Acompanhamento PIS/COFINS", u"TfrmrptRelAcomp_PIS_COFINS", I::Unica),
        em00(u"Entradas", u"TfrmAjustaFiscalEntradas", I::Unica),
        em00(u"Saídas", u"TfrmAjustaFiscalSaidas", I::Unica),
        em00(u"Implante Lactos Fiscais", u"TfrmImplanteLactosFiscais", I::Unica),
        [] {
            // The one row that turns `gravaUso` off. No helper sets that field, so the row is
            // finished in a lambda that runs on the spot.
            L l = em00(u"Impressão de NF II", u"TR_nfII", I::Nova);
            l.gravaUso = false;
            return l;
        }(),
        em00(u"Enviar NFe para SEFAZ", u"TR_nfe", I::Nova),
        modal(em00(u"Inutilizar NFe", u"TfrmAssistenteInutilizacao", I::Nova), false),
        em240(u"Inutilizadas", u"TfrmInutilizadas", I::Nova),
        em240(u"Analítico de Saídas", u"TfrmAnaliticoSaidas", I::Nova),
        em240(u"Analítico de Entradas", u"TfrmAnaliticoEntradas", I::Nova),
        em00(u"Manipulação de NF", u"TfrmManipulacaoNF", I::Nova),
        em00(u"Ajustes Automáticos NFe", u"TfrmAjustesAutomaticosNFe", I::Nova),
        em00(u"Fechamento Custo Médio - Fiscal", u"TfrmExecucoesCustoMedio", I::Nova),
        em240(u"Custo Médio", u"TfrmrelCustoMedio", I::Nova),
        em240(u"Denegadas", u"TrptrelDenegadas", I::Nova),
        em00(u"Incentivo Fiscal por Produto", u"TfrmIncentivoFiscal", I::Unica),
        em240(u"Relação de Canhotos", u"TfrmRelacaoCanhotos", I::Unica),
        especial(em00(u"IBPTAX", u"TfrmIBPTAX", I::Unica), E::AtualizacaoIBPTAX),
        modal(em00(u"Atualizador Fiscal de Produtos", u"TfrmAtualizadorFiscalProd", I::Unica),
              true),
        em240(u"Controle de Estoque - Modelo 3", u"TrptrelRegContEstMod3", I::Unica),
        em00(u"Leis Fiscais", u"TfrmLeisFiscais", I::Unica),
        em240(u"Análise do Saldo Fiscal", u"TrptrelAnaliseSaldoFiscal", I::Unica),
        em240(u"Parâmetros NF-e", u"TfrmParametros", I::Unica),
        em240(u"Param. Status NF-e", u"TfrmParametrosStatus", I::Unica),
        em00(u"Carta de Correção", u"TfrmCartaCorrecao", I::Unica),
        modal(em00(u"Integração Velnora", u"TfrmVelnora", I::Unica), false),
        especial(modal(em00(u"Gerar NFe", u"TfrmGerarNFe", I::Unica), false), E::CadeiaEnviaLote),
        especial(modal(em00(u"Enviar Lote", u"TfrmEnviarLote", I::Unica), false),
                 E::CadeiaConsultaRetorno),
        especial(modal(em00(u"Consultar Retorno", u"TfrmConsultarRetorno", I::Unica), false),
                 E::CadeiaImprimeDANFE),
        em00(u"DANFE", u"TfrmImpressaoDANFE", I::Unica),
        modal(em00(u"Distribuir NFe", u"TfrmDistribuicaoNfe", I::Unica), true),
        em00(u"Transações Estoque - Entrada", u"TfrmTransacaoAvulsaEntrada", I::Unica),
        em00(u"Transações Estoque - Saída", u"TfrmTransacaoAvulsaSaida", I::Unica),
        em00(u"Transações Estoque - Contagem", u"TfrmTransacaoAvulsaContagem", I::Unica),
        em00(u"Registro de Exportação", u"TfrmRegistroExportacao", I::Unica),
        em00(u"Destaque comercial de produtos", u"TfrmCliProdUniCom", I::Unica),
        em00(u"Devolução", u"TfrmDevolucaoNF", I::Unica),
        em00(u"Transferência entre Filiais", u"TfrmTransfFiliais", I::Unica),
        especial(em00(u"Parâmetros - Transf. entre Filiais", u"TfrmParamTransfFiliais", I::Unica),
                 E::OrigemMenuNotaFiscal),
        modal(em00(u"Manifesto do Destinatário", u"TfrmManifestoNFe", I::Unica), false),
        em240(u"Transações Estoque - Consultas", u"TrptrelTransacaoAvulsa", I::Unica),
        // The NF-e access-key maintenance joined this menu with the DANFE routines.
        em00(u"Chave de Acesso - Manutenção", u"TfrmChaveAcessoManutencao", I::Unica),
    };
}

// A heading of the tree. `menu` is the number its routines repeat in their own rows, so a heading
// and its routines have to be renumbered together.
struct Grupo {
    int menu;
    const char16_t *titulo;
};

// The groups of the tree; no group bears a routine's caption, which would open that routine.
const Grupo grupos[] = {
    {1, u"Cadastros e Documentos"}, {2, u"NF-e"},           {3, u"Relatórios"},
    {4, u"Livros e Fechamentos"},   {5, u"Ajustes Fiscais"}, {6, u"Estoque e Transferências"},
};

// A routine's place in the catalogue. The pair of menu and item must be unique, since rights are
// stored per pair: giving a routine another number would make it answer to the rights granted for
// the old holder of that number. Items start at 1, because 0 is used for the group headings.
struct Rotina {
    int menu;
    int item;
    const char16_t *caption;
};

// Menu 1 keeps the items the routine windows read their rights from: 1 carriers, 5 rates, 7
// treatments, 10 ECF, 11 altering an issued invoice, 14 manipulation, 15 incentives, 16 IBPT,
// 17 laws, 20 correction letter, 21 cancellation, 22 export registration, 23 commercial units.
const Rotina rotinas[] = {
    {1, 1, u"Transportadoras"},
    {1, 2, u"Digitação de NF"},
    {1, 3, u"Impressão de NF"},
    {1, 4, u"Notas de produtos"},
    {1, 5, u"Aliq. ICMS Estado"},
    {1, 6, u"Impressão de NF II"},
    {1, 7, u"Tratamento Fiscal"},
    {1, 8, u"Desvincular NF-Ped.de Venda"},
    {1, 9, u"GNRE ST"},
    {1, 10, u"ECF/Redução Z"},
    {1, 11, u"Alterar NF emitida"},
    {1, 12, u"Geração Automática"},
    {1, 13, u"Devolução"},
    {1, 14, u"Manipulação de NF"},
    {1, 15, u"Incentivo Fiscal por Produto"},
    {1, 16, u"IBPTAX"},
    {1, 17, u"Leis Fiscais"},
    {1, 18, u"Atualizador Fiscal de Produtos"},
    {1, 19, u"Implante Lactos Fiscais"},
    {1, 20, u"Carta de Correção"},
    {1, 21, u"Cancela NF"},
    {1, 22, u"Registro de Exportação"},
    {1, 23, u"Destaque comercial de produtos"},
    {2, 1, u"Gerar NFe"},
    {2, 2, u"Enviar Lote"},
    {2, 3, u"Consultar Retorno"},
    {2, 4, u"DANFE"},
    {2, 5, u"Enviar NFe para SEFAZ"},
    {2, 6, u"Distribuir NFe"},
    {2, 7, u"Inutilizar NFe"},
    {2, 8, u"Ajustes Automáticos NFe"},
    {2, 9, u"Parâmetros NF-e"},
    {2, 10, u"Param. Status NF-e"},
    {2, 11, u"Manifesto do Destinatário"},
    {2, 12, u"Integração Velnora"},
    {2, 13, u"Chave de Acesso - Manutenção"},
    {3, 1, u"Relação de notas fiscais"},
    {3, 2, u"Canceladas"},
    {3, 3, u"Aliq. ICMS"},
    {3, 4, u"Produtos Emitidos"},
    {3, 5, u"Relacão Fiscal Produtos I"},
    {3, 6, u"Relação Fiscal Produtos II"},
    {3, 7, u"Inutilizadas"},
    {3, 8, u"Analítico de Saídas"},
    {3, 9, u"Analítico de Entradas"},
    {3, 10, u"Denegadas"},
    {3, 11, u"Relação de Canhotos"},
    {3, 12, u"Custo Médio"},
    {3, 13, u"Acompanhamento PIS/COFINS"},
    {3, 14, u"Controle de Estoque - Modelo 3"},
    {3, 15, u"Análise do Saldo Fiscal"},
    {4, 1, u"Composição Livro de Entradas"},
    {4, 2, u"Livro de Entradas"},
    {4, 3, u"Livro de Saidas"},
    {4, 4, u"Livro de Entradas II"},
    {4, 5, u"Livro de Saidas II"},
    {4, 6, u"Inventário Fiscal"},
    {4, 7, u"Fechamento Estoque Fiscal"},
    {4, 8, u"Fechamento Custo Médio - Fiscal"},
    {5, 1, u"Entradas"},
    {5, 2, u"Saídas"},
    {6, 1, u"Transações Estoque - Entrada"},
    {6, 2, u"Transações Estoque - Saída"},
    {6, 3, u"Transações Estoque - Contagem"},
    {6, 4, u"Transações Estoque - Consultas"},
    {6, 5, u"Transferência entre Filiais"},
    {6, 6, u"Parâmetros - Transf. entre Filiais"},
};

} // namespace

// The system name carried by each catalogue line and handed to the move as well. Changing the text
// would make the program look for its lines under a new name while stored rows keep the old one.
QString SistemaNotaFiscal()
{
    return u"Nota Fiscal"_s;
}

// Names the right to alter an issued invoice in one place. It must stay equal to the "Alterar NF
// emitida" row of `rotinas`: if only that row were renumbered, its line would appear in the tree
// and whichever routine took 1, 11 would be hidden.
MenuItemNotaFiscal ItemAlteraNFEmitida()
{
    return {1, 11};
}

const QList<purchasing::LinhaMenuModulo> &TabelaMenuNotaFiscal()
{
    // A local static is built on the first call, once even if several threads arrive together, and
    // lives until the program ends, so callers may keep the reference.
    static const QList<purchasing::LinhaMenuModulo> tabela = montaTabela();
    return tabela;
}

const QList<app::LinhaCatalogoMenu> &LinhasCatalogoNotaFiscal()
{
    // Built in one go by the lambda: the 6 group lines first, then the 67 routines, 73 lines in
    // all. The list is finished before anyone can see it and is constant afterwards.
    static const QList<app::LinhaCatalogoMenu> linhas = [] {
        QList<app::LinhaCatalogoMenu> l;
        // Item 0 marks the line as the group itself; for menu 2 that gives 2, 0 "NF-e", with the
        // routines 2, 1 to 2, 13 under it.
        for (const Grupo &g : grupos)
            l.append({SistemaNotaFiscal(), g.menu, 0, QString::fromUtf16(g.titulo)});
        for (const Rotina &r : rotinas) {
            // Both numbers are compared when visibility is set: 1, 11 is hidden, while 2, 11
            // (Manifesto do Destinatário) and 1, 12 stay visible. The hidden line is still added
            // to the list, so the right exists in the catalogue and can be granted. It is also the
            // only routine without a row in the window table.
            app::LinhaCatalogoMenu linha{SistemaNotaFiscal(), r.menu, r.item,
                                         QString::fromUtf16(r.caption)};
            // A right the invoice window reads, never a routine of the tree.
            linha.visivel = !(r.menu == ItemAlteraNFEmitida().menu &&
                              r.item == ItemAlteraNFEmitida().item);
            l.append(linha);
        }
        return l;
    }();
    return linhas;
}

void MoveLinhasMenuNotaFiscal(db::Database &db)
{
    // Works from the same lines that seedInvoiceMenu writes, so a number changed in `rotinas`
    // reaches the move and the seeding together.
    app::moveLinhasPorDescricao(db, SistemaNotaFiscal(), LinhasCatalogoNotaFiscal());
}

void seedInvoiceMenu(db::Database &db)
{
    // The lines built here carry no window class, as the class names are kept in
    // TabelaMenuNotaFiscal; hence the option passed for the class columns. The hidden line is
    // written with the others.
    app::gravaLinhasCatalogo(db, LinhasCatalogoNotaFiscal(), app::ColunasClasse::Deixa);
}

} // namespace tarvo::shell
