// The stock movement window's item keying: starting, looking up, checking, confirming, adding
// and removing items, and the item's fiscal defaults.

#include "stock/ui/f_movim_est.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "receipt/entrada/movimento_fiscal_item.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace tarvo::stock {

namespace {

QString campoItemTexto(const db::Dataset &d, const char *name)
{
    return d.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
}

} // namespace

int TF_movim_est::proximoItem() const
{
    db::Dataset &itens = est_->tbmvitem;
    int ultimo = 0;
    for (itens.First(); !itens.Eof(); itens.Next())
        ultimo = qMax(ultimo, itens.FieldByName(QStringLiteral("ITEM")).AsInteger());
    return ultimo + 1;
}

void TF_movim_est::abandonaItem()
{
    // An item given up takes its fiscal observation along.
    if (est_->tbmvitem.State() == db::DatasetState::Insert && est_->tbOBSFiscal.Active() &&
        !est_->tbOBSFiscal.IsEmpty())
        est_->tbOBSFiscal.Delete();
    if (editandoItem())
        est_->tbmvitem.Cancel();
    HabilitaGradeItens();
}

void TF_movim_est::insereItem(bool comQuantidade)
{
    abandonaItem();
    db::Dataset &itens = est_->tbmvitem;
    const int numero = proximoItem();
    itens.Last();
    itens.Append();
    itens.FieldByName(QStringLiteral("COD_EMP")).SetValue(db::currentCompany());
    itens.FieldByName(QStringLiteral("LANC"))
        .SetValue(est_->tbMovim.FieldByName(QStringLiteral("LANC")).AsInteger());
    itens.FieldByName(QStringLiteral("ITEM")).SetValue(numero);
    if (comQuantidade)
        itens.FieldByName(QStringLiteral("QTD")).SetValue(1.0);
    itens.FieldByName(QStringLiteral("COD_FIL_EST_FISICO"))
        .SetValue(est_->tbMovim.FieldByName(QStringLiteral("COD_DIV")).Value());
    binderItem_->load();
    HabilitaGradeItens();
}

void TF_movim_est::mostraSaldoEUltimaCompra(bool show)
{
    for (QWidget *w : {static_cast<QWidget *>(lblSldEstoq), static_cast<QWidget *>(dbeSldEstoq),
                       static_cast<QWidget *>(lblVrUltCom), static_cast<QWidget *>(dbeVrUltCom)})
        w->setVisible(show);
}

void TF_movim_est::PreparaItem()
{
    if (modo_ == Modo::Novo) {
        insereItem(true);
    } else if (modo_ == Modo::Alterando) {
        if (est_->tbmvitem.IsEmpty())
            IncluirItem();
        else if (!editandoItem())
            est_->tbmvitem.Edit();
    } else {
        return;
    }
    mostraSaldoEUltimaCompra(true);
    HabilitaGradeItens();
}

void TF_movim_est::abreProduto(const QString &code)
{
    db::Dataset &p = est_->tbProd;
    p.Close();
    p.setSql(QStringLiteral("SELECT * FROM CE_PRODUTOS WHERE COD_EMP = :EMPRESA_ATUAL AND "
                            "COD_PROD = :COD_PROD"));
    bool numero = false;
    const int codigo = code.trimmed().toInt(&numero);
    p.ParamByName(QStringLiteral("COD_PROD")).SetValue(numero ? QVariant(codigo) : QVariant());
    p.Open();
}

void TF_movim_est::mostraProduto()
{
    db::Dataset &p = est_->tbProd;
    const bool temProduto = p.Active() && !p.IsEmpty();
    dbeUnid->setText(temProduto ? p.FieldByName(QStringLiteral("UNID")).AsString().trimmed()
                                : QString());
    dbeSldEstoq->setText(temProduto
                             ? formatFloat(QStringLiteral("#,##0.000"),
                                           p.FieldByName(QStringLiteral("ESTOQUE")).AsFloat())
                             : QString());
    dbeVrUltCom->setText(temProduto
                             ? formatFloat(QStringLiteral("#,##0.00"),
                                           p.FieldByName(QStringLiteral("VR_COMPRA")).AsFloat())
                             : QString());
}

void TF_movim_est::SaidaProduto()
{
    if (!editandoCabecalho() || !editandoItem() || marcadorSalvar_ == 1)
        return;
    HabilitaGradeItens();
    const receipt::CFOPEntrada *c = cfopAtual();
    if (c && c->DEVOLUCAO_PEDVDA == QLatin1String("S") && DevolucaoPorCodigo()) {
        dbeQtd->setFocus();
        return;
    }
    if (chbxNFComplementar->isChecked()) {
        MensagemSistema(QStringLiteral("Nota fiscal de complemento, não é possível inserir "
                                       "produtos!"),
                        QStringLiteral("I"));
        btnCalculoImposto->setFocus();
        return;
    }
    const QString code = dbeProduto->text().trimmed();
    db::Dataset &itens = est_->tbmvitem;
    if (!code.isEmpty()) {
        itens.FieldByName(QStringLiteral("PRODUTO")).SetValue(code);
        abreProduto(code);
        if (est_->tbProd.IsEmpty()) {
            MensagemSistema(QStringLiteral("Produto não cadastrado!"), QStringLiteral("I"));
            dbeProduto->setFocus();
            return;
        }
        mostraProduto();
        buscaSituacaoFiscalItem();
        dbeQtd->setFocus();
        PreencheFiscalItem();
        binderItem_->load();
        return;
    }
    const bool escolhido =
        consultaProduto ? consultaProduto() : TF_consProd::SelecionaProduto(*est_, this);
    if (escolhido)
        produtoDaConsulta();
    dbeQtd->setFocus();
    PreencheFiscalItem();
    binderItem_->load();
}

void TF_movim_est::produtoDaConsulta()
{
    db::Dataset &p = est_->tbProd;
    if (!editandoItem() || !p.Active() || p.IsEmpty())
        return;
    const QString barras = p.FieldByName(QStringLiteral("CODBARRAS")).AsString().trimmed();
    const QString produto = barras.toDouble() < 1 ? QStringLiteral("0") : barras;
    est_->tbmvitem.FieldByName(QStringLiteral("PRODUTO")).SetValue(produto);
    binderItem_->load();
    mostraProduto();
    if (produto == QLatin1String("0")) {
        dbeProduto->setFocus();
    } else {
        dbeQtd->setFocus();
        buscaSituacaoFiscalItem();
    }
}

void TF_movim_est::PreencheFiscalItem()
{
    if (!editandoItem() || !est_->tbProd.Active() || est_->tbProd.IsEmpty())
        return;
    receipt::PreencheFiscalItem(est_->Connection(), db::currentCompany(), est_->tbmvitem,
                                est_->tbProd, tratamentoFiscal, UFParceiro,
                                est_->tbMovim.FieldByName(QStringLiteral("CFOP")).AsString());
}

bool TF_movim_est::SaidaQuantidade()
{
    if (!editandoItem())
        return true;
    const std::optional<double> qtd = ValorDigitado(dbeQtd->text());
    if (!qtd || *qtd <= 0) {
        MensagemSistema(QStringLiteral("Quantidade deve ter um valor!"), QStringLiteral("I"));
        dbeQtd->setFocus();
        return false;
    }
    db::Dataset &itens = est_->tbmvitem;
    itens.FieldByName(QStringLiteral("QTD")).SetValue(*qtd);
    const int pedido = itens.FieldByName(QStringLiteral("COD_PEDVDA")).AsInteger();
    if (pedido < 1)
        return true;
    // ValidaQtdDevolvida: a returned quantity never above the order item's.
    const QVariant vendida = est_->Connection().scalar(
        QStringLiteral("SELECT QTD FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? AND "
                       "ITEM = ?"),
        {db::currentCompany(), pedido,
         itens.FieldByName(QStringLiteral("ITEM_PEDVDA")).AsInteger()});
    if (!vendida.isNull() && *qtd > vendida.toDouble() + 0.0005) {
        MensagemSistema(QStringLiteral("Qtd. Devolvida (") + dbeQtd->text().trimmed() +
                            QStringLiteral(") não pode ser maior que a Qtd. Faturada (") +
                            formatFloat(QStringLiteral("#,##0.000"), vendida.toDouble()) +
                            QStringLiteral(")"),
                        QStringLiteral("I"));
        dbeQtd->setFocus();
        return false;
    }
    return true;
}

bool TF_movim_est::SaidaValorUnitario()
{
    if (!editandoItem())
        return true;
    const std::optional<double> unitario = ValorDigitado(dbeVrUnit->text());
    db::Dataset &itens = est_->tbmvitem;
    if (!unitario || *unitario <= 0) {
        MensagemSistema(QStringLiteral("Valor unitário inválido!"), QStringLiteral("I"));
        dbeVrUnit->setFocus();
        return false;
    }
    itens.FieldByName(QStringLiteral("VRUNIT")).SetValue(*unitario);
    const double qtd = itens.FieldByName(QStringLiteral("QTD")).AsFloat();
    // A discount already keyed is taken off when its own field is left.
    itens.FieldByName(QStringLiteral("VR_TOTAL")).SetValue(ArredondaValor(qtd * *unitario, 2));
    if (itens.FieldByName(QStringLiteral("VR_DESCONTO")).AsFloat() <= 0)
        itens.FieldByName(QStringLiteral("VR_DESCONTO")).SetValue(0.0);
    binderItem_->load();
    return true;
}

void TF_movim_est::SalvarItem()
{
    db::Dataset &itens = est_->tbmvitem;
    if (!editandoCabecalho() || !editandoItem())
        return;
    const receipt::CFOPEntrada *c = cfopAtual();
    // The item check, and on a fiscal note its tax situations and CFOP; a refusal about the
    // fiscal values opens the item's fiscal detail.
    if (!ConfereItem(true))
        return;
    if (modo_ == Modo::Novo || !btnIncluirItem->isEnabled()) {
        mostraSaldoEUltimaCompra(false);
        btnIncluirItem->setEnabled(true);
        itens.FieldByName(QStringLiteral("FLAG")).SetValue(QVariant());
        itens.FieldByName(QStringLiteral("SALDO")).SetValue(0.0);
        db::Dataset &p = est_->tbProd;
        const QString compra =
            p.Active() && !p.IsEmpty()
                ? formatFloat(QStringLiteral("#,##0.00"),
                              p.FieldByName(QStringLiteral("VR_COMPRA")).AsFloat())
                : QString();
        const QString unitario = formatFloat(QStringLiteral("#,##0.00"),
                                             itens.FieldByName(QStringLiteral("VRUNIT")).AsFloat());
        // A purchase priced apart from the product's purchase price waits for its revision.
        if (compra != unitario && campoItemTexto(itens, "PRODUTO") != QLatin1String("0") && c &&
            c->EST == QLatin1String("E") && c->ESTORNO != QLatin1String("S"))
            itens.FieldByName(QStringLiteral("FLAG")).SetValue(QStringLiteral("A"));
        if (!itens.FieldByName(QStringLiteral("DT_VAL")).IsNull())
            itens.FieldByName(QStringLiteral("SALDO"))
                .SetValue(itens.FieldByName(QStringLiteral("QTD")).AsFloat());
    }
    itens.Post();
    // A saved item may no longer fit its purchase orders.
    SinalizaValidacaoCompras(QStringLiteral("Validar"));
    HabilitaGradeItens();
    marcadorSalvarItem_ = 1;
    recalculaTotais();
    marcadorSalvarItem_ = 0;
    btnDevolucaoVenda->hide();
    if (!c || c->DEVOLUCAO_PEDVDA == QLatin1String("N")) {
        lblTipoMovto->hide();
        dblckTipoMovto->hide();
    }
    dbeProduto->setFocus();
}

void TF_movim_est::IncluirItem()
{
    if (!editandoCabecalho())
        return;
    insereItem(true);
    for (const char *campo : {"ST_PERC_MVA", "ST_ALIQ_ICMS_INTERNA", "ST_RED_BC_OPER_PROP"})
        est_->tbmvitem.FieldByName(QString::fromLatin1(campo)).SetValue(QVariant());
    mostraSaldoEUltimaCompra(true);
    btnIncluirItem->setEnabled(false);
    if (modo_ == Modo::Novo)
        btnIncluirItem->hide();
    dbeProduto->setFocus();
}

void TF_movim_est::NovoItemAtalho()
{
    if (!editandoCabecalho())
        return;
    insereItem(true);
    mostraSaldoEUltimaCompra(true);
    btnIncluirItem->setEnabled(false);
    dbeProduto->setFocus();
}

void TF_movim_est::removeItemAtual()
{
    db::Dataset &itens = est_->tbmvitem;
    const QString produto = campoItemTexto(itens, "PRODUTO");
    if (modo_ == Modo::Alterando) {
        // The save deletes what the alteration removed.
        db::Dataset &removidos = est_->cdsTempExcluirMovItem;
        if (!removidos.Active())
            removidos.CreateDataSet();
        removidos.Append();
        removidos.FieldByName(QStringLiteral("COD_EMP")).SetValue(db::currentCompany());
        removidos.FieldByName(QStringLiteral("LANC"))
            .SetValue(est_->tbMovim.FieldByName(QStringLiteral("LANC")).AsInteger());
        removidos.FieldByName(QStringLiteral("PRODUTO")).SetValue(produto);
        removidos.Post();
    }
    if (est_->tbOBSFiscal.Active() && !est_->tbOBSFiscal.IsEmpty())
        est_->tbOBSFiscal.Delete();
    removeLotesDoItem(produto);
    itens.Delete();
}

void TF_movim_est::ExcluirItem()
{
    db::Dataset &itens = est_->tbmvitem;
    if (!editandoCabecalho() || editandoItem() || itens.IsEmpty())
        return;
    btnIncluirItem->setEnabled(false);
    abandonaItem();
    const QString produto = campoItemTexto(itens, "PRODUTO");
    if (!produto.isEmpty() &&
        ConfirmacaoSistema(QStringLiteral("Excluir item da movimentação ?"), QStringLiteral("S")) &&
        produto != QLatin1String("0"))
        removeItemAtual();
    recalculaTotais();
    btnIncluirItem->setEnabled(true);
    dbeProduto->setFocus();
}

bool TF_movim_est::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == dbeProduto && !carregando_) {
        PreparaItem();
        return false;
    }
    // The partner code shows 0 until one is chosen: focused, it is selected (after the click
    // placing the cursor), and a digit typed replaces it wherever the cursor is.
    if (event->type() == QEvent::FocusIn && watched == dbeCodForn &&
        dbeCodForn->text() == QLatin1String("0")) {
        QTimer::singleShot(0, dbeCodForn, [this] {
            if (dbeCodForn->hasFocus() && dbeCodForn->text() == QLatin1String("0"))
                dbeCodForn->selectAll();
        });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == dbeCodForn && !dbeCodForn->isReadOnly() &&
        dbeCodForn->text() == QLatin1String("0") && key->text().size() == 1 &&
        key->text().at(0).isDigit())
        dbeCodForn->clear();
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == dblckFilialDest && key->key() == Qt::Key_Delete &&
        key->modifiers().testFlag(Qt::ControlModifier)) {
        if (editandoCabecalho()) {
            defineCabecalho("COD_FIL_DEST", QVariant());
            binderCabecalho_->load();
        }
        return true;
    }
    if (watched == dbeProduto && key->key() == Qt::Key_Escape) {
        // Esc abandons the item being keyed and leaves for the grid.
        abandonaItem();
        btnIncluirItem->show();
        btnIncluirItem->setEnabled(true);
        mostraSaldoEUltimaCompra(false);
        dbgItens->setFocus();
        return true;
    }
    if (watched == dbeQtd && key->key() == Qt::Key_Escape) {
        carregando_ = true;
        dbeProduto->setFocus();
        carregando_ = false;
        return true;
    }
    // Enter moves on as Tab does in the item fields.
    if (enter &&
        (watched == dbeProduto || watched == dbeQtd || watched == dbeVrUnit || watched == dbeUnid ||
         watched == dblckFilEstoq || watched == dbeVrTotal || watched == dbeVrDesconto)) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::stock
