#include "invoicing/ui/relatorios_fiscais_janelas.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "invoicing/filtro_livro_fiscal.h"
#include "invoicing/livros_fiscais.h"
#include "invoicing/relatorios_fiscais.h"
#include "invoicing/ui/frm_relacao_canhotos.h"
#include "stock/ui/rptrel_movto_estoq_fis_ult_fechto.h"

namespace tarvo::invoicing {

namespace {

using W = TfrmRelatorioFiscal;

const QString kSemDados = QStringLiteral("Não há dados a serem impressos!");

// The items of the "II" windows that pass @PCFOP: the registers, and the exits' state summary.
bool usaCfop(bool entradas, int item)
{
    return item == 0 || (!entradas && item == 3);
}

// Company, branch, period and date type of the report family's routines.
SP_ERP_CONSULTA_FATURAMENTO_Args familia(const W &w, int tipoData)
{
    return {.PCOD_EMP = db::currentCompany(),
            .PCOD_DIV = w.filial(),
            .PDT_INICIAL = w.inicio(),
            .PDT_FINAL = w.fim(),
            .PTIPO_DATA = tipoData};
}

void imprimeRoteiro(W &w, const ConsultaFiscal &busca, const LayoutFiscal &layout,
                    const QString &vazio = QString(),
                    db::RowSet (*prepara)(const db::RowSet &) = nullptr)
{
    std::optional<db::RowSet> rows = w.consulta(busca, vazio);
    if (!rows)
        return;
    w.mostra(layout, prepara ? prepara(*rows) : *rows);
}

DefinicaoRelatorioFiscal livroSimples(bool entradas)
{
    DefinicaoRelatorioFiscal d;
    d.classe = entradas ? QStringLiteral("TfrmRelLivEnt") : QStringLiteral("TfrmRelLivSai");
    d.caption = entradas ? QStringLiteral(" :: Livro de Entradas ::")
                         : QStringLiteral(" :: Livro de Saídas ::");
    d.comboFilial = QStringLiteral("dblckFilial");
    d.linhaTodas = false;
    d.mensagemPeriodo = entradas ? QStringLiteral("Data inicial maior que a final!")
                                 : QStringLiteral("A data inicial maior que a final!");
    d.mensagemSemFilial = QStringLiteral("Favor informar a filial!");
    d.imprime = [entradas](W &w) {
        const int empresa = db::currentCompany();
        const int filial = w.filial();
        const QDate inicio = w.inicio();
        const QDate fim = w.fim();
        const int tipo = w.tipoDataFilial();
        const FiltroImpressao f = w.filtroImpressao(tipo);
        if (entradas) {
            imprimeRoteiro(
                w,
                [=](db::Database &db) {
                    return SP_ERP_CONSRELLIVENT(db, empresa, filial, inicio, fim);
                },
                LayoutLivroEntradas(f));
            return;
        }
        imprimeRoteiro(
            w,
            [=](db::Database &db) {
                return SP_ERP_CONSRELLIVSAI(db, {.PCOD_EMP = empresa,
                                                 .PCOD_DIV = filial,
                                                 .PDT_INI = inicio,
                                                 .PDT_FIM = fim,
                                                 .PTIPO_DATA = tipo});
            },
            LayoutLivroSaidas(f));
    };
    return d;
}

// The filters of the "II" windows; the exit register, its CFOP summary and its state summary
// take the date type.
struct Livro {
    int empresa = 0;
    int filial = 0;
    QDate inicio, fim;
    QString cfop;
    int tipoData = 0;
};

ConsultaFiscal registro(bool entradas, const Livro &l)
{
    if (entradas)
        return [l](db::Database &db) {
            return SP_ERP_CONS_LIVRO_ENTRADA(db, {.PCOD_EMP = l.empresa,
                                                  .PCOD_DIV = l.filial,
                                                  .PDT_INI = l.inicio,
                                                  .PDT_FIM = l.fim,
                                                  .PCFOP = l.cfop});
        };
    return [l](db::Database &db) {
        return SP_ERP_CONS_LIVRO_SAIDA(db, {.PCOD_EMP = l.empresa,
                                            .PCOD_DIV = l.filial,
                                            .PDT_INI = l.inicio,
                                            .PDT_FIM = l.fim,
                                            .PCFOP = l.cfop,
                                            .PTIPO_DATA = l.tipoData});
    };
}

ConsultaFiscal sintetico(bool entradas, const Livro &l)
{
    return [entradas, l](db::Database &db) {
        return entradas ? SP_ERP_LIVRO_FISCAL_ENTRADA_SINT(db, l.empresa, l.filial, l.inicio, l.fim)
                        : SP_ERP_LIVRO_FISCAL_SAIDA_SINT(db, l.empresa, l.filial, l.inicio, l.fim);
    };
}

ConsultaFiscal resumoCfop(bool entradas, const Livro &l)
{
    if (entradas)
        return [l](db::Database &db) {
            return SP_ERP_RESUMO_LIVRO_ENTRADA_POR_COD_FISC(db, l.empresa, l.filial, l.inicio,
                                                            l.fim);
        };
    return [l](db::Database &db) {
        return SP_ERP_RESUMO_LIVRO_SAIDA_POR_COD_FISC(db, {.PCOD_EMP = l.empresa,
                                                           .PCOD_DIV = l.filial,
                                                           .PDT_INI = l.inicio,
                                                           .PDT_FIM = l.fim,
                                                           .PTIPO_DATA = l.tipoData});
    };
}

ConsultaFiscal resumoUf(bool entradas, const Livro &l)
{
    if (entradas)
        return [l](db::Database &db) {
            return SP_ERP_RESUMO_LIVRO_ENTRADA_POR_UF(db, l.empresa, l.filial, l.inicio, l.fim);
        };
    return [l](db::Database &db) {
        return SP_ERP_RESUMO_LIVRO_SAIDA_POR_UF(db, {.PCOD_EMP = l.empresa,
                                                     .PCOD_DIV = l.filial,
                                                     .PDT_INI = l.inicio,
                                                     .PDT_FIM = l.fim,
                                                     .PCFOP = l.cfop,
                                                     .PTIPO_DATA = l.tipoData});
    };
}

DefinicaoRelatorioFiscal livroII(bool entradas)
{
    DefinicaoRelatorioFiscal d;
    d.classe =
        entradas ? QStringLiteral("TfrmrptRelLivEntII") : QStringLiteral("TfrmrptRelLivSaiII");
    d.caption = entradas ? QStringLiteral(":: Livro de Entradas II ::")
                         : QStringLiteral(":: Livro de Saídas II ::");
    d.comboFilial = QStringLiteral("cbbFilial");
    d.linhaTodas = false;
    d.comCfop = true;
    d.itensComCfop = entradas ? QList<int>{0} : QList<int>{0, 3};
    QStringList itens = entradas ? QStringList{QStringLiteral("Registro de Entradas (Analítico)"),
                                               QStringLiteral("Registro de Entradas (Sintético)")}
                                 : QStringList{QStringLiteral("Registro de Saídas (Analítico)"),
                                               QStringLiteral("Registro de Saídas (Sintético)")};
    itens << QStringLiteral("Resumo por Código Fiscal") << QStringLiteral("Resumo por UF");
    if (entradas)
        itens << QStringLiteral("Sintético por NF");
    d.radios = {{QStringLiteral("wwrdgTipoCons"), QStringLiteral("Tipo de Consulta"), itens, 0}};
    d.imprime = [entradas](W &w) {
        const int item = w.radio(0);
        const int tipo = w.tipoDataFilial();
        const FiltroImpressao f = w.filtroImpressao(tipo);
        const Livro livro{db::currentCompany(),
                          w.filial(),
                          w.inicio(),
                          w.fim(),
                          usaCfop(entradas, item) ? w.cfop() : QString(),
                          tipo};
        switch (item) {
        case 0:
            imprimeRoteiro(w, registro(entradas, livro),
                           entradas ? LayoutRegistroEntradas(f) : LayoutRegistroSaidas(f));
            break;
        case 1:
            // The synthetic registers report their own failure and print nothing.
            try {
                imprimeRoteiro(w, sintetico(entradas, livro), LayoutRegistroSintetico(f, entradas));
            } catch (const std::exception &e) {
                MensagemSistema(MensagemFalhaSintetico(entradas, errorMessage(e)),
                                QStringLiteral("I"));
            }
            break;
        case 2:
            imprimeRoteiro(w, resumoCfop(entradas, livro), LayoutResumoCfop(f, entradas));
            break;
        case 3:
            imprimeRoteiro(w, resumoUf(entradas, livro), LayoutResumoUf(f, entradas));
            break;
        default:
            imprimeRoteiro(
                w,
                [livro](db::Database &db) {
                    return SP_ERP_RESUMO_LIVRO_ENTRADA_SINT(db, livro.empresa, livro.filial,
                                                            livro.inicio, livro.fim);
                },
                LayoutEntradasSinteticoPorNf(f));
        }
    };
    return d;
}

DefinicaoRelatorioFiscal relacaoFiscalProdutos()
{
    DefinicaoRelatorioFiscal d;
    d.classe = QStringLiteral("TfrmRelFiscProdData");
    d.caption = QStringLiteral(":: Relação Fiscal de Produtos por Período  I ::");
    d.mensagemPeriodo = QStringLiteral("A data inicial não pode ser maior que a data final");
    d.focoInicial = true;
    d.mensagemSemFilial = QStringLiteral("Filial deve ser preenchida !");
    d.radios = {{QStringLiteral("wwrdgSaldos"),
                 QStringLiteral("Saldo no Período"),
                 {QStringLiteral("Negativo"), QStringLiteral("Positivo"), QStringLiteral("Ambos")},
                 2}};
    d.imprime = [](W &w) {
        const int branch = w.filial();
        const int tipo = w.tipoDataFilial();
        const SP_ERP_CONSRELFISCAL_PRODUTOSPORDATA_Args args{.PCOD_EMP = db::currentCompany(),
                                                             .PCOD_FIL = branch,
                                                             .PDT_INI = w.inicio(),
                                                             .PDT_FIM = w.fim(),
                                                             .PTODAS_FIL = TodasFiliais(branch),
                                                             .PSALDONEGAT =
                                                                 EscolhaSaldo(w.radio(0)),
                                                             .PTIPO_DATA = tipo};
        imprimeRoteiro(
            w, [args](db::Database &db) { return SP_ERP_CONSRELFISCAL_PRODUTOSPORDATA(db, args); },
            LayoutRelacaoFiscalProdutos(w.filtroImpressao(tipo)));
    };
    return d;
}

DefinicaoRelatorioFiscal membro(const char *classe, const char *caption)
{
    DefinicaoRelatorioFiscal d;
    d.classe = QString::fromLatin1(classe);
    d.caption = QString::fromUtf8(caption);
    return d;
}

DefinicaoRelatorioFiscal faturamento()
{
    DefinicaoRelatorioFiscal d = membro("TfrmFaturamento", ":: Relação de notas fiscais ::");
    d.radios = {{QStringLiteral("rgGrupo"),
                 QStringLiteral("Agrupar relatório por tipo de Operação"),
                 {QStringLiteral("Sim"), QStringLiteral("Não")},
                 1}};
    d.imprime = [](W &w) {
        const int tipo = w.tipoDataFilial();
        const bool agrupa = w.radio(0) == 0;
        const SP_ERP_CONSULTA_FATURAMENTO_Args args = familia(w, tipo);
        imprimeRoteiro(
            w, [args](db::Database &db) { return SP_ERP_CONSULTA_FATURAMENTO(db, args); },
            LayoutFaturamento(w.filtroImpressao(tipo), agrupa), QString(), PreparaFaturamento);
    };
    return d;
}

DefinicaoRelatorioFiscal canceladas()
{
    DefinicaoRelatorioFiscal d = membro("TfrmCanceladas", ":: Canceladas ::");
    d.radios = {{QStringLiteral("wwrdgTipoData"),
                 QStringLiteral("Tipo Data"),
                 {QStringLiteral("Emissão"), QStringLiteral("Cancelamento")},
                 0}};
    d.imprime = [](W &w) {
        const int tipo = TipoDataCanceladas(w.radio(0) == 1, w.tipoDataFilial());
        const SP_ERP_CONSULTA_FATURAMENTO_Args p = familia(w, tipo);
        const SP_ERP_CONSULTA_CANCELADAS_Args args{.PCOD_EMP = p.PCOD_EMP,
                                                   .PCOD_DIV = p.PCOD_DIV,
                                                   .PTIPO_DATA = tipo,
                                                   .PDT_INICIAL = p.PDT_INICIAL,
                                                   .PDT_FINAL = p.PDT_FINAL};
        imprimeRoteiro(
            w, [args](db::Database &db) { return SP_ERP_CONSULTA_CANCELADAS(db, args); },
            LayoutCanceladas(w.filtroImpressao(tipo)), QString(), PreparaCanceladas);
    };
    return d;
}

DefinicaoRelatorioFiscal inutilizadas()
{
    DefinicaoRelatorioFiscal d = membro("TfrmInutilizadas", ":: Inutilizadas ::");
    d.imprime = [](W &w) {
        const int tipo = w.tipoDataFilial();
        const SP_ERP_CONS_NF_INUTILIZADAS_Args args = familia(w, tipo);
        imprimeRoteiro(
            w, [args](db::Database &db) { return SP_ERP_CONS_NF_INUTILIZADAS(db, args); },
            LayoutInutilizadas(w.filtroImpressao(tipo)), kSemDados);
    };
    return d;
}

DefinicaoRelatorioFiscal denegadas()
{
    DefinicaoRelatorioFiscal d = membro("TrptrelDenegadas", ":: Denegadas ::");
    d.comboFilial = QStringLiteral("cbbFilial");
    d.radios = {{QStringLiteral("wwrdgTipo"),
                 QStringLiteral("Tipo"),
                 {QStringLiteral("Aguardando Estorno"), QStringLiteral("Estornadas")},
                 0}};
    d.imprime = [](W &w) {
        const int tipo = w.tipoDataFilial();
        const SP_ERP_CONSULTA_FATURAMENTO_Args p = familia(w, tipo);
        const SP_ERP_CONSULTA_DENEGADAS_Args args{.PCOD_EMP = p.PCOD_EMP,
                                                  .PCOD_DIV = p.PCOD_DIV,
                                                  .PDT_INICIAL = p.PDT_INICIAL,
                                                  .PDT_FINAL = p.PDT_FINAL,
                                                  .PTIPO = w.radio(0),
                                                  .PTIPO_DATA = tipo};
        imprimeRoteiro(
            w, [args](db::Database &db) { return SP_ERP_CONSULTA_DENEGADAS(db, args); },
            LayoutDenegadas(w.filtroImpressao(tipo), w.textoRadio(0)));
    };
    return d;
}

DefinicaoRelatorioFiscal produtosEmitidos()
{
    DefinicaoRelatorioFiscal d = membro("TfrmProdutosEmitidos", ":: Produtos Emitidos ::");
    d.imprime = [](W &w) {
        const int tipo = w.tipoDataFilial();
        const SP_ERP_CONSULTA_PRODUTOS_EMITIDOS_Args args = familia(w, tipo);
        imprimeRoteiro(
            w, [args](db::Database &db) { return SP_ERP_CONSULTA_PRODUTOS_EMITIDOS(db, args); },
            LayoutProdutosEmitidos(w.filtroImpressao(tipo), w.filial() == 0));
    };
    return d;
}

DefinicaoRelatorioFiscal aliquotasIcms()
{
    DefinicaoRelatorioFiscal d = membro("TfrmAliqICMS", ":: Aliquotas ICMS ::");
    d.radios = {{QStringLiteral("wwrdgEmissaoPor"),
                 QStringLiteral("Emissão por"),
                 {QStringLiteral("Documento"), QStringLiteral("Alíquota")},
                 0},
                {QStringLiteral("wwrdgTipo"),
                 QStringLiteral("Tipo"),
                 {QStringLiteral("Analítico"), QStringLiteral("Sintético")},
                 0}};
    d.imprime = [](W &w) {
        const int tipo = w.tipoDataFilial();
        const bool porAliquota = w.radio(0) == 1;
        const SP_ERP_CONSULTA_NOTAS_ALIQ_ICMS_Args args = familia(w, tipo);
        imprimeRoteiro(
            w,
            [args, porAliquota](db::Database &db) {
                return porAliquota ? SP_ERP_CONSULTA_TOTAIS_NOTAS_ALIQ_ICMS(db, args)
                                   : SP_ERP_CONSULTA_NOTAS_ALIQ_ICMS(db, args);
            },
            LayoutAliquotasIcms(w.filtroImpressao(tipo), porAliquota, w.radio(1) == 1));
    };
    return d;
}

DefinicaoRelatorioFiscal analitico(bool saidas)
{
    DefinicaoRelatorioFiscal d = saidas
                                     ? membro("TfrmAnaliticoSaidas", ":: Analítico Saidas ::")
                                     : membro("TfrmAnaliticoEntradas", ":: Analítico Entradas ::");
    d.linhaTodas = false;
    d.imprime = [saidas](W &w) {
        const int tipo = saidas ? w.tipoDataFilial() : 0;
        const SP_ERP_LISTAGEMANALITICA_SAIDAS_Args args{.PCOD_EMP = db::currentCompany(),
                                                        .PCOD_DIV = w.filial(),
                                                        .PDT_INI = w.inicio(),
                                                        .PDT_FIM = w.fim(),
                                                        .PTIPO_DATA = tipo};
        const FiltroImpressao f = w.filtroImpressao(tipo);
        imprimeRoteiro(
            w,
            [args, saidas](db::Database &db) {
                return saidas ? SP_ERP_LISTAGEMANALITICA_SAIDAS(db, args)
                              : SP_ERP_LISTAGEMANALITICA_ENTRADAS(db, args.PCOD_EMP, args.PCOD_DIV,
                                                                  args.PDT_INI, args.PDT_FIM);
            },
            saidas ? LayoutAnaliticoSaidas(f) : LayoutAnaliticoEntradas(f), kSemDados);
    };
    return d;
}

DefinicaoRelatorioFiscal pisCofins()
{
    DefinicaoRelatorioFiscal d =
        membro("TfrmrptRelAcomp_PIS_COFINS", ":: Acompanhamento PIS/COFINS ::");
    d.comboFilial = QStringLiteral("cbbFilial");
    d.linhaTodas = false;
    d.radios = {{QStringLiteral("wwrdgTipo"),
                 QStringLiteral("Tipo"),
                 {QStringLiteral("Todos"), QStringLiteral("Saídas"), QStringLiteral("Entradas"),
                  QStringLiteral("ECF")},
                 0}};
    d.imprime = [](W &w) {
        const int tipo = w.tipoDataFilial();
        const SP_ERP_CONSPISCOFINS_Args args{.PCOD_EMP = db::currentCompany(),
                                             .PCOD_DIV = w.filial(),
                                             .PDATA_INI = w.inicio(),
                                             .PDATA_FIM = w.fim(),
                                             .PTIPO = w.radio(0),
                                             .PTIPO_DATA = tipo};
        std::optional<db::RowSet> rows =
            w.consulta([args](db::Database &db) { return SP_ERP_CONSPISCOFINS(db, args); });
        if (rows)
            w.mostra(LayoutPisCofins(w.filtroImpressao(tipo), *rows, w.radio(0) == 0), *rows);
    };
    return d;
}

DefinicaoRelatorioFiscal custoMedio()
{
    DefinicaoRelatorioFiscal d = membro("TfrmrelCustoMedio", ":: Custo Médio ::");
    d.comboFilial = QStringLiteral("dblckFilial");
    d.linhaTodas = false;
    d.mesAno = true;
    d.mensagemSemFilial = QStringLiteral("Filial deve ser informada!");
    d.imprime = [](W &w) {
        const QString mesAno = w.inicio().toString(QStringLiteral("MM/yyyy"));
        // The company scopes the closing: a branch code alone is every company's.
        const int empresa = db::currentCompany();
        const int filial = w.filial();
        imprimeRoteiro(
            w,
            [=](db::Database &db) {
                return SP_ERP_CONSULTACUSTOMEDIOPRODUTOS(db, empresa, filial, mesAno);
            },
            LayoutCustoMedio(QStringLiteral("Filial: ") + w.linhaFilial(), mesAno), QString(),
            PreparaCustoMedio);
    };
    return d;
}

} // namespace

QList<DefinicaoRelatorioFiscal> definicoesRelatoriosFiscais()
{
    return {livroSimples(true),
            livroSimples(false),
            livroII(true),
            livroII(false),
            relacaoFiscalProdutos(),
            faturamento(),
            canceladas(),
            inutilizadas(),
            denegadas(),
            produtosEmitidos(),
            aliquotasIcms(),
            analitico(true),
            analitico(false),
            pisCofins(),
            custoMedio()};
}

void registerRelatoriosFiscaisWindows()
{
    for (const DefinicaoRelatorioFiscal &d : definicoesRelatoriosFiscais()) {
        registerFormClass(d.classe, ui::fabricaInstanciaUnica(d.classe, [d]() -> QWidget * {
                              return new TfrmRelatorioFiscal(
                                  db::TRyApplicationContext::ADOConnection(), d);
                          }));
    }
    const QString canhotos = QStringLiteral("TfrmRelacaoCanhotos");
    registerFormClass(canhotos, ui::fabricaInstanciaUnica(canhotos, []() -> QWidget * {
                          return new TfrmRelacaoCanhotos(
                              db::TRyApplicationContext::ADOConnection());
                      }));
    const QString fiscal = QStringLiteral("TfrmMovtoEstoqFiscUltFechto");
    registerFormClass(fiscal, ui::fabricaInstanciaUnica(fiscal, []() -> QWidget * {
                          return new stock::TfrmMovtoEstoqFisUltFechto(
                              db::TRyApplicationContext::ADOConnection(), nullptr, true);
                      }));
}

} // namespace tarvo::invoicing
