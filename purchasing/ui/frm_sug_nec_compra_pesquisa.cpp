// The purchase suggestion window's search, its rules pass and its local filter.

#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/ry_check_combo.h"
#include "purchasing/sugestao_compras.h"
#include "purchasing/ui/frm_sug_nec_compra.h"
#include "purchasing/ui/sugestao_compras_model.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

// A check of the search: its message, the control focused, false.
bool recusa(const QString &texto, QWidget *foco, QLabel *status)
{
    MensagemSistema(texto, u"I"_s);
    if (foco)
        foco->setFocus();
    status->clear();
    return false;
}

} // namespace

bool TfrmSugNecCompra::validaBusca(PRC_ERP_CONS_SUGCOMPRAS_Args &p)
{
    double variavel = 0;
    if (!edtVariavel->isHidden()) {
        const QString texto = edtVariavel->text().trimmed();
        const std::optional<double> lido = ValorDigitado(texto);
        variavel = lido.value_or(0);
        if (!lido && !texto.isEmpty()) {
            paineis->setCurrentIndex(1);
            MensagemSistema(u"\""_s + lblVarSugQtd->text() + u"\" inválido!"_s, u"E"_s);
            edtVariavel->setFocus();
            stbPainel2->clear();
            return false;
        }
    }
    int margem = 0;
    if (rdgTipoCalcPP->checkedId() == 1 && !edtMargemPP->text().trimmed().isEmpty()) {
        bool ok = false;
        margem = edtMargemPP->text().trimmed().toInt(&ok);
        if (!ok) {
            paineis->setCurrentIndex(0);
            MensagemSistema(u"Margem para LeadTime inválida!"_s, u"E"_s);
            stbPainel2->clear();
            return false;
        }
    }
    const QString filiais = listaFiliais();
    const QString comprador =
        cxckhbxComprador->isHidden() ? u"(000)"_s : listaDoCombo(cxckhbxComprador);
    const QList<std::tuple<QString, QWidget *, QString>> listas{
        {filiais, multiplasFiliais_ ? static_cast<QWidget *>(cxckhbxFilial) : cbbFilial,
         u"Selecione pelo menos uma filial!"_s},
        {listaDoCombo(cxckhbxMercadoria), cxckhbxMercadoria,
         u"Selecione pelo menos uma mercadoria!"_s},
        {listaDoCombo(cxckhbxFabricante), cxckhbxFabricante,
         u"Selecione pelo menos um fabricante!"_s},
        {listaDoCombo(cxckhbxClasse), cxckhbxClasse, u"Selecione pelo menos uma classe!"_s},
        {listaDoCombo(cxckhbxTipoMovto), cxckhbxTipoMovto,
         u"Selecione pelo menos um tipo de movimento!"_s},
        {comprador, cxckhbxComprador, u"Selecione pelo menos um comprador!"_s}};
    for (const auto &[lista, foco, texto] : listas)
        if (lista == u"()"_s)
            return recusa(texto, foco, stbPainel2);
    if (rdgEstoqueMinimo->checkedId() == 1 && edtPerc->text().trimmed().isEmpty())
        return recusa(u"Informe o percentual a ser adicionado ao estoque mínimo para pesquisa dos "
                      "produtos!"_s,
                      edtPerc, stbPainel2);
    if (rdgPontoPedido->checkedId() == 1 && edtPercPP->text().trimmed().isEmpty())
        return recusa(u"Informe o percentual a ser adicionado ao ponto de pedido para pesquisa "
                      "dos produtos!"_s,
                      edtPercPP, stbPainel2);
    if (dtpFim->date() < dtpIni->date())
        return recusa(u"Período para Vendas: data inicial não pode ser maior que a data final!"_s,
                      dtpIni, stbPainel2);
    if (dtpFimCompras->date() < dtpIniCompras->date())
        return recusa(u"Período para Compras: data inicial não pode ser maior que a data "
                      "final!"_s,
                      dtpIniCompras, stbPainel2);
    const char *abc[] = {"T", "A", "B", "C"};
    p = {.PCOD_EMP = db::currentCompany(),
         .PCOD_DIV = filiais,
         .PDT_INI = dtpIni->date(),
         .PDT_FIM = dtpFim->date(),
         .PMERCADORIA = listaDoCombo(cxckhbxMercadoria),
         .PCLASSE = listaDoCombo(cxckhbxClasse),
         .PFABRICANTE = listaDoCombo(cxckhbxFabricante),
         .PFORNECEDOR = edtCodForn->text().trimmed().toInt(),
         .PATIVOS = rdgProdutosAtivos->checkedId(),
         .PORDEM = rdgOrdem->checkedId(),
         .PQTD_ESTOQUE = rdgEstoqueMinimo->checkedId(),
         .PQTD_ESTOQUE_PP = rdgPontoPedido->checkedId(),
         .PPERC_ESTOQUE =
             rdgEstoqueMinimo->checkedId() == 1 ? TextoParaValor(edtPerc->text()) : 0.0,
         .PPERC_ESTOQUE_PP =
             rdgPontoPedido->checkedId() == 1 ? TextoParaValor(edtPercPP->text()) : 0.0,
         .PPED_COMPRAS_ABERTO = grpPedCompraAbertos->checkedId(),
         .PTIPO_MOVTO = listaDoCombo(cxckhbxTipoMovto),
         .PUNID_PROD = rdgUnidade->checkedId(),
         .PGRUPO_ABC = QString::fromLatin1(abc[std::max(0, rdgGrupo->checkedId())]),
         .PDT_COMPRA_INI = dtpIniCompras->date(),
         .PDT_COMPRA_FIM = dtpFimCompras->date(),
         .PCOMPRADOR = comprador,
         .PTIPO_CALC_PONTO_PEDIDO = rdgTipoCalcPP->checkedId(),
         .PTIPO_SUG_QTD = cbbSugQtd->currentIndex(),
         .PVAR_SUG_QTD = variavel,
         .PTIPO_SUG_VALOR = cbbSugValor->currentIndex(),
         .PCOD_LST_PRC_VALOR = dblckListaPreco->currentData().toString(),
         .PMARGEM_LEAD_TIME = margem,
         .PSALDO_CD = !grpExibeProdSemEstoqueCD->isHidden() &&
                              rdgExibeProdSemEstoqueCD->checkedId() == 0
                          ? u"S"_s
                          : u"N"_s,
         .PUTILIZA_FATOR = rdgUtilizaFator->checkedId() == 0 ? u"S"_s : u"N"_s,
         .PEXIBE_ULT_COMPRA = rdgExibeUltCompra->checkedId() == 0 ? u"S"_s : u"N"_s};
    return true;
}

void TfrmSugNecCompra::actLocalizarExecute()
{
    stbPainel2->setText(u"Aguarde, pesquisando..."_s);
    model_->limpa();
    PRC_ERP_CONS_SUGCOMPRAS_Args p;
    if (!validaBusca(p))
        return;
    const auto unidade = UnidadeDestaque(std::max(0, rdgUnidade->checkedId()));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        model_->carrega(sugestoesDoResultado(chkAgrupado->isChecked()
                                                 ? PRC_ERP_CONS_SUGCOMPRAS_AGRUPADO(db_, p)
                                                 : PRC_ERP_CONS_SUGCOMPRAS(db_, p)),
                        unidade);
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        stbPainel2->clear();
        MensagemSistema(u"Ocorreram problemas na pesquisa dos produtos - Msg. Org: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    QApplication::restoreOverrideCursor();
    if (model_->rowCount() == 0)
        MensagemSistema(u"Não há produtos a serem exibidos!"_s, u"I"_s);
    wwdbgdProdutosSugeridos->setColumnHidden(
        int(SugestaoComprasModel::colunas().indexOf(u"COD_FIL"_s)), chkAgrupado->isChecked());
    AplicaFiltroGrid();
    AplicaExibicaoColunas();
    progresso->setValue(0);
    stbPainel2->setText(u"Pesquisa Concluída!"_s);
}

void TfrmSugNecCompra::btnAplicarSugestoesClick()
{
    if (!model_->aberto() || model_->rowCount() == 0) {
        MensagemSistema(u"É necessário efetuar a pesquisa antes de aplicar a sugestão de "
                        "compra!"_s,
                        u"I"_s);
        return;
    }
    const int regra = cbbSugQtd->currentIndex();
    const QString numero = edtVariavel->text().trimmed();
    const double n = numero.isEmpty() ? 0 : TextoParaValor(numero);
    if ((regra == 1 || regra == 6 || regra == 3) && n == 0) {
        MensagemSistema(regra == 3 ? u"Informe percentual para compra!"_s
                                   : u"Informe quantidade de dias para o cálculo!"_s,
                        u"I"_s);
        edtVariavel->setFocus();
        return;
    }
    if (regra == 0 && cbbSugValor->currentIndex() == 0)
        return;
    RegrasSugestao regras;
    regras.regraQuantidade = regra;
    regras.variavel = n;
    regras.regraValor = cbbSugValor->currentIndex();
    regras.listaPreco = dblckListaPreco->currentData().toString();
    regras.utilizaFator = rdgUtilizaFator->checkedId() == 0;
    regras.unidade = model_->unidade();
    regras.diasPeriodo = diasDoPeriodo(dtpIni->date(), dtpFim->date());
    regras.agrupado = chkAgrupado->isChecked();
    regras.empresa = db::currentCompany();
    try {
        const FontesPreco fontes = carregaFontesPreco(db_, regras);
        std::vector<SugestaoCompra *> rows = model_->visiveis();
        progresso->setMaximum(int(rows.size()));
        progresso->setValue(0);
        AplicaSugestoes(rows, regras, fontes,
                        [this] { progresso->setValue(progresso->value() + 1); });
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
    model_->atualiza();
    wwdbgdProdutosSugeridos->setFocus();
}

FiltroGrid TfrmSugNecCompra::filtroAtual() const
{
    FiltroGrid f;
    f.texto = edtFiltroAdicional->text();
    f.campo = CampoFiltro(std::max(0, wwrdgFiltroAdicional->checkedId()));
    f.estoquesMinMax = chkEstMinMax->isChecked();
    f.estoquePositivo = chkEstPositivo->isChecked();
    f.estoqueZero = chkEstZero->isChecked();
    f.pedidosCompraAbertos = chkPedCompraAberto->isChecked();
    f.consumoNoPeriodo = chkConsumo->isChecked();
    f.quantidadeCompra = chkQtdCompra->isChecked();
    f.alertaSugestao = chkAlerta->isChecked();
    return f;
}

void TfrmSugNecCompra::AplicaFiltroGrid()
{
    if (!model_->aberto())
        return;
    model_->aplicaFiltro(filtroAtual());
    if (model_->rowCount() > 0)
        wwdbgdProdutosSugeridos->setCurrentIndex(model_->index(0, 0));
}

} // namespace tarvo::purchasing
