#include "invoicing/ui/relatorios_fiscais_janelas.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "invoicing/filtro_livro_fiscal.h"
#include "invoicing/ui/frm_relacao_canhotos.h"
#include "stock/ui/rptrel_movto_estoq_fis_ult_fechto.h"

#include <QDateTime>

namespace tarvo::invoicing {

namespace {

using W = TfrmRelatorioFiscal;

const QString kSemDados = QStringLiteral("Não há dados a serem impressos!");

// The items of the "II" windows that pass @PCFOP: the registers, and the exits' state summary.
bool usaCfop(bool entradas, int item)
{
    return item == 0 || (!entradas && item == 3);
}

QVariant dia(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// Company, branch and period under the names of the books' routines.
QVariantMap livro(const W &w)
{
    return {{QStringLiteral("@PCOD_EMP"), db::currentCompany()},
            {QStringLiteral("@PCOD_DIV"), w.filial()},
            {QStringLiteral("@PDT_INI"), dia(w.inicio())},
            {QStringLiteral("@PDT_FIM"), dia(w.fim())}};
}

// The same under the names of the report family's routines, with the date type.
QVariantMap familia(const W &w, int tipoData)
{
    return {{QStringLiteral("@PCOD_EMP"), db::currentCompany()},
            {QStringLiteral("@PCOD_DIV"), w.filial()},
            {QStringLiteral("@PDT_INICIAL"), dia(w.inicio())},
            {QStringLiteral("@PDT_FINAL"), dia(w.fim())},
            {QStringLiteral("@PTIPO_DATA"), tipoData}};
}

void imprimeRoteiro(W &w, const QString &rotina, const QVariantMap &p, const LayoutFiscal &layout,
                    const QString &vazio = QString(),
                    db::RowSet (*prepara)(const db::RowSet &) = nullptr)
{
    std::optional<db::RowSet> rows = w.consulta(rotina, p, vazio);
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
        QVariantMap p = livro(w);
        const int tipo = w.tipoDataFilial();
        if (!entradas)
            p.insert(QStringLiteral("@PTIPO_DATA"), tipo);
        const FiltroImpressao f = w.filtroImpressao(tipo);
        imprimeRoteiro(w,
                       entradas ? QStringLiteral("SP_ERP_CONSRELLIVENT")
                                : QStringLiteral("SP_ERP_CONSRELLIVSAI"),
                       p, entradas ? LayoutLivroEntradas(f) : LayoutLivroSaidas(f));
    };
    return d;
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
        QVariantMap p = livro(w);
        if (usaCfop(entradas, item))
            p.insert(QStringLiteral("@PCFOP"), w.cfop());
        // The exit register, its CFOP summary and its state summary take the date type.
        if (!entradas && item != 1)
            p.insert(QStringLiteral("@PTIPO_DATA"), tipo);
        const QString lado = entradas ? QStringLiteral("ENTRADA") : QStringLiteral("SAIDA");
        switch (item) {
        case 0:
            imprimeRoteiro(w, QStringLiteral("SP_ERP_CONS_LIVRO_") + lado, p,
                           entradas ? LayoutRegistroEntradas(f) : LayoutRegistroSaidas(f));
            break;
        case 1:
            // The synthetic registers report their own failure and print nothing.
            try {
                imprimeRoteiro(
                    w, QStringLiteral("SP_ERP_LIVRO_FISCAL_") + lado + QStringLiteral("_SINT"), p,
                    LayoutRegistroSintetico(f, entradas));
            } catch (const std::exception &e) {
                MensagemSistema(MensagemFalhaSintetico(entradas, errorMessage(e)),
                                QStringLiteral("I"));
            }
            break;
        case 2:
            imprimeRoteiro(
                w, QStringLiteral("SP_ERP_RESUMO_LIVRO_") + lado + QStringLiteral("_POR_COD_FISC"),
                p, LayoutResumoCfop(f, entradas));
            break;
        case 3:
            imprimeRoteiro(
                w, QStringLiteral("SP_ERP_RESUMO_LIVRO_") + lado + QStringLiteral("_POR_UF"), p,
                LayoutResumoUf(f, entradas));
            break;
        default:
            imprimeRoteiro(w, QStringLiteral("SP_ERP_RESUMO_LIVRO_ENTRADA_SINT"), p,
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
        const QVariantMap p{{QStringLiteral("@PCOD_EMP"), db::currentCompany()},
                            {QStringLiteral("@PCOD_FIL"), branch},
                            {QStringLiteral("@PDT_INI"), dia(w.inicio())},
                            {QStringLiteral("@PDT_FIM"), dia(w.fim())},
                            {QStringLiteral("@PSALDONEGAT"), EscolhaSaldo(w.radio(0))},
                            {QStringLiteral("@PTODAS_FIL"), TodasFiliais(branch)},
                            {QStringLiteral("@PTIPO_DATA"), tipo}};
        imprimeRoteiro(w, QStringLiteral("SP_ERP_CONSRELFISCAL_PRODUTOSPORDATA"), p,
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
        imprimeRoteiro(w, QStringLiteral("SP_ERP_CONSULTA_FATURAMENTO"), familia(w, tipo),
                       LayoutFaturamento(w.filtroImpressao(tipo), agrupa), QString(),
                       PreparaFaturamento);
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
        QVariantMap p = familia(w, tipo);
        imprimeRoteiro(w, QStringLiteral("SP_ERP_CONSULTA_CANCELADAS"), p,
                       LayoutCanceladas(w.filtroImpressao(tipo)), QString(), PreparaCanceladas);
    };
    return d;
}

DefinicaoRelatorioFiscal inutilizadas()
{
    DefinicaoRelatorioFiscal d = membro("TfrmInutilizadas", ":: Inutilizadas ::");
    d.imprime = [](W &w) {
        const int tipo = w.tipoDataFilial();
        imprimeRoteiro(w, QStringLiteral("SP_ERP_CONS_NF_INUTILIZADAS"), familia(w, tipo),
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
        QVariantMap p = familia(w, tipo);
        p.insert(QStringLiteral("@PTIPO"), w.radio(0));
        imprimeRoteiro(w, QStringLiteral("SP_ERP_CONSULTA_DENEGADAS"), p,
                       LayoutDenegadas(w.filtroImpressao(tipo), w.textoRadio(0)));
    };
    return d;
}

DefinicaoRelatorioFiscal produtosEmitidos()
{
    DefinicaoRelatorioFiscal d = membro("TfrmProdutosEmitidos", ":: Produtos Emitidos ::");
    d.imprime = [](W &w) {
        const int tipo = w.tipoDataFilial();
        imprimeRoteiro(w, QStringLiteral("SP_ERP_CONSULTA_PRODUTOS_EMITIDOS"), familia(w, tipo),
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
        imprimeRoteiro(w,
                       porAliquota ? QStringLiteral("SP_ERP_CONSULTA_TOTAIS_NOTAS_ALIQ_ICMS")
                                   : QStringLiteral("SP_ERP_CONSULTA_NOTAS_ALIQ_ICMS"),
                       familia(w, tipo),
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
        QVariantMap p = livro(w);
        if (saidas)
            p.insert(QStringLiteral("@PTIPO_DATA"), tipo);
        const FiltroImpressao f = w.filtroImpressao(tipo);
        imprimeRoteiro(w,
                       saidas ? QStringLiteral("SP_ERP_LISTAGEMANALITICA_SAIDAS")
                              : QStringLiteral("SP_ERP_LISTAGEMANALITICA_ENTRADAS"),
                       p, saidas ? LayoutAnaliticoSaidas(f) : LayoutAnaliticoEntradas(f),
                       kSemDados);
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
        const QVariantMap p{{QStringLiteral("@PCOD_EMP"), db::currentCompany()},
                            {QStringLiteral("@PCOD_DIV"), w.filial()},
                            {QStringLiteral("@PDATA_INI"), dia(w.inicio())},
                            {QStringLiteral("@PDATA_FIM"), dia(w.fim())},
                            {QStringLiteral("@PTIPO"), w.radio(0)},
                            {QStringLiteral("@PTIPO_DATA"), tipo}};
        std::optional<db::RowSet> rows = w.consulta(QStringLiteral("SP_ERP_CONSPISCOFINS"), p);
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
        const QVariantMap p{{QStringLiteral("@PCOD_EMP"), db::currentCompany()},
                            {QStringLiteral("@PCOD_DIV"), w.filial()},
                            {QStringLiteral("@PMESANO"), mesAno}};
        imprimeRoteiro(w, QStringLiteral("SP_ERP_CONSULTACUSTOMEDIOPRODUTOS"), p,
                       LayoutCustoMedio(QStringLiteral("Filial: ") + w.linhaFilial(), mesAno),
                       QString(), PreparaCustoMedio);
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
